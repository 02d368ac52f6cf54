#pragma once

// The look the editor windows' value controls share: cyan values on black
// faces, a pale cyan focus, grey while disabled. Each window adds what its
// own controls need (cursor, font, focus policy, table id) around these.

#include <QColor>
#include <QRect>

class CHotspotLabel;
class CPopup;
class CTextSlider;
class QWidget;

namespace FormLook {

inline const QColor kValueText{0, 255, 255};
inline const QColor kFocus{155, 255, 255};
inline const QColor kFace{0, 0, 0};

// Text in every role a control may draw it with (window, button and edit
// text), so one call serves labels, buttons and fields alike.
void setForeground(QWidget* w, const QColor& c);
// The face in every role a control may fill with (window, button, base).
void setBackground(QWidget* w, const QColor& c);
void setColours(QWidget* w, const QColor& foreground, const QColor& background);

// A value field: cyan text, stepped by clicks, a focus rectangle, grey
// while disabled. Its face and table id are the window's.
void styleValueField(CTextSlider* field);

// A pop-up's behaviour and button look, its palette left alone: cyan
// button text, the pale cyan focus and its rectangle, one column of labels
// sized to their contents, no grouping, grey while disabled. A table's own
// column count, set after, wins.
void stylePopup(CPopup* popup);
// The same for a pop-up that draws its value's text: `text` as its
// palette's text on a black face.
void styleValuePopup(CPopup* popup, const QColor& text);

// A clickable name (a wave, a voice): cyan on a filled black face, shown
// inverted while focused, grey while disabled, clickable within `hotSpot`.
void styleNameLabel(CHotspotLabel* label, const QRect& hotSpot);

} // namespace FormLook
