// Images of the detail dialogs add-on: the groove and thumb of the
// horizontal faders that stand on the dialogs' grey pages.

#include "image_set.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("detaildialogs");

// The page colour the groove sits on.
const QColor kPage(192, 192, 192);

// A recessed slot with end and centre marks, 55 x 16.
QImage groove()
{
    const int w = 55, h = 16;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPage);
    QPainter p(&img);
    p.setPen(QColor(96, 96, 96));
    for (int i = 0; i <= 4; ++i) {
        const int x = 3 + i * 12;
        const int len = (i % 2 == 0) ? 3 : 2;
        p.drawLine(x, 0, x, len - 1);
        p.drawLine(x, h - len, x, h - 1);
    }
    p.fillRect(QRect(2, 6, w - 4, 4), QColor(24, 24, 28));
    p.setPen(QColor(112, 112, 112));
    p.drawLine(2, 5, w - 3, 5);
    p.setPen(QColor(240, 240, 240));
    p.drawLine(2, 10, w - 3, 10);
    p.end();
    return toIndexed(img);
}

// A light cap with a centre line, 6 x 14.
QImage thumb()
{
    const int w = 6, h = 14;
    QImage img(w, h, QImage::Format_RGB32);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0.0, QColor(240, 240, 244));
    g.setColorAt(1.0, QColor(150, 152, 160));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setPen(QColor(30, 30, 34));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(QColor(0, 160, 170));
    p.drawLine(2, 2, 2, h - 3);
    p.setPen(QColor(250, 250, 250));
    p.drawLine(3, 2, 3, h - 3);
    p.end();
    return toIndexed(img);
}

const Register grooveImage(kSet, QStringLiteral("halvar_horzfader.png"), groove);
const Register thumbImage(kSet, QStringLiteral("halvar_horzfaderthumb.png"), thumb);

} // namespace
