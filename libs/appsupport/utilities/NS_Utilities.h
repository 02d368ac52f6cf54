#pragma once

// Free helpers used across the system: the GUI-thread test behind every
// cross-thread decision, delays, modifier state, help documents, directory
// listing, the window-count guard and the image helpers of the controls.

#include <com/com.h>
#include <corliss_export.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QWidget;

namespace NS_Utilities {

// The modifier bits the libraries test (the values of the old toolkit).
using ButtonState = int;
constexpr ButtonState NoButton = 0;
constexpr ButtonState ShiftButton = 0x100;
constexpr ButtonState ControlButton = 0x200;
constexpr ButtonState AltButton = 0x400;

// Above this many windows no further editor window is opened.
constexpr int kSystemWindowLimit = 5500;
// The child that covers a widget shown as disabled.
inline constexpr const char* kDisabledCoverName = "1976_disabled_widget_name_1965";

CORLISS_EXPORT bool mainThreadRunning();
CORLISS_EXPORT void milisecondDelay(long ms);
CORLISS_EXPORT ButtonState modifierState();
CORLISS_EXPORT bool cancelPopupWidgets();
CORLISS_EXPORT bool aborted(long hr);
// The file of the module that contains the address `module` (any address
// inside a shared object stands for it), or of the program when null.
CORLISS_EXPORT QString moduleLocation(HINSTANCE module);
CORLISS_EXPORT bool LaunchHelpSystem(const QString& path, QWidget* w);
CORLISS_EXPORT void ShowHelpDocumentation(const QString& caption, QWidget* parent, const QString& fileName,
                                          HINSTANCE module);
CORLISS_EXPORT void enumDirectory(QDir& dir, QStringList& out, bool recursive);
CORLISS_EXPORT int numberOfWidgets(QWidget* w);
CORLISS_EXPORT QWidget* checkForSystemLimit(QWidget* w, const char* caption, bool quiet);
CORLISS_EXPORT void hideShowWidgets(bool hide, QWidget* w, bool dispose);
CORLISS_EXPORT QPixmap loadPixmap(const QString& name);
CORLISS_EXPORT void drawPartialPixmap(QPainter& p, const QPoint& cell, const QPixmap& pm, const QSize& grid,
                                      const QPoint* at);
CORLISS_EXPORT QImage applyGreyTransformation(const QPixmap& pm);
CORLISS_EXPORT QImage applyFocusHilite(const QColor& colour, const QPixmap& pm);
CORLISS_EXPORT void createDisabledImage(QWidget* w, QPixmap* out);

} // namespace NS_Utilities
