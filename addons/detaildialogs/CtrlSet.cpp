#include "CtrlSet.h"

#include "CtrlSetTables.h"

#include <FillValueLabels.h>
#include <FormBuilder.h>

#include <QCoreApplication>

CtrlSetForm::CtrlSetForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const Shape& shape)
    : DetailForm(parent, name, modal, flags, shape.className), m_shape(shape)
{
    fixSize(shape.width, shape.height);
    buildForm(shape.table, shape.count, 1);
    finishForm(shape.width, shape.height);
}

void CtrlSetForm::languageChange()
{
    setWindowTitle(QCoreApplication::translate(m_shape.className, m_shape.caption));
    FormBuilder::applyTexts(this, m_shape.table, m_shape.count, m_shape.className);
}

void CtrlSetForm::connectMemAPI()
{
    if (!memAPI())
        return;
    // Nothing else gives these pop-ups their labels: without them a pop-up
    // would offer no value to choose.
    fillAllValueLabels(this, memAPI());
}

CtrlSet::CtrlSet(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : CtrlSetForm(parent, name, modal, flags,
                  {"CtrlSet", "CtrlSet", DetailTables::kCtrlSet, FormTable::count(DetailTables::kCtrlSet), 565, 300})
{
}

CtrlSetComLFO::CtrlSetComLFO(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : CtrlSetForm(parent, name, modal, flags,
                  {"CtrlSetComLFO", "CtrlSet/ComLFO", DetailTables::kCtrlSetComLFO,
                   FormTable::count(DetailTables::kCtrlSetComLFO), 585, 450})
{
}
