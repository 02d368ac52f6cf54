/*
 * Builds the portamento dialog from its row table in a fixed 327 by 244 frame and takes its texts
 * from the same table whenever languageChange() runs.
 */
#include "PortamentoDetail.h"

#include "PortamentoTable.h"

#include <FormBuilder.h>

PortamentoDetail::PortamentoDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "PortamentoDetail")
{
    fixSize(327, 244);
    buildForm(DetailTables::kPortamento, FormTable::count(DetailTables::kPortamento), 7);
    finishForm(327, 244);
}

void PortamentoDetail::languageChange()
{
    setWindowTitle(tr("Portamento Detail"));
    FormBuilder::applyTexts(this, DetailTables::kPortamento, "PortamentoDetail");
}

void PortamentoDetail::connectMemAPI()
{
    // Without a memory API neither signal goes out; with one, the initialise signal precedes the
    // tab update.
    if (!memAPI())
        return;
    emit signalInitialise();
    emit signalUpdateTabs();
}
