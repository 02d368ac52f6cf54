// Images of the dialogs add-on: the toolbar's buttons, the application's
// icons and the logos of the about box.

#include "image_set.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace {

using namespace ImageGen;

// Objects at namespace scope are built in the order they stand here, so the set's name and the
// colours have to come before the Register objects that use them.
const QString kSet = QStringLiteral("dialogs");
constexpr int kIcon = 24;

const QColor kInk(38, 44, 58);
const QColor kBlue(52, 112, 196);
const QColor kGreen(46, 150, 84);
const QColor kOrange(232, 138, 30);
const QColor kRed(198, 58, 52);
const QColor kPaper(246, 246, 240);

// A transparent toolbar picture drawn by `paint` on a 24 x 24 grid.
QImage icon(const std::function<void(QPainter&)>& paint)
{
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn. The alpha
    // channel lets the toolbar show through around the picture.
    QImage img(kIcon, kIcon, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return img;
}

// Draws the shaft and then a filled head whose tip is at `to`. It leaves the painter with no pen
// and with the arrow's colour as its brush, so callers draw the arrow last or set both again.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // The direction of the shaft. Each side of the head runs 5 units back from the tip, turned 0.6
    // radians (about 34 degrees) to either side. For an arrow from (3, 3) to (13, 13) the back
    // corners come out near (8.1, 12.1) and (12.1, 8.1).
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF l = to - QPointF(std::cos(a - 0.6) * 5, std::sin(a - 0.6) * 5);
    const QPointF r = to - QPointF(std::cos(a + 0.6) * 5, std::sin(a + 0.6) * 5);
    p.setBrush(c);
    // Without this the thick shaft pen would outline the head as well and blunt its tip.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({to, l, r}));
}

// A keyboard-like instrument front: the transmit and receive pictures.
void instrument(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(70, 76, 92));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(kPaper);
    // Five keys share the width less a margin of 1 on each side. A front 21 wide gives keys of
    // 3.8, which together fill 19. They take the lower half of the height and stop 1 above the
    // bottom edge.
    const double keyW = (r.width() - 2) / 5;
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(r.left() + 1 + i * keyW, r.top() + r.height() / 2, keyW, r.height() / 2 - 1));
}

void folder(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(240, 196, 84));
    QPainterPath back;
    back.moveTo(2, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(21, 8);
    back.lineTo(21, 20);
    back.lineTo(2, 20);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(252, 220, 120));
    // The front leaf covers the lower part of the back. Its upper edge is shifted to the right,
    // from 5 to 23, which makes the folder look open.
    p.drawPolygon(QPolygonF({QPointF(2, 20), QPointF(5, 11), QPointF(23, 11), QPointF(21, 20)}));
}

void disk(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 3.5, 12, 7));
    p.setBrush(QColor(200, 204, 214));
    p.drawRect(QRectF(7, 14, 10, 7));
    p.setBrush(kInk);
    // Lies within the paper-coloured field drawn above, so it has to come after it.
    p.drawRect(QRectF(14, 4.5, 2.5, 5));
}

void gear(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 156, 170));
    QPainterPath path;
    const QPointF c(12, 12);
    // Sixteen points, 22.5 degrees apart, lie in turn on the radii 10.5 and 7.5, which gives eight
    // teeth. The outer radius round (12, 12) ends at 22.5 and so stays inside the 24-unit grid.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2) ? 7.5 : 10.5;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    // The hole belongs to the same path on purpose: a QPainterPath fills by the odd-even rule
    // unless told otherwise, so the inner circle stays transparent. Drawn as a separate ellipse it
    // would be filled.
    path.addEllipse(c, 3.5, 3.5);
    p.drawPath(path);
}

void books(QPainter& p)
{
    const QColor colours[] = {kRed, kBlue, kGreen, kOrange};
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // Every second book starts 2 lower and is 2 shorter, so all of them end at y = 20, just
        // above the line of the shelf.
        p.drawRect(QRectF(3 + i * 4.6, 4 + (i % 2) * 2, 4, 16 - (i % 2) * 2));
    }
    p.drawLine(QPointF(2, 20.5), QPointF(22, 20.5));
}

void importPicture(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 10, 12, 11));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // Gives lines at 13, 15.5 and 18. These steps are exact in a double, so the comparison with 18
    // reliably includes the last line.
    for (double y = 13; y <= 18; y += 2.5)
        p.drawLine(QPointF(11, y), QPointF(19, y));
    arrow(p, QPointF(3, 3), QPointF(13, 13), kGreen);
}

void speaker(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(90, 96, 112));
    p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(8, 9), QPointF(13, 4), QPointF(13, 20), QPointF(8, 15),
                             QPointF(3, 15)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at -50 and running for 100 degrees leaves an arc that opens evenly to the right,
    // like a sound wave.
    p.drawArc(QRectF(10, 7, 8, 10), -50 * 16, 100 * 16);
    p.drawArc(QRectF(9, 3, 13, 18), -50 * 16, 100 * 16);
}

void pencil(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 4, 14, 17));
    p.save();
    // Moves the origin first and then turns round it, so the pencil can be described upright. A
    // positive angle turns clockwise on the screen: the tip at (0, 9) lands near (7.6, 18.4), at
    // the lower left of the sheet. In the opposite order the origin itself would be turned away.
    p.translate(14, 12);
    p.rotate(45);
    p.setBrush(kOrange);
    p.drawRect(QRectF(-2.5, -11, 5, 15));
    p.setBrush(QColor(240, 214, 170));
    p.drawPolygon(QPolygonF({QPointF(-2.5, 4), QPointF(2.5, 4), QPointF(0, 9)}));
    p.restore();
}

void storePicture(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 204, 214));
    p.drawRect(QRectF(3, 14, 18, 7));
    p.setBrush(kInk);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(5 + i * 4, 16.5, 2, 2));
    // The tip stops at y = 13, just above the box that begins at 14.
    arrow(p, QPointF(12, 2), QPointF(12, 13), kBlue);
}

void comparePicture(QPainter& p)
{
    QFont f(QStringLiteral("Arial"));
    // A size in pixels keeps the letters inside their 10-unit boxes whatever resolution the image
    // reports; a size in points would depend on it.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 4.5, 10, 15), 2, 2);
    p.setBrush(QColor(255, 226, 170));
    p.drawRoundedRect(QRectF(12.5, 4.5, 10, 15), 2, 2);
    p.drawText(QRectF(1.5, 4.5, 10, 15), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRectF(12.5, 4.5, 10, 15), Qt::AlignCenter, QStringLiteral("B"));
}

const Register open(kSet, QStringLiteral("halvar_ToolbarOpen.png"), [] { return icon(folder); });
const Register save(kSet, QStringLiteral("halvar_ToolbarSave.png"), [] { return icon(disk); });
const Register setup(kSet, QStringLiteral("halvar_ToolbarSetup.png"), [] { return icon(gear); });
// Sending and receiving share the same instrument. Only the arrow's ends are swapped and its
// colour changed, so the two pictures should be altered together.
const Register transmit(kSet, QStringLiteral("halvar_ToolbarTransmitMulti.png"), [] {
    return icon([](QPainter& p) {
        instrument(p, QRectF(1.5, 12.5, 21, 9));
        arrow(p, QPointF(6, 10), QPointF(18, 2), kOrange);
    });
});
const Register receive(kSet, QStringLiteral("halvar_ToolbarReceiveMulti.png"), [] {
    return icon([](QPainter& p) {
        instrument(p, QRectF(1.5, 12.5, 21, 9));
        arrow(p, QPointF(18, 2), QPointF(6, 10), kGreen);
    });
});
const Register library(kSet, QStringLiteral("halvar_ToolbarLibrary.png"), [] { return icon(books); });
const Register importIcon(kSet, QStringLiteral("halvar_ToolbarImport.png"), [] { return icon(importPicture); });
const Register monitor(kSet, QStringLiteral("halvar_ToolbarMonitor.png"), [] { return icon(speaker); });
const Register edit(kSet, QStringLiteral("halvar_ToolbarEdit.png"), [] { return icon(pencil); });
const Register store(kSet, QStringLiteral("halvar_ToolbarStore.png"), [] { return icon(storePicture); });
const Register compare(kSet, QStringLiteral("halvar_ToolbarCompare.png"), [] { return icon(comparePicture); });

// The application's icon: a stylised voice wave on a dark key.
QImage appIcon(int size, const QColor& accent)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Positions are given on a 32-unit grid and scaled: 1 for the 32-pixel icon, 0.5 for the
    // 16-pixel one.
    const double s = size / 32.0;
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(70, 78, 100));
    g.setColorAt(1, QColor(24, 28, 40));
    p.setPen(QPen(QColor(12, 14, 20), 1));
    p.setBrush(g);
    // The half-pixel inset puts the 1-pixel outline on whole pixels, so it stays sharp with
    // antialiasing on.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 5 * s, 5 * s);
    QPainterPath wave;
    for (int x = 0; x <= 24; ++x) {
        // The sine has a period of 12, so 24 steps draw two full waves while the exponential makes
        // them shrink. At x = 3 the sine is 1 and the damping 0.86, so y is about 22.9: the first
        // swing goes down, as y grows downward. The curve spans 4 to 28 and leaves equal margins.
        const double y = 16 + 8 * std::sin(x * M_PI / 6) * std::exp(-x / 20.0);
        const QPointF pt((4 + x) * s, y * s);
        if (x == 0)
            wave.moveTo(pt);
        else
            wave.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    // The lower limit matters for the small icon, where 2.2 * 0.5 = 1.1 is raised to 1.2 to keep
    // the line visible.
    p.setPen(QPen(accent, std::max(1.2, 2.2 * s), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    return img;
}

const Register nimbusIcon(kSet, QStringLiteral("halvar_HALVARNIMBUSICON32.png"),
                          [] { return appIcon(32, QColor(120, 200, 255)); });
const Register icon32(kSet, QStringLiteral("halvar_CORLISS_TLM_apri__win32-256_icon.png"),
                      [] { return appIcon(32, QColor(255, 176, 60)); });
const Register icon16(kSet, QStringLiteral("halvar_CORLISS_TLM_apri__win16-256_icon.png"),
                      [] { return appIcon(16, QColor(255, 176, 60)); });

// A lettered logo plate.
QImage logo(QSize size, const QString& text, const QColor& colour, bool ring)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // The ring is a circle as high as the plate less its margins, standing at the left, so this
    // form needs a plate wider than it is high. At 80 x 32 it is 28 across, and the text is
    // centred in the 48 pixels to its right. Without the ring the frame goes round the whole plate
    // and the text is centred in all of it.
    if (ring)
        p.drawEllipse(QRectF(2, 2, size.height() - 4, size.height() - 4));
    else
        p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 4, 4);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size.height() / 2);
    f.setBold(true);
    p.setFont(f);
    const QRectF textRect = ring ? QRectF(size.height(), 0, size.width() - size.height(), size.height())
                                 : QRectF(QPointF(0, 0), QSizeF(size));
    p.drawText(textRect, Qt::AlignCenter, text);
    return img;
}

const Register zul(kSet, QStringLiteral("halvar_Zul.png"),
                   [] { return logo(QSize(80, 32), QStringLiteral("ZUL"), QColor(40, 90, 170), true); });
const Register zul2(kSet, QStringLiteral("halvar_Zul2.png"),
                    [] { return logo(QSize(80, 32), QStringLiteral("ZUL-2"), QColor(40, 90, 170), false); });
const Register tqRecall(kSet, QStringLiteral("halvar_TQRecall.png"), [] {
    // An opaque image, unlike the other logos. The gradient covers the full rectangle, so no fill
    // is needed beforehand.
    QImage img(64, 37, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 0, 37);
    g.setColorAt(0, QColor(236, 238, 242));
    g.setColorAt(1, QColor(204, 208, 218));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(160, 60, 40), 2));
    p.drawRoundedRect(QRectF(2, 2, 60, 33), 5, 5);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 64, 37), Qt::AlignCenter, QStringLiteral("TQ"));
    return img;
});

} // namespace
