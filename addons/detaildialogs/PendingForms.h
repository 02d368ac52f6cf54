#pragma once

// The drum-key, plug-in element and board dialogs as far as the
// add-on needs them now: forms of the right class, object name and signals,
// with an empty page; their controls come with their own forms.

#include "DetailForm.h"
#include "ELDetail.h"

class PluginElementDetail : public DetailForm {
    Q_OBJECT
public:
    PluginElementDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();
};

class DrumKeyDetail : public DetailForm {
    Q_OBJECT
public:
    DrumKeyDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();
    void signalDrumWaveTypeSelect();
    void signalDrumVoiceSelect();
};
