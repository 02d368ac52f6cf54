#pragma once

// The insertion effect dialogs A and B: the effect type and its sixteen
// parameters, named and shown by the population helper for the type.

#include "DetailForm.h"

class InsertionEFA : public DetailForm {
    Q_OBJECT
public:
    InsertionEFA(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;

private:
    void init();
};

class InsertionEFB : public DetailForm {
    Q_OBJECT
public:
    InsertionEFB(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;

private:
    void init();
};
