#pragma once

// Value texts and names that a control shows in a field of fixed width: a
// text wider than its field is drawn narrower instead of being cut. Its
// letters are condensed first, so they keep their height; only a text that
// a condensed font cannot take is drawn smaller as well.

#include <corliss_export.h>

#include <QFont>
#include <QString>

class QLabel;
class QPaintDevice;

namespace NS_TextFit {

// Letters are condensed to no less than this per cent of their width...
inline constexpr int kNarrowestStretch = 75;
// ...and made no smaller than this many pixels high.
inline constexpr int kSmallestPixelSize = 7;

// The font to draw `text` in within `width` pixels of `device`: `font`
// itself when the text fits, else the widest narrower form of it that
// fits (the narrowest one allowed when none does).
CORLISS_EXPORT QFont fitted(const QFont& font, const QString& text, int width, const QPaintDevice* device);

// From now on a plain text too wide for the label is drawn in the fitted
// form of the label's font; the label's own font, alignment and colours
// stay as they are, and a text that fits is drawn by the label itself.
CORLISS_EXPORT void keepWithinWidth(QLabel* label);

} // namespace NS_TextFit
