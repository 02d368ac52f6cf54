#pragma once

// The reverb and chorus dialogs: effect type and sixteen parameters, and on
// the return page the effect's return level and pan (the chorus also its
// send to the reverb).

#include "DetailForm.h"

class Reverb : public DetailForm {
    Q_OBJECT
public:
    Reverb(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;
};

class Chorus : public DetailForm {
    Q_OBJECT
public:
    Chorus(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;
};
