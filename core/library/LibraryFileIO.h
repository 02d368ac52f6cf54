#pragma once

// File access shared by the flat and the container library file.

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace LibraryFileIO {

// Written beside the old file and put in its place only when every byte is
// down: a failed save leaves the old file, a longer old file leaves no tail.
// Where the folder takes no new file but the file itself may be written,
// the file is written in place.
inline bool writeWhole(const char* data, const QString& path, uint32_t length)
{
    if (!data)
        return false;
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data, length) != static_cast<qint64>(length)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Up to length bytes from the start of the file: how many, -1 when it
// cannot be read.
inline qint64 readStartCount(const QString& path, char* out, uint32_t length)
{
    if (!out)
        return -1;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.read(out, length);
}

inline bool readStart(const QString& path, char* out, uint32_t length)
{
    return readStartCount(path, out, length) >= 0;
}

// The whole file, or -1 when it cannot be read or is larger than limit.
inline qint64 readWhole(const QString& path, std::vector<uint8_t>* out, qint64 limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = f.size();
    if (size < 0 || size > limit)
        return -1;
    out->assign(static_cast<size_t>(size), 0);
    if (size > 0 && f.read(reinterpret_cast<char*>(out->data()), size) != size)
        return -1;
    return size;
}

} // namespace LibraryFileIO
