#include "InsertionEffect.h"

#include "InsertionEffectTables.h"

InsertionEFA::InsertionEFA(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : EffectForm(parent, name, modal, flags,
                 {"InsertionEFA", "Insertion EF A", DetailTables::kInsertionEFA,
                  FormTable::count(DetailTables::kInsertionEFA), "00kNormalCommonInsA/kNrmInsAType"})
{
}

InsertionEFB::InsertionEFB(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : EffectForm(parent, name, modal, flags,
                 {"InsertionEFB", "Insertion EF B", DetailTables::kInsertionEFB,
                  FormTable::count(DetailTables::kInsertionEFB), "00kNormalCommonInsB/kNrmInsBType"})
{
}
