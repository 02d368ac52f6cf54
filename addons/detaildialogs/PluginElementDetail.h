#pragma once

// The detail dialog of the plug-in voice's one element: velocity, high-pass
// filter, pitch envelope, LFO and EQ on one page. The form names the normal
// element's parameters at index 00; opened for the plug-in voice kind, its
// controls are bound to the same names of the plug-in element.

#include "DetailForm.h"

class PluginElementDetail : public DetailForm {
    Q_OBJECT
public:
    PluginElementDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});
    ~PluginElementDetail() override;

public slots:
    void connectMemAPI() override;

signals:
    // Declared for the adapter; this dialog watches nothing of its own.
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;
};
