#pragma once

// The edit that the library fuzz targets make to a whole file: 3 bytes of
// offset (taken modulo the file's size), a length rule (0 keep, 1 cut at
// the offset, 2 append the bytes), then the bytes written at the offset.

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

inline QByteArray fuzzEditedFile(QByteArray file, const uint8_t* data, size_t size)
{
    if (size < 4 || file.isEmpty())
        return file;
    const int offset = ((data[0] << 16) | (data[1] << 8) | data[2]) % file.size();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), static_cast<int>(size - 4));
    switch (data[3] % 3) {
    case 1: file.truncate(offset); break;
    case 2: file.append(bytes); break;
    default: break;
    }
    if (offset < file.size())
        file.replace(offset, std::min<int>(bytes.size(), file.size() - offset), bytes.left(file.size() - offset));
    return file;
}
