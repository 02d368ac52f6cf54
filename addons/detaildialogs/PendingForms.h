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

// The frame every board dialog shares until its own form exists: once
// bound it sets up and refreshes its pages through the population helper.
class NativeForm : public DetailForm {
    Q_OBJECT
public:
    NativeForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const char* defaultName);

public slots:
    void connectMemAPI() override;

signals:
    void signalInitialise();
    void signalUpdateTabs();
};

class FenwickQM : public NativeForm {
    Q_OBJECT
public:
    FenwickQM(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickQM")
    {
    }
signals:
    void signalRegisterNotifier(QString address, bool canFlush);
};

class FenwickRK : public NativeForm {
    Q_OBJECT
public:
    FenwickRK(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickRK")
    {
    }
};

class FenwickSW : public NativeForm {
    Q_OBJECT
public:
    FenwickSW(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickSW")
    {
    }
};

class FenwickTZ : public NativeForm {
    Q_OBJECT
public:
    FenwickTZ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickTZ")
    {
    }
};

class FenwickUV : public NativeForm {
    Q_OBJECT
public:
    FenwickUV(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickUV")
    {
    }
};

class FenwickWB : public NativeForm {
    Q_OBJECT
public:
    FenwickWB(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickWB")
    {
    }
};

class FenwickXJ : public NativeForm {
    Q_OBJECT
public:
    FenwickXJ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickXJ")
    {
    }
};
