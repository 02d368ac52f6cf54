/*
 * Draws the control pictures and form backgrounds from geometry and colours alone; each call
 * returns a new image and keeps no state. Knobs, buttons and lamps are drawn one frame at a time
 * into a list that stackFrames() joins, so a frame's place in the list is its state or angle. The
 * fader's groove and thumb take their colours from the caller and pass through toIndexed()
 * instead; their sizes depend on each other. A form is a gradient on which the captions of a
 * FormTable are lettered, and reaches() decides which items belong to the wanted frame and where
 * their parents put them.
 */
#include "drawings.h"

#include "image_set.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <cstring>

namespace ImageGen {

namespace {

// Angles run clockwise from straight up, as the dial measures them.
QPointF onCircle(const QPointF& c, double r, double degrees)
{
    // 0 degrees gives the point straight above the centre and 90 the one to its right. The cosine
    // is subtracted because y grows downward.
    const double a = degrees * M_PI / 180.0;
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

QImage knobFrame(int w, int h, double degrees)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPanelColour);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the size, so the knob stays round and centred in a frame that is not
    // square.
    const int s = std::min(w, h);
    const QPointF c(w / 2.0, h / 2.0);
    const double rOuter = s / 2.0 - 0.5;

    // Travel track, then the lit part up to the current angle.
    const QRectF arcRect(c.x() - rOuter + 1.0, c.y() - rOuter + 1.0, 2 * rOuter - 2.0, 2 * rOuter - 2.0);
    p.setPen(QPen(QColor(24, 25, 31), 2.0, Qt::SolidLine, Qt::FlatCap));
    // Qt measures from three o'clock and counter-clockwise, so a dial angle d is 90 - d here. The
    // travel starts at -135, which is 225 at the lower left, and the negative span runs clockwise
    // over 270 degrees to the lower right.
    p.drawArc(arcRect, int((90 + 135) * 16), int(-270 * 16));
    p.setPen(QPen(kLitColour, 2.0, Qt::SolidLine, Qt::FlatCap));
    // How far the dial has moved from its left stop: 0 at -135, 135 when it points straight up and
    // 270 at the right stop. The first frame shows no lit part at all.
    const double span = degrees + 135.0;
    if (span > 0.5)
        p.drawArc(arcRect, int((90 + 135) * 16), int(-span * 16));

    // Body with light from the upper left.
    const double rBody = rOuter - 3.0;
    QRadialGradient body(c - QPointF(rBody * 0.4, rBody * 0.5), rBody * 1.6);
    body.setColorAt(0.0, QColor(176, 178, 188));
    body.setColorAt(0.55, QColor(104, 107, 118));
    body.setColorAt(1.0, QColor(52, 54, 62));
    p.setPen(QPen(QColor(18, 18, 22), 1.0));
    p.setBrush(body);
    p.drawEllipse(c, rBody, rBody);

    p.setPen(QPen(QColor(250, 250, 250), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Uses the same angle as the lit arc, so the pointer aims at the arc's end.
    p.drawLine(onCircle(c, rBody * 0.25, degrees), onCircle(c, rBody - 1.5, degrees));
    return img;
}

// Tells whether the item lies inside the frame and, if so, where its parent's origin falls in that
// frame. The item's own position is not included, so the caller adds it. The offset is written
// only when the result is true.
bool reaches(const FormTable::Item* items, std::size_t count, const FormTable::Item& item, const char* frame,
             QPoint* offset)
{
    // Walks up the parent chain, adding each parent's position, until the
    // frame (or the root, for a null frame) is reached.
    QPoint at(0, 0);
    const char* parent = item.parent;
    // The limit on the depth ends the walk if the parent names form a loop.
    for (int depth = 0; depth < 16; ++depth) {
        const bool atRoot = !parent || !*parent;
        // Tested before the parent is looked up, so the frame's own position is never added and
        // the frame needs no entry in the table. With a null frame, only an item whose chain ends
        // at the root matches.
        if (frame ? (!atRoot && std::strcmp(parent, frame) == 0) : atRoot) {
            *offset = at;
            return true;
        }
        // The root was reached without meeting the frame, so the item belongs to another one.
        if (atRoot)
            return false;
        const FormTable::Item* p = nullptr;
        // Captions are passed over because they cannot be parents. The search does not stop at a
        // match, so of several items with one name the last is taken.
        for (std::size_t i = 0; i < count; ++i)
            if (items[i].kind != FormTable::Kind::Caption && std::strcmp(items[i].name, parent) == 0)
                p = &items[i];
        if (!p)
            return false;
        // A page fills its stack or tab widget: no offset of its own.
        if (p->kind != FormTable::Kind::Page)
            at += QPoint(p->x, p->y);
        parent = p->parent;
    }
    return false;
}

} // namespace

QImage knob(int size, int frames)
{
    return knob(size, size, frames);
}

QImage knob(int width, int height, int frames)
{
    std::vector<QImage> all;
    // Spreads the frames evenly over the travel with both stops included: three frames give -135,
    // 0 and 135 degrees. The lower limit of 1 avoids dividing by zero for a single frame, which
    // then shows the left stop.
    for (int i = 0; i < frames; ++i)
        all.push_back(knobFrame(width, height, -135.0 + 270.0 * i / std::max(1, frames - 1)));
    return stackFrames(all);
}

QImage buttonStrip(QSize frame, const QString& text, int frames)
{
    std::vector<QImage> all;
    for (int state = 0; state < frames; ++state) {
        QImage img(frame, QImage::Format_RGB32);
        img.fill(kPanelColour);
        QPainter p(&img);
        // drawRect() with a 1-pixel pen covers one pixel more than the rectangle's width and
        // height, so the rectangle is made smaller to keep the right and bottom edges in the
        // image.
        const QRect r = img.rect().adjusted(0, 0, -1, -1);
        QLinearGradient g(0, 0, 0, frame.height());
        // Frame 1 is the lit state. Frame 2 has the unlit body with a cyan rim, and further frames
        // look like frame 0.
        const bool on = state == 1;
        g.setColorAt(0.0, on ? kLitColour.lighter(130) : QColor(118, 122, 136));
        g.setColorAt(1.0, on ? kLitColour.darker(140) : QColor(58, 61, 72));
        p.fillRect(r, g);
        p.setPen(state == 2 ? QColor(0, 255, 255) : QColor(16, 16, 20));
        p.drawRect(r);
        if (!text.isEmpty()) {
            QFont f(QStringLiteral("Arial"));
            // Follows the height but stays between 7 and 10 pixels: a button 11 high gets 8, one
            // 30 high gets 10.
            f.setPixelSize(std::max(7, std::min(frame.height() - 3, 10)));
            f.setBold(true);
            p.setFont(f);
            p.setPen(on ? QColor(20, 20, 20) : kLetterColour);
            p.drawText(r, Qt::AlignCenter, text);
        }
        // Painting ends before the image is copied into the list.
        p.end();
        all.push_back(img);
    }
    return stackFrames(all);
}

QImage lampStrip(QSize frame, int frames)
{
    std::vector<QImage> all;
    for (int state = 0; state < frames; ++state) {
        QImage img(frame, QImage::Format_RGB32);
        img.fill(kPanelColour);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = state == 1 ? QColor(255, 64, 40) : (state == 2 ? QColor(150, 60, 50) : QColor(70, 30, 30));
        p.setPen(QColor(12, 12, 14));
        p.setBrush(c);
        // The lamp is a circle even in an oblong frame. In one of 12 x 10 it is 9 across and
        // starts at (1.5, 0.5), which leaves room for the outline.
        const double d = std::min(frame.width(), frame.height()) - 1.0;
        p.drawEllipse(QRectF((frame.width() - d) / 2.0, (frame.height() - d) / 2.0, d, d));
        p.end();
        all.push_back(img);
    }
    return stackFrames(all);
}

QImage faderGroove(const FaderColours& c)
{
    const int w = 55, h = 16;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c.page);
    QPainter p(&img);
    // Scale marks at both ends, the middle and the quarters of the travel
    // (the thumb is 6 pixels wide, so its centre runs from 3 to 51).
    p.setPen(c.marks);
    for (int i = 0; i <= 4; ++i) {
        // Marks at 3, 15, 27, 39 and 51. A thumb of another width would move the ends of the
        // travel, and these numbers with them.
        const int x = 3 + i * 12;
        const int len = (i % 2 == 0) ? 3 : 2;
        p.drawLine(x, 0, x, len - 1);
        p.drawLine(x, h - len, x, h - 1);
    }
    // Fills rows 6 to 9; the two rims take rows 5 and 10, directly above and below, over the same
    // columns.
    p.fillRect(QRect(2, 6, w - 4, 4), c.slot);
    p.setPen(c.upperRim);
    p.drawLine(2, 5, w - 3, 5);
    p.setPen(c.lowerRim);
    p.drawLine(2, 10, w - 3, 10);
    p.end();
    return toIndexed(img);
}

QImage faderThumb(const FaderColours& c)
{
    const int w = 6, h = 14;
    QImage img(w, h, QImage::Format_RGB32);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0.0, c.capLight);
    g.setColorAt(1.0, c.capDark);
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setPen(QColor(22, 22, 26));
    p.drawRect(0, 0, w - 1, h - 1);
    p.setPen(c.capLine);
    // Columns 2 and 3 are the middle of the 6-pixel cap. A line in the caller's colour next to a
    // near-white one makes them look like a notch.
    p.drawLine(2, 2, 2, h - 3);
    p.setPen(QColor(250, 250, 250));
    p.drawLine(3, 2, 3, h - 3);
    p.end();
    return toIndexed(img);
}

QImage letterForm(QSize size, const FormTable::Item* items, std::size_t count, const char* frame, const QColor& panel)
{
    QImage img(size, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, panel.lighter(112));
    g.setColorAt(1.0, panel.darker(115));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t i = 0; i < count; ++i) {
        const FormTable::Item& item = items[i];
        if (!item.caption || !*item.caption)
            continue;
        QPoint offset;
        // Items on other frames share the table, so they are skipped here rather than lettered at
        // a wrong place.
        if (!reaches(items, count, item, frame, &offset))
            continue;
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(item.captionSize + 3);
        f.setBold(item.kind == FormTable::Kind::Caption);
        p.setFont(f);
        const QFontMetrics fm(f);
        const QRect box(item.x + offset.x(), item.y + offset.y(), item.w, item.h);
        const QString text = QString::fromLatin1(item.caption);
        const int tw = fm.horizontalAdvance(text);
        const int th = fm.height();
        QRect at;
        // A Caption item is itself the text, so its box is used whatever captionAt says. For the
        // other kinds the text stands beside the control's box.
        switch (item.kind == FormTable::Kind::Caption ? FormTable::CaptionAt::Inside : item.captionAt) {
        case FormTable::CaptionAt::Above: at = QRect(box.center().x() - tw / 2 - 1, box.top() - th, tw + 2, th); break;
        // QRect::bottom() is the last row inside the box, so one more is the first row below it.
        // The extra 2 in the width leave a pixel on either side of the measured text.
        case FormTable::CaptionAt::Below: at = QRect(box.center().x() - tw / 2 - 1, box.bottom() + 1, tw + 2, th); break;
        case FormTable::CaptionAt::Left: at = QRect(box.left() - tw - 4, box.center().y() - th / 2, tw + 2, th); break;
        case FormTable::CaptionAt::Right: at = QRect(box.right() + 4, box.center().y() - th / 2, tw + 2, th); break;
        case FormTable::CaptionAt::Inside: at = box; break;
        }
        if (item.kind == FormTable::Kind::Caption) {
            // A section title with a rule under it.
            p.setPen(kLitColour);
            p.drawText(at, Qt::AlignLeft | Qt::AlignTop, text);
            p.setPen(QColor(96, 100, 114));
            // The rule lies one text height below the top of the item's box and spans the width of
            // the box, not that of the text.
            p.drawLine(at.left(), at.top() + th, at.right(), at.top() + th);
        } else {
            p.setPen(kLetterColour);
            p.drawText(at, Qt::AlignCenter, text);
        }
    }
    p.end();
    return img;
}

} // namespace ImageGen
