#pragma once

// Definition files made from the shipped one with one section or one key
// taken out, in a data folder of their own that also holds the plug-in
// boards, and a controller loaded from the shipped data folder.

#include "ParamsTestSupport.h"

#include <CPrmCtrl.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <memory>

inline QString shippedDataFolder()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/");
}

inline QByteArray shippedBytes()
{
    QFile f(shippedDefinitionFile());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The file without section [section] (key null) or without the line of key
// in that section.
inline QByteArray withoutPart(const QByteArray& file, const char* section, const char* key)
{
    const QByteArray head = QByteArray("[") + section + "]";
    const QByteArray keyHead = key ? QByteArray(key) + "=" : QByteArray();
    QList<QByteArray> lines = file.split('\n');
    QByteArray out;
    bool inSection = false;
    int dropped = 0;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.endsWith('\r') ? raw.left(raw.size() - 1) : raw;
        if (line.startsWith('['))
            inSection = line == head;
        const bool drop = inSection && (!key || line.startsWith(keyHead));
        if (drop) {
            ++dropped;
            continue;
        }
        out += raw;
        out += '\n';
    }
    out.chop(1);
    EXPECT_GT(dropped, 0) << section << (key ? key : "");
    return out;
}

// A data folder with the shipped plug-in boards; definition files written
// into it each get a name of their own (the reader caches by path).
class VariantFolder {
public:
    VariantFolder()
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("PlugIn")));
        const QDir boards(shippedDataFolder() + QStringLiteral("PlugIn"));
        for (const QString& name : boards.entryList(QDir::Files))
            QFile::copy(boards.filePath(name), m_dir.filePath(QStringLiteral("PlugIn/") + name));
    }
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("variant%1.tpm").arg(m_next++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    QTemporaryDir m_dir;
    int m_next = 0;
};

// A controller loaded from the shipped data folder, sending into a port
// that records the messages.
struct ShippedCtrl {
    std::unique_ptr<CPrmCtrl> ctrl = std::make_unique<CPrmCtrl>();
    CapturePort port;
    int loaded = 0;

    explicit ShippedCtrl(IMemAPI* owner = nullptr)
    {
        ctrl = std::make_unique<CPrmCtrl>(owner);
        ctrl->setModuleFolder(qEnvironmentVariable("CORLISS_BIN_DIR"));
        loaded = ctrl->load();
        ctrl->setPort(&port, 0);
    }
};
