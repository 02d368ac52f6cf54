#include "HostFonts.h"

#include <QApplication>

namespace HostFonts {

QFont uiFont()
{
    // No style hint: the forms' widgets inherit it, and with one a family
    // that is only a name for another (Helvetica) would be matched through
    // the generic family instead of its metric twin.
    return QFont(QString::fromLatin1(kFamily), kPointSize);
}

void apply()
{
    const QFont f = uiFont();
    // The class names under which the toolkit keeps a theme's fonts.
    static const char* const themed[] = {
        "QMenu", "QMenuBar", "QMenuItem", "QMessageBox", "QLabel", "QTipLabel", "QStatusBar",
        "QMdiSubWindowTitleBar", "QDockWidgetTitle", "QPushButton", "QCheckBox", "QRadioButton",
        "QToolButton", "QAbstractItemView", "QListView", "QHeaderView", "QListBox", "QComboMenuItem",
        "QComboLineEdit", "QSmallFont", "QMiniFont",
    };
    QApplication::setFont(f);
    // Only where the theme put a font of its own: an entry of the class
    // table would otherwise change how such a widget inherits its parent's.
    for (const char* name : themed) {
        if (QApplication::font(name) != f)
            QApplication::setFont(f, name);
    }
}

} // namespace HostFonts
