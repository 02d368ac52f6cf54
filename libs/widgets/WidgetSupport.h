#pragma once

// Small helpers the controls of this library share; not exported.

#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;
class QWidget;
class TMemProxy;

namespace NS_WidgetSupport {

// Gives the focus to the editor window the widget lies in (its nearest
// ancestor that is an editor window); nothing when there is none.
void focusEditorWindow(QWidget* widget);

// The channel a bound control's value texts are asked for.
int valueTextChannel(const TMemProxy& proxy);

// Frame `row` of column 0 of a combined image of `rows` rows and
// `columns` columns; a null pixmap when the grid does not fit.
QPixmap cutFrame(const QPixmap& image, int columns, int rows, int row);

// The value a bound control takes in `process` for an operation: the
// parameter's value (0, and any other operation), its default (1), the
// value of a record read from the stream `data` when the memory API knows
// it (2), the value after writing it into the stream `data` (3), or the
// alternative default, else the default (4).
int valueForOperation(TMemProxy& proxy, const quint8* data, int operation);

// A damaged voice can hold a byte its parameter's range leaves out. A
// control given such a value shows no text for it, whatever its kind:
// never the text of the nearest value it can take, nor a choice it made
// before.
inline bool outsideRange(int value, int lowest, int highest)
{
    return value < lowest || value > highest;
}

// The value of a number typed for a bound control, through the memory
// API's value table; records an undo step first when the control asks for
// undo. false while the control is unbound, and for a number that is no
// number at all.
bool typedValue(TMemProxy& proxy, int tableId, double number, int* value);

// A typed number scaled by `factor`, as a value of minimum .. maximum:
// truncated toward zero, and outside the range the nearest end (the
// musician who types too much means the end, not a wrapped integer).
// false for a result that is no number.
bool typedInRange(double number, double factor, int minimum, int maximum, int* value);

// A picture of the widget's size on its background colour, painted by
// `paint`.
QPixmap paintedPicture(const QWidget* widget, const std::function<void(QPainter&)>& paint);

} // namespace NS_WidgetSupport
