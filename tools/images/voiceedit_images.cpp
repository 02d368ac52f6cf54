// Images of the voice edit window: the three page backgrounds lettered
// from the form's tables, knobs, switches, lamps, the insertion routing
// pictures, the voice category pictures and the keyboard.
//
// Frame order of the buttons and radio buttons: 0 on, 1 off, 2 tracking.

#include "drawings.h"
#include "image_set.h"

#include "../../libs/widgets/KeyboardGeometry.h"
#include <voiceedit/VoiceEditTables.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

using namespace ImageGen;

// Defined ahead of the Register objects, which read it during static initialisation in top to
// bottom order.
const QString kSet = QStringLiteral("voiceedit");
const QColor kCyan(0, 255, 255);

QFont arial(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("Arial"));
    // Sizes are in pixels rather than points, so the lettering fits its frame whatever resolution
    // the platform reports.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// One face of a button: raised grey, or lit.
void face(QPainter& p, const QRect& r, bool lit, bool tracking)
{
    // The gradient follows the rectangle's own top and bottom, because strip() paints all three
    // faces into one image. Started at row 0, it would shade the second and third faces
    // differently from the first.
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0.0, lit ? kLitColour.lighter(125) : QColor(124, 128, 142));
    g.setColorAt(1.0, lit ? kLitColour.darker(135) : QColor(60, 63, 74));
    p.fillRect(r, g);
    p.setPen(tracking ? kCyan : QColor(14, 14, 18));
    // Pulled in by one pixel so the border stays inside this face; otherwise it would spill into
    // the next frame of the strip.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A strip of three frames (on, off, tracking) with lettering; `litWhenOn`
// false draws on and off alike (buttons that open a window). `offText`
// letters the off frame when it differs.
QImage strip(QSize frame, const QString& text, bool litWhenOn, int extraRows = 0, const QString& offText = QString())
{
    // The extra rows lie below the last frame and keep the panel colour: a 33 x 11 link button
    // with one extra row makes an image of 33 x 34. The frames themselves still start at multiples
    // of the frame height.
    QImage img(frame.width(), frame.height() * 3 + extraRows, QImage::Format_RGB32);
    img.fill(kPanelColour);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int state = 0; state < 3; ++state) {
        const QRect r(0, state * frame.height(), frame.width(), frame.height());
        const bool lit = litWhenOn && state == 0;
        face(p, r, lit, state == 2);
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        // Each line gets an equal share of the height less 2 pixels, held between 7 and 10. A
        // height of 11 with one line gives 9; a height of 52 with three lines gives 16, which is
        // cut to 10.
        p.setFont(arial(std::max(7, std::min(10, (frame.height() - 2) / lines))));
        p.setPen(lit ? QColor(20, 20, 20) : (state == 2 ? kCyan : kLetterColour));
        // With no offText all three frames carry the same text. The flags leave out
        // Qt::TextSingleLine, so line breaks in the text start new lines.
        p.drawText(r, Qt::AlignCenter, state == 1 && !offText.isEmpty() ? offText : text);
    }
    p.end();
    return img;
}

QImage lamp(QColor lit)
{
    QImage img(10, 30, QImage::Format_RGB32);
    // The same colour letterForm() uses for a page by default, so the corners around the round
    // lamp match the background.
    img.fill(kPanelColour);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // In frame order on, off, tracking. The off state is the darkest, with the colour's brightness
    // divided by 4.2; tracking has half the brightness and so lies between the two.
    const QColor states[3] = {lit, lit.darker(420), lit.darker(200)};
    for (int state = 0; state < 3; ++state) {
        p.setPen(QColor(12, 12, 14));
        p.setBrush(states[state]);
        // The half-pixel offset puts the one-pixel outline on pixel centres. With a diameter of 9
        // the outline just fills the 10 x 10 frame and does not touch its neighbours.
        p.drawEllipse(QRectF(0.5, state * 10 + 0.5, 9, 9));
    }
    p.end();
    return img;
}

// The insertion routing: boxes A and B between the voice input (top) and
// the output (bottom), in parallel or in a chain.
enum class Route { Parallel, AThenB, BThenA };

void routeFrame(QPainter& p, const QRect& r, Route route)
{
    // Covers the whole frame, which routing() hands over uninitialised.
    p.fillRect(r, QColor(10, 10, 12));
    p.setPen(QPen(kCyan, 1));
    p.setFont(arial(9));
    const int cx = r.center().x();
    const int w = 13, h = 13;
    auto box = [&](int x, int y, const QString& t) {
        // x is the box's centre and y its top edge, so callers can use the same x for a wire and
        // its box.
        const QRect b(x - w / 2, y, w, h);
        p.setBrush(QColor(30, 40, 50));
        p.drawRect(b);
        p.drawText(b, Qt::AlignCenter, t);
    };
    const int top = r.top() + 6, bottom = r.bottom() - 6;
    if (route == Route::Parallel) {
        const int y = r.top() + r.height() / 2 - h / 2;
        // In a frame 33 wide the centres are 9 and 24. The outlines then cover columns 3 to 16 and
        // 18 to 31, which leaves one free column between the boxes; a narrower frame would make
        // them touch.
        const int xa = r.left() + r.width() / 4 + 1, xb = r.right() - r.width() / 4;
        p.drawLine(cx, top, cx, top + 6);
        p.drawLine(xa, top + 6, xb, top + 6);
        p.drawLine(xa, top + 6, xa, y);
        p.drawLine(xb, top + 6, xb, y);
        box(xa, y, QStringLiteral("A"));
        box(xb, y, QStringLiteral("B"));
        p.drawLine(xa, y + h, xa, bottom - 6);
        p.drawLine(xb, y + h, xb, bottom - 6);
        p.drawLine(xa, bottom - 6, xb, bottom - 6);
        p.drawLine(cx, bottom - 6, cx, bottom);
    } else {
        const QString first = route == Route::AThenB ? QStringLiteral("A") : QStringLiteral("B");
        const QString second = route == Route::AThenB ? QStringLiteral("B") : QStringLiteral("A");
        // The boxes sit near one third and two thirds of the height, each moved 2 pixels outwards
        // to lengthen the wire between them. For a height of 86, y1 is 20 and y2 is 53, so that
        // wire runs from 33 to 53.
        const int y1 = r.top() + r.height() / 3 - h / 2 - 2, y2 = r.top() + 2 * r.height() / 3 - h / 2 + 2;
        p.drawLine(cx, top, cx, y1);
        box(cx, y1, first);
        p.drawLine(cx, y1 + h, cx, y2);
        box(cx, y2, second);
        p.drawLine(cx, y2 + h, cx, bottom);
    }
}

QImage routing(QSize frame, const std::vector<Route>& routes)
{
    std::vector<QImage> frames;
    // The order of the list is the order of the frames, so rearranging a caller's list changes
    // which picture a given frame number shows.
    for (Route route : routes) {
        QImage img(frame, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        routeFrame(p, img.rect(), route);
        p.end();
        frames.push_back(img);
    }
    return stackFrames(frames);
}

QImage categories()
{
    // The position in this table is the frame number. The array size and the loop bound below are
    // separate literals and must change together.
    static const char* const codes[17] = {"--", "Ap", "Kb", "Or", "Gt", "Ba", "St", "Br", "Rp",
                                          "Ld", "Pd", "Sc", "Cp", "Dr", "Se", "Me", "Co"};
    std::vector<QImage> frames;
    for (int i = 0; i < 17; ++i) {
        QImage img(32, 32, QImage::Format_RGB32);
        img.fill(kPanelColour);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Hues are spread evenly from 180 degrees on, and the remainder keeps them below 360, as
        // fromHsv requires: frame 1 gets 201 and frame 9 gets 10. Frame 0 has no saturation and
        // comes out dark grey.
        const QColor tint = QColor::fromHsv((i * 360 / 17 + 180) % 360, i == 0 ? 0 : 150, i == 0 ? 90 : 200);
        p.setPen(QPen(tint.lighter(130), 1.5));
        p.setBrush(QColor(12, 12, 16));
        // The 1.5-pixel pen reaches 0.75 beyond this rectangle, to 0.75 and 31.25, so the outline
        // is not cut off at the frame's edge.
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
        p.setFont(arial(14));
        p.setPen(tint.lighter(140));
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(codes[i]));
        p.end();
        frames.push_back(img);
    }
    return stackFrames(frames);
}

QImage keyboard()
{
    QImage img(520, 33, QImage::Format_RGB32);
    img.fill(QColor(20, 20, 24));
    QPainter p(&img);
    auto fill = [&](const KeyboardGeometry::Box& b, const QColor& c) {
        // Built from two corner points, because the boxes include their last column and row. The
        // bottom is limited to 32, the last row of the image.
        p.fillRect(QRect(QPoint(b.x1, b.y1), QPoint(b.x2, std::min(b.y2, 32))), c);
    };
    // White keys are painted in a first pass and black keys in a second, so that no white key
    // covers a black one next to it.
    for (int n = KeyboardGeometry::kFirstNote; n <= KeyboardGeometry::kLastNote; ++n) {
        const KeyboardGeometry::Key k = KeyboardGeometry::key(n);
        if (!k.valid || k.black)
            continue;
        fill(k.first, QColor(236, 236, 230));
        // A white key is made of two boxes, and both have to be filled.
        fill(k.second, QColor(236, 236, 230));
        // The gap to the next white key.
        p.setPen(QColor(90, 90, 96));
        // Drawn after the fill, since it lies on the key's own last column. It starts at row 2
        // because the lines at the end take rows 0 and 1.
        p.drawLine(k.first.x2, 2, k.first.x2, 32);
    }
    for (int n = KeyboardGeometry::kFirstNote; n <= KeyboardGeometry::kLastNote; ++n) {
        const KeyboardGeometry::Key k = KeyboardGeometry::key(n);
        if (k.valid && k.black)
            fill(k.first, QColor(16, 16, 18));
        // Note numbers divisible by 12 are the Cs, such as 60. The letter goes into rows 24 to 32
        // at the key's left edge.
        if (k.valid && n % 12 == 0) {
            p.setPen(QColor(120, 120, 120));
            p.setFont(arial(7, false));
            p.drawText(QRect(k.first.x1, 24, 10, 9), Qt::AlignCenter, QStringLiteral("C"));
        }
    }
    p.setPen(QColor(200, 40, 40));
    p.drawLine(0, 0, 519, 0);
    p.setPen(QColor(60, 10, 10));
    p.drawLine(0, 1, 519, 1);
    p.end();
    return img;
}

template <std::size_t N>
QImage background(const FormTable::Item (&table)[N], const char* frame)
{
    // Positions are taken relative to the named frame, and only items below it are lettered, so
    // each table has to be paired with the frame name its page uses.
    return letterForm(QSize(VoiceEditTables::kWidth, VoiceEditTables::kHeight), table, frame);
}

// As with all Register objects here, the function is only stored now and runs from main once the
// application object exists.
const Register bgNormal(kSet, QStringLiteral("halvar_HLV-Nimbus_NomalTop.png"),
                        [] { return background(VoiceEditTables::kNormalPage, "frame0"); });
const Register bgDrum(kSet, QStringLiteral("halvar_HLV-Nimbus_DrumlTop.png"),
                      [] { return background(VoiceEditTables::kDrumPage, "frame1"); });
const Register bgPlugin(kSet, QStringLiteral("halvar_HLV-Nimbus_PluginTop.png"),
                        [] { return background(VoiceEditTables::kPluginPage, "frame2"); });

const Register knob1(kSet, QStringLiteral("halvar_knob1states.png"), [] { return knob(26, 29); });
// Three arguments mean width, height and frames, while the two-argument call above means size and
// frames.
const Register knob3(kSet, QStringLiteral("halvar_knob3states.png"), [] { return knob(27, 29, 29); });
// The 0 stands for no extra rows and is there only to reach the last parameter, the text of the
// off frame.
const Register offSwitch(kSet, QStringLiteral("halvar_HLV_OFF.png"),
                         [] { return strip(QSize(22, 11), QStringLiteral("ON"), true, 0, QStringLiteral("OFF")); });
const Register detailButton(kSet, QStringLiteral("halvar_HLV_DETAIL.png"),
                            [] { return strip(QSize(40, 11), QStringLiteral("DETAIL"), false); });
// The four link buttons look alike on and off, and each image has one row of panel colour at its
// end.
const Register el1(kSet, QStringLiteral("halvar_EL1Link.png"),
                   [] { return strip(QSize(33, 11), QStringLiteral("EL 1"), false, 1); });
const Register el2(kSet, QStringLiteral("halvar_EL2Link.png"),
                   [] { return strip(QSize(33, 11), QStringLiteral("EL 2"), false, 1); });
const Register el3(kSet, QStringLiteral("halvar_EL3Link.png"),
                   [] { return strip(QSize(33, 11), QStringLiteral("EL 3"), false, 1); });
const Register el4(kSet, QStringLiteral("halvar_EL4Link.png"),
                   [] { return strip(QSize(33, 11), QStringLiteral("EL 4"), false, 1); });
const Register ef1(kSet, QStringLiteral("halvar_HLV_EF1.png"),
                   [] { return strip(QSize(35, 13), QStringLiteral("EF1"), true); });
const Register ef2(kSet, QStringLiteral("halvar_HLV_EF2.png"),
                   [] { return strip(QSize(35, 13), QStringLiteral("EF2"), true); });
const Register thru(kSet, QStringLiteral("halvar_HLV_THRU.png"),
                    [] { return strip(QSize(35, 13), QStringLiteral("THRU"), true); });
const Register ins1(kSet, QStringLiteral("halvar_HLV_Ins1LED.png"), [] { return lamp(QColor(255, 70, 40)); });
const Register ins2(kSet, QStringLiteral("halvar_HLV_Ins2LED.png"), [] { return lamp(QColor(60, 230, 80)); });
const Register ctrlLfo(kSet, QStringLiteral("halvar_HLV_CTRLSETLFO.png"),
                       [] { return strip(QSize(32, 52), QStringLiteral("CTRL\nSET\n/LFO"), false); });
const Register ctrl(kSet, QStringLiteral("halvar_HLV_CTRLSET.png"),
                    [] { return strip(QSize(32, 52), QStringLiteral("CTRL\nSET"), false); });
const Register key(kSet, QStringLiteral("halvar_HLV_KEY.png"),
                   [] { return strip(QSize(32, 52), QStringLiteral("DRUM\nKEY"), false); });
const Register native(kSet, QStringLiteral("halvar_HLV_NativeParam.png"),
                      [] { return strip(QSize(73, 13), QStringLiteral("NATIVE PARAM"), false); });
const Register routeNormal(kSet, QStringLiteral("halvar_HLV_InsConnectNorm.png"), [] {
    return routing(QSize(33, 86), {Route::Parallel, Route::AThenB, Route::BThenA});
});
const Register routeDrum(kSet, QStringLiteral("halvar_HLV_InsConnectDrum.png"), [] {
    return routing(QSize(40, 85), {Route::Parallel, Route::AThenB, Route::BThenA});
});
// Only two frames here, so this image is 33 x 172 and has no picture for B before A.
const Register routePlugin(kSet, QStringLiteral("halvar_HLV_InsConnectPlugin.png"),
                           [] { return routing(QSize(33, 86), {Route::Parallel, Route::AThenB}); });
const Register voiceCategories(kSet, QStringLiteral("halvar_VoiceCategories.png"), categories);
const Register keyboardPicture(kSet, QStringLiteral("halvar_keybd.png"), keyboard);

} // namespace
