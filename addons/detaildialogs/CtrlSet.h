#pragma once

// The two controller-set detail dialogs (sets 1 and 2 with the element
// depths; all six sets with the common LFO). Their push buttons are only
// captions. They have no population-helper signals like the other detail
// dialogs: once bound, they fill their pop-ups' value texts themselves.

#include "DetailForm.h"

// Their shared frame: built from the dialog's table; once bound it shows
// only the controls whose parameters the voice kind has, with their value
// texts.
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
