#pragma once

// What the four windows of the LFO add-on share: the palettes of the
// controller-set rows, building a form from its table, the tab chain, the
// pop-up fill and the compare-mode switch by class, and the care that
// unbound buttons take no part in the parameter binding.

#include <FormTable.h>

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstddef>

class CTextSlider;
class FormBuilder;
class IMemAPI;
class QWidget;

namespace NS_LFO {

// The add-on's images are served under this resource prefix.
inline const char* const kImagePrefix = "/corliss_lfo";
QPixmap image(const char* fileName);

// The palette every controller-set part starts from, with the given
// foreground and background; `greyDisabledText` greys the disabled
// foreground.
QPalette rowPalette(const QColor& foreground, const QBrush& background, bool greyDisabledText);
// A source group's palette.
QPalette groupPalette(const QColor& background, bool greyDisabledText);
// A source button's palette: black text on its own picture.
QPalette sourceButtonPalette();

// A window of fixed size on its background picture, named `defaultName`
// when `name` is null.
void prepareWindow(QWidget* form, const char* name, const char* defaultName, QSize size, const char* background);

// The shared value field, its text from the memory API's value texts;
// on a black face when asked, else on the window's picture.
void styleValueField(CTextSlider* slider, bool onBlack);

// Numbers each source group's buttons 0 to 9 in their order.
void numberSourceButtons(QWidget* form);

// Sets a control's frame count from its row before its combined image is
// given: a control sizes itself to one frame of its image when polished.
void presetFrames(const FormTable::Item& item, QWidget* widget);

// Class by class, how the drum and plug-in controller-set windows dress
// their controls.
void applyCtrlSetRowStyle(const FormTable::Item& item, QWidget* widget);

// Fills every pull-down menu and then every pop-up of the form with its
// parameter's value texts (a pop-up named `skip` keeps its labels), then
// repaints the form; without a memory API it only repaints.
void fillPopups(QWidget* form, IMemAPI* memAPI, const char* skip = nullptr);

// Bound controls carry a named address. Binding hands the memory API to
// every control of a window, also to the buttons that stand for no
// parameter of their own: those would then be hidden as "not available"
// and a click would write their on-value to the memory API's first
// parameter. Such buttons are given back their independence here and
// shown again.
void releaseUnboundButtons(QWidget* form);

// A value field works its text out when its value changes; one whose
// parameter holds the value the field starts with would show no text.
// Every field of the form computes its text once here.
void showValueTexts(QWidget* form);

// A source button is checked exactly while its row's parameter holds its
// value. The buttons themselves only ever switch on; a value that no
// button stands for (2, 10, 11) must leave the whole row unchecked, so each
// row's parameter is watched here and the row cleared for such a value.
void followSourceRows(QWidget* form, IMemAPI* memAPI);

} // namespace NS_LFO
