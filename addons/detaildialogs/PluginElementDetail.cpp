#include "PluginElementDetail.h"

#include "PluginElementDetailTables.h"

#include <FormBuilder.h>

using namespace PluginElementDetailTables;

PluginElementDetail::PluginElementDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "PluginElementDetail")
{
    fixSize(kWidth, kHeight);
    buildForm({{kFrame, FormTable::count(kFrame)}, {kElementPage, FormTable::count(kElementPage)}}, 1);
    finishForm(kWidth, kHeight);
}

PluginElementDetail::~PluginElementDetail()
{
    labelAddressMap.clear();
}

void PluginElementDetail::languageChange()
{
    setWindowTitle(tr("Plugin Element Detail"));
    FormBuilder::applyTexts(this, kElementPage, "PluginElementDetail");
}

void PluginElementDetail::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalInitialise();
    emit signalUpdateTabs();
}
