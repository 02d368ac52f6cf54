#include "TextFit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace NS_TextFit {

namespace {

qreal advance(const QFont& font, const QString& text, const QPaintDevice* device)
{
    // A device that is not painting yet still gives its dots per inch.
    return device ? QFontMetricsF(font, device).horizontalAdvance(text) : QFontMetricsF(font).horizontalAdvance(text);
}

int pixelSizeOf(const QFont& font, const QPaintDevice* device)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const int dpi = device ? device->logicalDpiY() : 96;
    return std::max(1, int(std::lround(font.pointSizeF() * dpi / 72.0)));
}

// Draws a label's plain text that its own font cannot fit; a text that
// fits, rich text and pictures are left to the label.
class LabelFit : public QObject {
public:
    explicit LabelFit(QLabel* label) : QObject(label) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || event->type() != QEvent::Paint || label->text().isEmpty() || label->wordWrap()
            || label->frameShape() != QFrame::NoFrame || !label->pixmap().isNull()
            || Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::RichText)
            return false;
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFont font = fitted(label->font(), label->text(), room.width(), label);
        if (font == label->font())
            return false;
        QPainter painter(label);
        painter.setFont(font);
        const int align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        label->style()->drawItemText(&painter, room, align, label->palette(), label->isEnabled(), label->text(),
                                     label->foregroundRole());
        return true;
    }
};

} // namespace

void keepWithinWidth(QLabel* label)
{
    if (label)
        label->installEventFilter(new LabelFit(label));
}

QFont fitted(const QFont& font, const QString& text, int width, const QPaintDevice* device)
{
    if (text.isEmpty() || width <= 0)
        return font;
    const qreal natural = advance(font, text, device);
    if (natural <= width)
        return font;
    const int base = font.stretch() > 0 ? font.stretch() : 100;
    // A font already narrower than the narrowest we condense to is never
    // widened: it is only made smaller.
    const int narrowest = std::min(base, kNarrowestStretch);
    QFont narrow = font;
    // Hinting makes the width step unevenly with the stretch: start at the
    // proportional guess and step down until the text fits.
    int stretch = std::clamp(int(std::floor(base * width / natural)), narrowest, base);
    for (; stretch >= narrowest; --stretch) {
        narrow.setStretch(stretch);
        if (advance(narrow, text, device) <= width)
            return narrow;
    }
    narrow.setStretch(narrowest);
    for (int size = pixelSizeOf(font, device) - 1; size >= kSmallestPixelSize; --size) {
        narrow.setPixelSize(size);
        if (advance(narrow, text, device) <= width)
            return narrow;
    }
    return narrow;
}

} // namespace NS_TextFit
