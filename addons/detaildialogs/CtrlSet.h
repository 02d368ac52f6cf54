#pragma once

// The two controller-set detail dialogs: controller sets 1 and 2 with the
// element controller depths, and all six sets with the common LFO. Their
// push buttons only carry texts. The population helper never initialises
// them (they have no signal for it), so once bound they fill their pop-ups'
// value lists themselves.

#include "DetailForm.h"

// Their shared frame: built from the dialog's table; once bound its
// pop-ups list the value texts of their parameters.
class CtrlSetForm : public DetailForm {
    Q_OBJECT
public:
    struct Shape {
        const char* className;
        const char* caption;
        const FormTable::Item* table;
        std::size_t count;
        int width, height;
    };
    CtrlSetForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const Shape& shape);

public slots:
    void connectMemAPI() override;

signals:
    // Declared by the forms; nothing emits or connects them.
    void updateParameterNames(QWidget* page);
    void initComboBoxes(QWidget* page);

protected slots:
    void languageChange() override;

private:
    Shape m_shape;
};

class CtrlSet : public CtrlSetForm {
    Q_OBJECT
public:
    CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class CtrlSetComLFO : public CtrlSetForm {
    Q_OBJECT
public:
    CtrlSetComLFO(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags flags = {});
};
