#include "CValueTip.h"

#include <QEvent>
#include <QFontMetrics>

CValueTip::CValueTip(QWidget* control) : QLabel(control ? control->parentWidget() : nullptr), m_control(control)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 60));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    // It only shows the value: a press on it belongs to the control below,
    // and its showing must not take the mouse off the control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (control) {
        setGeometry(QRect(control->pos(), QSize(0, 0)));
        control->installEventFilter(this);
    }
    hide();
}

bool CValueTip::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_control) {
        if (e->type() == QEvent::Enter)
            showAtControl();
        else if (e->type() == QEvent::Leave)
            hide();
    }
    return QLabel::eventFilter(watched, e);
}

void CValueTip::setTipText(const QString& text)
{
    setText(text);
    const QFontMetrics fm(font());
    resize(fm.horizontalAdvance(text) + 2, fm.height() + 2);
}

void CValueTip::showAtControl()
{
    if (m_control && parentWidget() == m_control->parentWidget())
        move(m_control->pos());
    show();
    raise();
}
