#include "InsertionEffect.h"

#include "InsertionEffectTables.h"

#include <FormBuilder.h>


namespace {

constexpr int kWidth = 367;
constexpr int kHeight = 349;

} // namespace

InsertionEFA::InsertionEFA(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "InsertionEFA")
{
    fixSize(kWidth, kHeight);
    buildForm(DetailTables::kInsertionEFA, FormTable::count(DetailTables::kInsertionEFA), 7);
    finishForm(kWidth, kHeight);
    init();
}

void InsertionEFA::languageChange()
{
    FormBuilder::applyTexts(this, DetailTables::kInsertionEFA, "InsertionEFA");
}

void InsertionEFA::init()
{
    setWindowTitle(tr("Insertion EF A"));
    setPageTitle(0, tr("INSERTION EFFECT A"));
    mapPlaceholderLabels(DetailTables::kInsertionEFA, FormTable::count(DetailTables::kInsertionEFA));
}

void InsertionEFA::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalRegisterNotifier(QStringLiteral("00kNormalCommonInsA/kNrmInsAType"), false);
    emit signalInitialise();
}

InsertionEFB::InsertionEFB(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "InsertionEFB")
{
    fixSize(kWidth, kHeight);
    buildForm(DetailTables::kInsertionEFB, FormTable::count(DetailTables::kInsertionEFB), 7);
    finishForm(kWidth, kHeight);
    init();
}

void InsertionEFB::languageChange()
{
    FormBuilder::applyTexts(this, DetailTables::kInsertionEFB, "InsertionEFB");
}

void InsertionEFB::init()
{
    setWindowTitle(tr("Insertion EF B"));
    setPageTitle(0, tr("INSERTION EFFECT B"));
    mapPlaceholderLabels(DetailTables::kInsertionEFB, FormTable::count(DetailTables::kInsertionEFB));
}

void InsertionEFB::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalRegisterNotifier(QStringLiteral("00kNormalCommonInsB/kNrmInsBType"), false);
    emit signalInitialise();
}
