#include "PendingForms.h"

#include <IMemAPI.h>

#include <QTabWidget>

namespace {

constexpr int kWidth = 367;
constexpr int kHeight = 349;

// A fixed-size form with one empty page in the tab widget every detail
// dialog has.
void emptyForm(DetailForm* form)
{
    form->setMinimumSize(kWidth, kHeight);
    form->setMaximumSize(kWidth, kHeight);
    form->resize(kWidth, kHeight);
    auto* tabs = new QTabWidget(form);
    tabs->setObjectName(QStringLiteral("tabWidget2"));
    tabs->setGeometry(0, 0, kWidth, kHeight);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab0"));
    tabs->addTab(page, QString());
}

} // namespace

PluginElementDetail::PluginElementDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "PluginElementDetail")
{
    emptyForm(this);
}

void PluginElementDetail::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalInitialise();
    emit signalUpdateTabs();
}

DrumKeyDetail::DrumKeyDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "DrumKeyDetail")
{
    emptyForm(this);
}

void DrumKeyDetail::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalInitialise();
    emit signalUpdateTabs();
}
