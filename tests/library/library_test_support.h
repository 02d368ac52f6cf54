#pragma once

// Helpers of the library-file tests: a controller loaded from the shipped
// definition file or from a copy whose library sections are replaced, and
// voice-memory patterns to compare.

#include "MemoryMapTestSupport.h"

#include <CLibraryFile.h>
#include <CVceMem.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace libtest {

constexpr int kUserBanks = 6;
constexpr int kImageSize = 522624;

using Memory = std::vector<std::vector<uint8_t>>;

// Fills every voice of the six user banks with a repeatable 7-bit pattern.
inline void fillVoices(CVceMem& vm, uint32_t seed)
{
    uint32_t x = seed * 2654435761u + 7;
    for (int c = 0; c < kUserBanks; ++c) {
        const int voices = vm.categoryInfo(c).voiceCount;
        for (int v = 0; v < voices; ++v) {
            uint32_t size = 0;
            uint8_t* p = vm.voicePointer(c, v, &size);
            for (uint32_t i = 0; p && i < size; ++i) {
                x = x * 1664525u + 1013904223u;
                p[i] = static_cast<uint8_t>((x >> 24) & 0x7F);
            }
        }
    }
}

inline Memory snapshot(CVceMem& vm)
{
    Memory m;
    for (int c = 0; c < kUserBanks; ++c) {
        const int voices = vm.categoryInfo(c).voiceCount;
        for (int v = 0; v < voices; ++v) {
            uint32_t size = 0;
            const uint8_t* p = vm.voicePointer(c, v, &size);
            m.emplace_back(p, p + size);
        }
    }
    return m;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline bool writeAll(const QString& path, const std::vector<uint8_t>& bytes)
{
    return writeAll(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
}

// The shipped definition file with its library sections (the last ones)
// replaced by the given text, written as a new file beside a copy of the
// plug-in folder. Each call makes a new path, since parsed files are cached.
class VariantDefinitions {
public:
    VariantDefinitions()
    {
        const QString shipped = shippedDefinitionFile();
        m_text = readAll(shipped);
        m_text.truncate(m_text.indexOf("[libraryfile_Com]"));
        const QDir from(QFileInfo(shipped).absolutePath() + QStringLiteral("/PlugIn"));
        QDir(m_dir.path()).mkpath(QStringLiteral("PlugIn"));
        for (const QString& f : from.entryList(QDir::Files))
            QFile::copy(from.filePath(f), m_dir.filePath(QStringLiteral("PlugIn/") + f));
    }
    // Optionally with one text of the other sections replaced.
    QString write(const QByteArray& librarySections, const char* from = nullptr, const char* to = nullptr)
    {
        QByteArray text = m_text;
        if (from) {
            EXPECT_TRUE(text.contains(from)) << from;
            text.replace(from, to);
        }
        text += librarySections;
        text.replace("\r\n", "\n");
        text.replace("\n", "\r\n");
        const QString path = m_dir.filePath(QStringLiteral("variant%1.tpm").arg(m_next++));
        EXPECT_TRUE(writeAll(path, text));
        return path;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_text;
    int m_next = 0;
};

// The shipped library sections as text, with a replacement of one line.
inline QByteArray shippedLibrarySections()
{
    QByteArray text = readAll(shippedDefinitionFile());
    return text.mid(text.indexOf("[libraryfile_Com]"));
}

} // namespace libtest
