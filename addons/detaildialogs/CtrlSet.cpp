#include "CtrlSet.h"

#include "CtrlSetTables.h"

#include <FormBuilder.h>

CtrlSet::CtrlSet(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "CtrlSet")
{
    fixSize(565, 300);
    buildForm(DetailTables::kCtrlSet, FormTable::count(DetailTables::kCtrlSet), 1);
    finishForm(565, 300);
}

void CtrlSet::languageChange()
{
    setWindowTitle(tr("CtrlSet"));
    FormBuilder::applyTexts(this, DetailTables::kCtrlSet, "CtrlSet");
}

void CtrlSet::connectMemAPI()
{
    if (!memAPI())
        return;
    // Many of these controls name parameters only some voice kinds have.
    refreshControls();
    emit signalInitialise();
    emit signalUpdateTabs();
}

CtrlSetComLFO::CtrlSetComLFO(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "CtrlSetComLFO")
{
    fixSize(585, 450);
    buildForm(DetailTables::kCtrlSetComLFO, FormTable::count(DetailTables::kCtrlSetComLFO), 1);
    finishForm(585, 450);
}

void CtrlSetComLFO::languageChange()
{
    setWindowTitle(tr("CtrlSet/ComLFO"));
    FormBuilder::applyTexts(this, DetailTables::kCtrlSetComLFO, "CtrlSetComLFO");
}

void CtrlSetComLFO::connectMemAPI()
{
    if (!memAPI())
        return;
    // Many of these controls name parameters only some voice kinds have.
    refreshControls();
    emit signalInitialise();
    emit signalUpdateTabs();
}
