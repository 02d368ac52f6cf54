// Images of the drum key window: the background lettered from the form's
// table, the knob, the switch and button faces, the output routing picture
// and the keyboard with the drum keys' range marked.
//
// Frame order of the buttons and radio buttons: 0 on, 1 off, 2 held.

#include "drawings.h"
#include "image_set.h"

#include "../../libs/widgets/KeyboardGeometry.h"
#include <drumkey/DrumKeyTables.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("drumkey");
const QColor kCyan(0, 255, 255);

QFont letters(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// Three faces of one size: lit (on), dark (off) and outlined in cyan (held).
QImage faces(QSize size, const QString& onText, const QString& offText, bool litWhenOn)
{
    std::vector<QImage> frames;
    for (int state = 0; state < 3; ++state) {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        const bool lit = litWhenOn && state == 0;
        QLinearGradient shade(0, 0, 0, size.height());
        shade.setColorAt(0.0, lit ? QColor(255, 196, 90) : QColor(112, 116, 130));
        shade.setColorAt(1.0, lit ? QColor(196, 118, 20) : QColor(52, 55, 66));
        p.fillRect(img.rect(), shade);
        p.setPen(state == 2 ? kCyan : QColor(10, 10, 14));
        p.drawRect(img.rect().adjusted(0, 0, -1, -1));
        p.setFont(letters(std::min(10, size.height() - 2)));
        p.setPen(lit ? QColor(24, 20, 16) : (state == 2 ? kCyan : kLetterColour));
        p.drawText(img.rect(), Qt::AlignCenter, state == 1 ? offText : onText);
        p.end();
        frames.push_back(img);
    }
    return stackFrames(frames);
}

// Where the key's sound goes: frame 0 straight to its own output jack,
// frame 1 on to the effects and the main output.
QImage routing()
{
    std::vector<QImage> frames;
    for (int direct = 1; direct >= 0; --direct) {
        QImage img(26, 39, QImage::Format_RGB32);
        img.fill(QColor(10, 10, 12));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kCyan, 1));
        p.drawLine(13, 2, 13, 22);
        p.setBrush(kCyan);
        p.drawPolygon(QPolygon({QPoint(9, 19), QPoint(17, 19), QPoint(13, 24)}));
        p.setBrush(Qt::NoBrush);
        p.setFont(letters(8));
        const QRect box(2, 25, 22, 12);
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, direct ? QStringLiteral("OUT") : QStringLiteral("FX"));
        p.end();
        frames.push_back(img);
    }
    return stackFrames(frames);
}

// The keys the drum voice has (24 to 96) are drawn bright, the others
// dimmed: they cannot be played here.
QImage keyboard()
{
    QImage img(522, 38, QImage::Format_RGB32);
    img.fill(QColor(16, 16, 20));
    QPainter p(&img);
    auto box = [&](const KeyboardGeometry::Box& b, const QColor& c) {
        p.fillRect(QRect(QPoint(b.x1, b.y1), QPoint(b.x2, std::min(b.y2, 32))), c);
    };
    auto playable = [](int n) { return n >= 24 && n <= 96; };
    for (int n = KeyboardGeometry::kFirstNote; n <= KeyboardGeometry::kLastNote; ++n) {
        const KeyboardGeometry::Key k = KeyboardGeometry::key(n);
        if (!k.valid || k.black)
            continue;
        const QColor white = playable(n) ? QColor(238, 238, 232) : QColor(120, 120, 118);
        box(k.first, white);
        box(k.second, white);
        p.setPen(QColor(80, 80, 88));
        p.drawLine(k.first.x2, 2, k.first.x2, 32);
    }
    for (int n = KeyboardGeometry::kFirstNote; n <= KeyboardGeometry::kLastNote; ++n) {
        const KeyboardGeometry::Key k = KeyboardGeometry::key(n);
        if (!k.valid)
            continue;
        if (k.black)
            box(k.first, playable(n) ? QColor(18, 18, 20) : QColor(60, 60, 62));
        else if (n % 12 == 0) {
            // C of every octave, numbered as the note label names it.
            p.setPen(QColor(110, 110, 120));
            p.setFont(letters(7));
            p.drawText(QRect(k.first.x1, 23, 10, 10), Qt::AlignCenter,
                       n >= 24 ? QString::number((n - 24) / 12) : QString());
        }
    }
    p.setPen(QColor(0, 160, 170));
    p.drawLine(0, 0, 519, 0);
    p.setPen(QColor(0, 60, 64));
    p.drawLine(0, 1, 519, 1);
    p.end();
    return img;
}

const Register background(kSet, QStringLiteral("halvar_HLV_DrumKey.png"), [] {
    return letterForm(QSize(DrumKeyTables::kWidth, DrumKeyTables::kHeight), DrumKeyTables::kItems, "frame");
});
const Register knob1(kSet, QStringLiteral("halvar_knob1states.png"), [] { return knob(26, 29); });
const Register detailButton(kSet, QStringLiteral("halvar_HLV_DETAIL.png"),
                            [] { return faces(QSize(40, 11), QStringLiteral("DETAIL"), QStringLiteral("DETAIL"), false); });
const Register keySwitch(kSet, QStringLiteral("halvar_HLV_OFF.png"),
                         [] { return faces(QSize(22, 11), QStringLiteral("ON"), QStringLiteral("OFF"), true); });
const Register effectA(kSet, QStringLiteral("halvar_HLV_EF1.png"),
                       [] { return faces(QSize(35, 13), QStringLiteral("EF1"), QStringLiteral("EF1"), true); });
const Register effectB(kSet, QStringLiteral("halvar_HLV_EF2.png"),
                       [] { return faces(QSize(35, 13), QStringLiteral("EF2"), QStringLiteral("EF2"), true); });
const Register effectThru(kSet, QStringLiteral("halvar_HLV_THRU.png"),
                          [] { return faces(QSize(35, 13), QStringLiteral("THRU"), QStringLiteral("THRU"), true); });
const Register outputRouting(kSet, QStringLiteral("halvar_drumkey_inseff.png"), routing);
const Register keyboardPicture(kSet, QStringLiteral("halvar_keybd_drumkey.png"), keyboard);

} // namespace
