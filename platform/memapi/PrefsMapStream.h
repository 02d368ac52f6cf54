#pragma once

// The preference map of the session payload, read from outside bytes
// (a host's project file). Preferences are plain values only: numbers,
// truth values and texts. Anything else (lists, maps, pictures, types of
// other libraries) is refused before it is read, so that a crafted
// project can neither nest values nor make a widget type out of a stream
// read without a GUI.

#include <corliss_export.h>

#include <QMap>
#include <QVariant>

class QDataStream;

namespace PrefsMapStream {

// At most this many preferences and this many characters in one text.
constexpr quint32 kMaxEntries = 4096;
constexpr quint32 kMaxTextChars = 65536;

// Reads a map as `stream << QMap<int, QVariant>` writes it. false, with
// out untouched and the stream's status set to ReadCorruptData, when a
// value is not plain or a bound is passed.
CORLISS_EXPORT bool readMap(QDataStream& stream, QMap<int, QVariant>* out);

// Reads one value; false as above.
CORLISS_EXPORT bool readPlainValue(QDataStream& stream, QVariant* out);

} // namespace PrefsMapStream
