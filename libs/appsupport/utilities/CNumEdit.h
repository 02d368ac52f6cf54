#pragma once

// The in-place numeric entry a control opens over itself when the user types
// a value. Its parent object is the widget it covers; the line edit is a
// child of that widget, made once and reused.

#include <corliss_export.h>

#include <QObject>

class QLineEdit;
class QWidget;

namespace NS_Utilities {

class CORLISS_EXPORT CNumEdit : public QObject
{
    Q_OBJECT
public:
    // The name of the line edit inside the covered widget.
    static constexpr const char* kEditName = "private.velmor/fw/dynamic_edit_control";

    CNumEdit(QWidget* parent, const char* name = nullptr);

    // Shows the entry with the number of `text` (a value text such as
    // "12.5dB") written with the printf `format`.
    void doEdit(const QString& text, const char* format);

public slots:
    void abortInput();
    void acceptInput();

signals:
    void numberProposed(double value);

protected:
    QLineEdit* editBox();
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace NS_Utilities
