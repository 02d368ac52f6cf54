#pragma once

// The element, drum-key, plug-in element and board dialogs as far as the
// add-on needs them now: forms of the right class, object name and signals,
// with an empty page; their controls come with their own forms.

#include "DetailForm.h"

class ELDetail : public DetailForm {
    Q_OBJECT
    Q_PROPERTY(int element READ element)
public:
    ELDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    int element() const { return m_element; }

public slots:
    void setElement(const int element);
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();
    void signalWaveTypeSelect(int element);
    void signalSetEditChannel(int channel);

private:
    int m_element = 1;
};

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
