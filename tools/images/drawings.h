#pragma once

// Drawing pieces shared by the image sets of the widget library and the
// add-ons: knobs, three-state buttons and lamps, and form backgrounds
// lettered from a form's table.

#include <FormTable.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace ImageGen {

// The panel colour controls sit on.
inline const QColor kPanelColour(46, 49, 60);
// Lettering on the panel.
inline const QColor kLetterColour(214, 218, 228);
// A lit state.
inline const QColor kLitColour(255, 168, 38);

// A knob of `frames` frames of size x size, pointer from -135 to +135 degrees.
QImage knob(int size, int frames);
// A knob whose frames are `width` x `height` (the knob centred).
QImage knob(int width, int height, int frames);

// A button of three frames stacked top to bottom (off, on, tracking),
// each `frame` large, with `text` lettered on it (may be empty).
QImage buttonStrip(QSize frame, const QString& text, int frames = 3);
// A round lamp of `frames` frames (off, on, tracking).
QImage lampStrip(QSize frame, int frames = 3);

// The colours of a horizontal fader's groove (55 x 16) and thumb (6 x 14).
struct FaderColours {
    QColor page;       // what the groove stands on
    QColor marks;      // scale marks at the ends, middle and quarters
    QColor slot;       // the recessed slot
    QColor upperRim;   // the slot's upper edge
    QColor lowerRim;   // the slot's lower edge
    QColor capLight;   // the thumb's gradient, left
    QColor capDark;    // and right
    QColor capLine;    // the thumb's centre line
};
QImage faderGroove(const FaderColours& c);
QImage faderThumb(const FaderColours& c);

// A form background of `size`: the panel with, for every item whose parent
// chain reaches `frame` (null: the form's root), its caption lettered
// beside it, and Caption items lettered in their rectangles. Positions are
// taken relative to `frame`.
QImage letterForm(QSize size, const FormTable::Item* items, std::size_t count, const char* frame,
                  const QColor& panel = kPanelColour);
template <std::size_t N>
QImage letterForm(QSize size, const FormTable::Item (&items)[N], const char* frame,
                  const QColor& panel = kPanelColour)
{
    return letterForm(size, items, N, frame, panel);
}

} // namespace ImageGen
