#pragma once

// Small helpers the controls of this library share.

#include <corliss_export.h>

#include <QPixmap>
#include <QString>

class QWidget;
class TMemProxy;

namespace NS_WidgetSupport {

// Gives the focus to the editor window the widget lies in (its nearest
// ancestor that is an editor window); nothing when there is none.
CORLISS_EXPORT void focusEditorWindow(QWidget* widget);

// The channel a bound control's value texts are asked for.
CORLISS_EXPORT int valueTextChannel(const TMemProxy& proxy);

// Frame `row` of column 0 of a combined image of `rows` rows and
// `columns` columns; a null pixmap when the grid does not fit.
CORLISS_EXPORT QPixmap cutFrame(const QPixmap& image, int columns, int rows, int row);

} // namespace NS_WidgetSupport
