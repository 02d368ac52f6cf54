#pragma once

// The insertion effect dialogs A and B: the effect type and its sixteen
// parameters, named and shown by the population helper for the type.

#include "EffectForm.h"

class InsertionEFA : public EffectForm {
    Q_OBJECT
public:
    InsertionEFA(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});
};

class InsertionEFB : public EffectForm {
    Q_OBJECT
public:
    InsertionEFB(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                 Qt::WindowFlags flags = {});
};
