// Images of the widget library's buttons and indicators: the on/off
// button, the radio button, the lamp of the state display and the tab
// strip of the pixmap switcher.

#include "image_set.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("widgets");
const QColor kPanel(46, 49, 60);
const QColor kLit(255, 168, 38);

// A rounded key with an LED strip. Rows: on, off, held down, disabled.
QImage onOffFrame(int state)
{
    const int w = 28, h = 16;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = state == 2;
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0.0, down ? QColor(70, 73, 84) : QColor(150, 153, 164));
    body.setColorAt(1.0, down ? QColor(110, 113, 124) : QColor(78, 81, 92));
    p.setPen(QColor(16, 16, 20));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), 3, 3);
    QColor led = state == 0 ? kLit : (state == 3 ? QColor(70, 70, 74) : QColor(92, 58, 20));
    if (down)
        led = kLit.darker(130);
    p.setPen(Qt::NoPen);
    p.setBrush(led);
    p.drawRoundedRect(QRectF(6, 6, w - 12.0, 4), 1.5, 1.5);
    return img;
}

QImage onOffButton()
{
    return stackFrames({onOffFrame(0), onOffFrame(1), onOffFrame(2), onOffFrame(3)});
}

// A round radio button. Rows: on, off, held down.
QImage radioFrame(int state)
{
    const int s = 16;
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ring(QPointF(5, 5), 12);
    ring.setColorAt(0.0, QColor(170, 172, 182));
    ring.setColorAt(1.0, QColor(60, 62, 72));
    p.setPen(QColor(16, 16, 20));
    p.setBrush(ring);
    p.drawEllipse(QRectF(1.5, 1.5, s - 3.0, s - 3.0));
    if (state != 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(state == 0 ? kLit : kLit.darker(140));
        p.drawEllipse(QRectF(5, 5, 6, 6));
    }
    return img;
}

QImage radioButton()
{
    return stackFrames({radioFrame(0), radioFrame(1), radioFrame(2)});
}

// The lamp of the state display. Rows: off, on.
QImage lampFrame(bool on)
{
    const int s = 12;
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(4, 4), 8);
    g.setColorAt(0.0, on ? QColor(255, 236, 170) : QColor(110, 84, 52));
    g.setColorAt(1.0, on ? kLit : QColor(58, 42, 28));
    p.setPen(QColor(16, 16, 20));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, s - 3.0, s - 3.0));
    return img;
}

QImage lamp()
{
    return stackFrames({lampFrame(false), lampFrame(true)});
}

// A strip of three tabs; row n shows tab n in front.
QImage tabRow(int front)
{
    const int w = 120, h = 18, tab = w / 3;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPanel);
    QPainter p(&img);
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        const QRect r(i * tab, i == front ? 0 : 3, tab - 1, i == front ? h : h - 3);
        p.fillRect(r, i == front ? QColor(96, 100, 116) : QColor(62, 65, 78));
        p.setPen(QColor(16, 16, 20));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(i == front ? kLit : QColor(150, 154, 166));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("PAGE %1").arg(i + 1));
    }
    return img;
}

QImage tabs()
{
    return stackFrames({tabRow(0), tabRow(1), tabRow(2)});
}

const Register onOff(kSet, QStringLiteral("halvar_onoffbutton.png"), onOffButton);
const Register radio(kSet, QStringLiteral("halvar_radiobutton.png"), radioButton);
const Register lampImage(kSet, QStringLiteral("halvar_lamp.png"), lamp);
const Register tabImage(kSet, QStringLiteral("halvar_tabs.png"), tabs);

} // namespace
