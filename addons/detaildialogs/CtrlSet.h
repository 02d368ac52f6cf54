#pragma once

// The two controller-set detail dialogs: controller sets 1 and 2 with the
// element controller depths, and all six sets with the common LFO. Their
// push buttons only carry texts. Like the other detail dialogs they hand
// over to the population helper once bound, so the pop-ups get the value
// texts of their parameters.

#include "DetailForm.h"

class CtrlSet : public DetailForm {
    Q_OBJECT
public:
    CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalInitialise();
    void signalUpdateTabs();
    void updateParameterNames(QWidget* page);
    void initComboBoxes(QWidget* page);

protected slots:
    void languageChange() override;
};

class CtrlSetComLFO : public DetailForm {
    Q_OBJECT
public:
    CtrlSetComLFO(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalInitialise();
    void signalUpdateTabs();
    void updateParameterNames(QWidget* page);
    void initComboBoxes(QWidget* page);

protected slots:
    void languageChange() override;
};
