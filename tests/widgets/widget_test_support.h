#pragma once

// Helpers of the widget tests: mouse and wheel events with explicit button
// state, combined images whose frames can be told apart by colour, and the
// application server the knob posts its deferred signals to.

#include <CAppServer.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>

namespace widget_test {

inline void ensureAppServer()
{
    static CAppServer& server = CAppServer::Instance();
    (void)server;
}

// Frame (column c, row r) is filled with frameColour(c, r).
inline QColor frameColour(int column, int row)
{
    return QColor(20 + row * 7, 40 + column * 50, 200 - row * 5);
}

inline QPixmap combinedImage(int columns, int rows, QSize frame)
{
    QImage img(frame.width() * columns, frame.height() * rows, QImage::Format_RGB32);
    QPainter p(&img);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            p.fillRect(QRect(c * frame.width(), r * frame.height(), frame.width(), frame.height()),
                       frameColour(c, r));
    p.end();
    return QPixmap::fromImage(img);
}

inline QRgb pixel(const QPixmap& pm, int x, int y)
{
    return pm.toImage().pixel(x, y);
}

inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, pos, b, b, modifiers);
}

inline void moveHeld(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton)
{
    mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}

inline bool wheel(QWidget* w, QPoint pos, int delta)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

} // namespace widget_test
