#pragma once

// The small yellow value label a knob or fader may show over its top-left
// corner while the mouse is over the control.

#include <corliss_export.h>

#include <QLabel>

class CORLISS_EXPORT CValueTip : public QLabel {
    Q_OBJECT
public:
    // Made in the control's parent (no parent for a top-level control),
    // hidden, at the control's top-left corner.
    explicit CValueTip(QWidget* control);

    // Shows the text, sized to it plus 2 pixels each way.
    void setTipText(const QString& text);
    // At the control's corner, above its siblings.
    void showAtControl();

protected:
    // Shown while the mouse is over the control.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* m_control;
};

class CORLISS_EXPORT CDialTip : public CValueTip {
    Q_OBJECT
public:
    using CValueTip::CValueTip;
};

class CORLISS_EXPORT CFaderTip : public CValueTip {
    Q_OBJECT
public:
    using CValueTip::CValueTip;
};
