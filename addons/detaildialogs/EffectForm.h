#pragma once

// The shape the insertion effect, reverb and chorus dialogs share: an effect
// type and sixteen parameters named by the population helper for the type,
// built from the dialog's table. Once bound, the form has the helper watch
// the type and set up the pages.

#include "DetailForm.h"

class EffectForm : public DetailForm {
    Q_OBJECT
public:
    struct Shape {
        const char* className;   // default object name and translation context
        const char* caption;
        const FormTable::Item* table;
        std::size_t count;
        const char* typeAddress; // the type parameter, as a normal voice names it
    };

    EffectForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const Shape& shape);

public slots:
    void connectMemAPI() override;

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;

private:
    Shape m_shape;
};
