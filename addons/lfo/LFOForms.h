#pragma once

// What the four windows of the LFO add-on share: the palettes of the
// controller-set rows, a fixed window on its picture, the way value fields
// and row controls are dressed, and the pop-ups' labels.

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

// Class by class, how the drum and plug-in controller-set windows dress
// their controls.
void applyCtrlSetRowStyle(const FormTable::Item& item, QWidget* widget);

// Fills every pull-down menu and then every pop-up of the form with its
// parameter's value texts (a pop-up named `skip` keeps its labels), then
// repaints the form; without a memory API it only repaints.
void fillPopups(QWidget* form, IMemAPI* memAPI, const char* skip = nullptr);

} // namespace NS_LFO
