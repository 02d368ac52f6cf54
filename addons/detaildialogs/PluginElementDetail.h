#pragma once

// One page of detail for the single element a plug-in voice has (velocity,
// high-pass, pitch envelope, LFO, EQ). Its table is written with the normal
// element's names at index 00; the adapter renames them for the plug-in
// voice kind before binding, so the controls land on the plug-in element.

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
