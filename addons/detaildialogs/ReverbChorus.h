#pragma once

// The reverb and chorus dialogs: effect type and sixteen parameters, and on
// the return page the effect's return level and pan (the chorus also its
// send to the reverb).

#include "EffectForm.h"

class Reverb : public EffectForm {
    Q_OBJECT
public:
    Reverb(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class Chorus : public EffectForm {
    Q_OBJECT
public:
    Chorus(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};
