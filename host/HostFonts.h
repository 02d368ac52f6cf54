#pragma once

// The faces of the host's own windows, and of every dialog and message box
// the component opens in it, named here rather than left to the desktop's
// theme or to whatever fontconfig finds first for "sans-serif": a machine
// with other fonts installed must draw the same windows.

#include <QFont>

namespace HostFonts {

// The family the install step provides (fonts-liberation2).
inline constexpr const char* kFamily = "Liberation Sans";
inline constexpr int kPointSize = 9;

QFont uiFont();

// Makes uiFont() the application's font, also for the widget classes that
// a platform theme may give fonts of their own (menus, title bars, message
// boxes, ...). Call it once the application object exists, before windows
// are made.
void apply();

} // namespace HostFonts
