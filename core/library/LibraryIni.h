#pragma once

// Reading the library file descriptions of the main definition file: the
// delimiters and number form both library forms use.

#include "CIniFileJob.h"

#include <QString>

namespace LibraryIni {

inline constexpr char kDelims[] = "\t,";
inline constexpr int kTextBuffer = 1024;

// A number: the first value of the key's value list, decimal.
inline bool readNumber(CIniFileJob& ini, const char* key, int* out)
{
    char text[kTextBuffer];
    if (!ini.readString(key, text))
        return false;
    *out = ini.firstInt(text, kDelims);
    return true;
}

// The key's whole value text.
inline bool readValue(CIniFileJob& ini, const char* key, QString* out)
{
    char text[kTextBuffer];
    if (!ini.readString(key, text))
        return false;
    *out = QString::fromLatin1(text);
    return true;
}

} // namespace LibraryIni
