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

// The frame every board dialog shares until its own form exists.
class NativeForm : public DetailForm {
    Q_OBJECT
public:
    NativeForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const char* defaultName);

public slots:
    void connectMemAPI() override;

protected:
    virtual void emitInitialise() = 0;
    virtual void emitUpdateTabs() = 0;
};

class FenwickQM : public NativeForm {
    Q_OBJECT
public:
    FenwickQM(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickQM")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();
    void signalRegisterNotifier(QString address, bool canFlush);

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickRK : public NativeForm {
    Q_OBJECT
public:
    FenwickRK(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickRK")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickSW : public NativeForm {
    Q_OBJECT
public:
    FenwickSW(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickSW")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickTZ : public NativeForm {
    Q_OBJECT
public:
    FenwickTZ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickTZ")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickUV : public NativeForm {
    Q_OBJECT
public:
    FenwickUV(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickUV")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickWB : public NativeForm {
    Q_OBJECT
public:
    FenwickWB(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickWB")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};

class FenwickXJ : public NativeForm {
    Q_OBJECT
public:
    FenwickXJ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {})
        : NativeForm(parent, name, modal, flags, "FenwickXJ")
    {
    }
signals:
    void signalInitialise();
    void signalUpdateTabs();

protected:
    void emitInitialise() override { emit signalInitialise(); }
    void emitUpdateTabs() override { emit signalUpdateTabs(); }
};
