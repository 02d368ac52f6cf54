// Images of the LFO add-on: the backgrounds of its four windows, lettered
// from their tables, the knob strip, the source and element buttons, the
// user LFO button and the faces of the template chooser and reset button.

#include "drawings.h"
#include "image_set.h"

#include <lfo/LFOTables.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <vector>

namespace {

using namespace ImageGen;
using FormTable::Item;
using FormTable::Kind;

// Must stay above the Register objects: globals in one source file are initialised from top to
// bottom, and each Register below reads this name as it is built.
const QString kSet = QStringLiteral("lfo");
const QColor kField(8, 10, 14);
const QColor kFieldEdge(92, 98, 116);
const QColor kCyan(0, 224, 240);
const QColor kUnlit(236, 238, 242);

// A sunken dark field around a value control or graph.
void field(QPainter& p, const QRect& r)
{
    p.fillRect(r, kField);
    p.setPen(kFieldEdge);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the edge is pulled in to land on the field's outermost pixels.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

template <std::size_t N>
QImage background(QSize size, const Item (&items)[N], const std::vector<QRect>& graphs = {})
{
    // A null frame means the form's root, so the item positions used below are already image
    // coordinates.
    QImage img = letterForm(size, items, nullptr);
    QPainter p(&img);
    for (const Item& item : items) {
        // Value fields and pop-ups that draw text sit on a dark field; the
        // template chooser brings its own face.
        if (item.kind != Kind::TextSlider && !(item.kind == Kind::Popup && !item.image))
            continue;
        // The field is one pixel larger than the item on every side, so its edge stays visible
        // around the control: an item at 10, 20 of 30 x 12 gets a field at 9, 19 of 32 x 14.
        field(p, QRect(item.x - 1, item.y - 1, item.w + 2, item.h + 2));
    }
    // Graph rectangles are used as given, so the caller must already include the edge pixel in
    // them.
    for (const QRect& g : graphs)
        field(p, g);
    p.end();
    return img;
}

QImage faces(QSize frame, int count, const std::function<void(QPainter&, const QRect&, int)>& paint)
{
    std::vector<QImage> all;
    for (int i = 0; i < count; ++i) {
        // The pixels start out uninitialised, so paint has to cover the whole rectangle it is
        // given.
        QImage img(frame, QImage::Format_RGB32);
        QPainter p(&img);
        paint(p, img.rect(), i);
        // Painting ends before the image is copied into the list, because QImage copies share
        // their pixels.
        p.end();
        all.push_back(img);
    }
    return stackFrames(all);
}

void letter(QPainter& p, const QRect& r, const QString& text, const QColor& ink, int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
}

// Lit (cyan), unlit (white), lit again: the three-frame buttons.
QImage litStrip(QSize frame, const QString& text)
{
    return faces(frame, 3, [&](QPainter& p, const QRect& r, int i) {
        const bool lit = i != 1;
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0.0, lit ? kCyan.lighter(125) : kUnlit);
        g.setColorAt(1.0, lit ? kCyan.darker(130) : kUnlit.darker(118));
        p.fillRect(r, g);
        p.setPen(QColor(20, 22, 30));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (!text.isEmpty())
            letter(p, r, text, QColor(16, 18, 26), 9);
    });
}

QImage userLFOButton()
{
    return faces(QSize(57, 16), 3, [](QPainter& p, const QRect& r, int i) {
        // Frames 0 and 1 look the same; only frame 2 gets the lighter blue.
        const QColor blue = i == 2 ? QColor(84, 140, 230) : QColor(22, 40, 104);
        p.fillRect(r, blue);
        p.setPen(QColor(150, 170, 220));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        letter(p, r, QStringLiteral("user LFO"), Qt::white, 9);
    });
}

QImage face(QSize size, const QString& text, int frames)
{
    // The frame number is ignored, so all frames are identical; the 8 frames of the template face
    // give an image of 71 x 88.
    return faces(size, frames, [&](QPainter& p, const QRect& r, int) {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0.0, QColor(120, 126, 146));
        g.setColorAt(1.0, QColor(64, 68, 82));
        p.fillRect(r, g);
        p.setPen(QColor(18, 18, 24));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        letter(p, r, text, kUnlit, 8);
    });
}

// The knob on a magenta surround, which the dials' transparency cuts away.
QImage maskedKnob()
{
    QImage img = knob(26, 26, 29).convertToFormat(QImage::Format_RGB32);
    // The match is exact on all 32 bits. It works because RGB32 pixels and QColor::rgb() both
    // carry an alpha of 255. A pixel even one step away from the panel colour is kept.
    const QRgb panel = kPanelColour.rgb();
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == panel)
                line[x] = magenta;
    }
    return img;
}

QImage userLFOBackground()
{
    // The edge takes rows 31 and 288, which leaves the 256 rows 32 to 287 for the graph itself.
    const QRect graph(118, 31, 243, 258);
    QImage img = background(QSize(LFOTables::kUserLFOWidth, LFOTables::kUserLFOHeight), LFOTables::kUserLFO, {graph});
    // background() has ended its own painter, so a second one can be opened on the image here.
    QPainter p(&img);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(kLetterColour);
    // The level scale beside the graph's frame (4 pixels inside it).
    const int top = 32 + 4, bottom = 32 + 256 - 5;
    // The rows come out as 36 for 127, 159 for 64 (319 / 2, rounded down) and 283 for 0.
    const struct {
        const char* text;
        int y;
    } marks[] = {{"127", top}, {"64", (top + bottom) / 2}, {"0", bottom}};
    for (const auto& m : marks) {
        // The 12-pixel text box starts 6 above the mark to centre on it, and covers columns 88 to
        // 113, just short of the tick, which runs from 115 to the graph's edge at 118.
        p.drawText(QRect(88, m.y - 6, 26, 12), Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(m.text));
        p.drawLine(115, m.y, 118, m.y);
    }
    p.end();
    return img;
}

// Only the function is stored here. It runs when main asks for this set, after the QGuiApplication
// exists, which drawing text requires. The order of these objects is also the order of the entries
// in the resource file.
const Register bgComLFO(kSet, "halvar_HLV_NormalController.png", [] {
    return background(QSize(LFOTables::kComLFOWidth, LFOTables::kComLFOHeight), LFOTables::kComLFO,
                      {QRect(103, 299, 147, 82)});
});
const Register bgUserLFO(kSet, "halvar_HLV_UserLFO.png", userLFOBackground);
const Register bgDrum(kSet, "halvar_HLV_DrumController.png", [] {
    return background(QSize(LFOTables::kDrumWidth, LFOTables::kDrumHeight), LFOTables::kDrumCtrlSet);
});
const Register bgPlugin(kSet, "halvar_HLV_PluginController.png", [] {
    return background(QSize(LFOTables::kPluginWidth, LFOTables::kPluginHeight), LFOTables::kPluginCtrlSet);
});
// Other sets register the same file name. That is no clash, because main picks by set, but within
// one set a repeated name would overwrite the earlier image.
const Register knobs(kSet, "halvar_knob1states.png", maskedKnob);
const Register source(kSet, "halvar_HLV_CNTRLSET.png", [] { return litStrip(QSize(23, 13), QString()); });
const Register el1(kSet, "halvar_HLV_EL1.png", [] { return litStrip(QSize(35, 13), QStringLiteral("EL1")); });
const Register el2(kSet, "halvar_HLV_EL2.png", [] { return litStrip(QSize(35, 13), QStringLiteral("EL2")); });
const Register el3(kSet, "halvar_HLV_EL3.png", [] { return litStrip(QSize(35, 13), QStringLiteral("EL3")); });
const Register el4(kSet, "halvar_HLV_EL4.png", [] { return litStrip(QSize(35, 13), QStringLiteral("EL4")); });
const Register userButton(kSet, "halvar_HLV_UserLFOBUTTON.png", userLFOButton);
const Register templateFace(kSet, "halvar_HLV_template_back.png",
                            [] { return face(QSize(71, 11), QStringLiteral("template"), 8); });
const Register resetFace(kSet, "halvar_HLV_reset_back.png", [] { return face(QSize(40, 11), QStringLiteral("reset"), 1); });

} // namespace
