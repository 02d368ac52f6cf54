#pragma once

// printf-style formatting of one number with a format that comes from
// outside (a form's label text): only one numeric conversion is honoured,
// every other "%" is printed as it stands, so a unit such as "%" can never
// make the formatter read an argument that was not passed.

#include <corliss_export.h>

#include <QString>

namespace NS_Widgets {

CORLISS_EXPORT QString formatChecked(const QString& format, double value);

} // namespace NS_Widgets
