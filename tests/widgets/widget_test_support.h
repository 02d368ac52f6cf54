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

// The row of a one-column strip of `rows` frames that a region of a
// screenshot shows: the row whose opaque pixels the region matches best,
// -1 when no row matches at least three fifths of them (a masked corner
// shows the panel instead).
inline int shownRow(const QImage& shot, QPoint at, const QImage& strip, int rows)
{
    const int h = strip.height() / rows;
    int best = -1;
    double bestShare = 0.6;
    for (int r = 0; r < rows; ++r) {
        int opaque = 0, equal = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const QRgb want = strip.pixel(x, r * h + y);
                if (qAlpha(want) < 255)
                    continue;
                ++opaque;
                equal += (shot.pixel(at + QPoint(x, y)) | 0xFF000000u) == (want | 0xFF000000u);
            }
        const double share = opaque ? double(equal) / opaque : 0.0;
        if (share > bestShare) {
            bestShare = share;
            best = r;
        }
    }
    return best;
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
