// Images of the widget library: the knob, and the groove and thumb of the
// horizontal fader.

#include "drawings.h"
#include "image_set.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("widgets");

// The panel colour the knob sits on; a transparent dial masks it away.
const QColor kPanel(46, 49, 60);

// Groove of the horizontal fader: a recessed slot with scale marks.
QImage horizontalGroove()
{
    const int w = 55, h = 16;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPanel);
    QPainter p(&img);
    // Scale marks at both ends, the middle and the quarters of the travel
    // (the thumb is 6 pixels wide, so its centre runs from 3 to 51).
    p.setPen(QColor(120, 124, 138));
    for (int i = 0; i <= 4; ++i) {
        const int x = 3 + i * 12;
        const int len = (i % 2 == 0) ? 3 : 2;
        p.drawLine(x, 0, x, len - 1);
        p.drawLine(x, h - len, x, h - 1);
    }
    p.fillRect(QRect(2, 6, w - 4, 4), QColor(12, 12, 15));
    p.setPen(QColor(8, 8, 10));
    p.drawLine(2, 5, w - 3, 5);
    p.setPen(QColor(104, 108, 122));
    p.drawLine(2, 10, w - 3, 10);
    p.end();
    return toIndexed(img);
}

// Thumb of the horizontal fader: a light cap with a centre line.
QImage horizontalThumb()
{
    const int w = 6, h = 14;
    QImage img(w, h, QImage::Format_RGB32);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0.0, QColor(226, 228, 234));
    g.setColorAt(1.0, QColor(138, 141, 152));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setPen(QColor(22, 22, 26));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(40, 40, 46));
    p.drawLine(2, 2, 2, h - 3);
    p.setPen(QColor(250, 250, 250));
    p.drawLine(3, 2, 3, h - 3);
    p.end();
    return toIndexed(img);
}

const Register knob29(kSet, QStringLiteral("halvar_knob1states.png"), [] { return knob(26, 29); });
const Register groove(kSet, QStringLiteral("halvar_horzfader.png"), horizontalGroove);
const Register thumb(kSet, QStringLiteral("halvar_horzfaderthumb.png"), horizontalThumb);

} // namespace
