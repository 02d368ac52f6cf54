#pragma once

// The portamento detail dialog of normal voices: switch, time, the two mode
// parameters and the legato slope.

#include "DetailForm.h"

class PortamentoDetail : public DetailForm {
    Q_OBJECT
public:
    PortamentoDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = {});

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;
};
