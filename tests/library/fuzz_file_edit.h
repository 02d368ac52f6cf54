#pragma once

// What the library fuzz targets do with a file. The edit of a whole file:
// 3 bytes of offset (taken modulo the file's size), a length rule (0 keep,
// 1 cut at the offset, 2 append the bytes), then the bytes written at the
// offset. The opening: as a library, as an import file (every bank's last
// name and first voice) and as a stream block, each chosen by a bit of ways.

#include "CLibraryFile.h"
#include "CPrmCtrl.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

inline void fuzzOpenFile(CPrmCtrl& ctrl, const QString& path, const QByteArray& file, int ways = 7)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            return;
    }
    if (ways & 1) {
        CLibraryFile lib(&ctrl, path);
        lib.openFile();
    }
    if (ways & 2) {
        CLibraryFile imp(&ctrl, path);
        if (imp.openImportFile()) {
            for (unsigned short bank = 0; bank < 8; ++bank) {
                const int voices = imp.bankVoiceCount(bank);
                QString name;
                imp.importVoiceName(&name, bank, static_cast<unsigned short>(voices > 0 ? voices - 1 : 0));
                uint32_t list = 0;
                if (imp.voiceDataPointer(static_cast<short>(bank), 0, &list) && voices > 0)
                    imp.copyVoiceToMemory(bank, 0, bank, 0, 1);
            }
        }
    }
    if (ways & 4) {
        QByteArray block;
        QDataStream w(&block, QIODevice::WriteOnly);
        w << quint32(file.size());
        w.writeRawData(file.constData(), static_cast<int>(file.size()));
        QDataStream r(block);
        CLibraryFile lib(&ctrl, QStringLiteral("loadViaStream"));
        std::vector<uint8_t> image(static_cast<size_t>(lib.fileSize()));
        if (lib.loadFromStream(r, image.data()))
            lib.applyToMemory(image.data());
    }
}
