#pragma once

// Helpers of the parameter-model tests: definition files written to a
// temporary folder (each under a path of its own, since parsed files are
// cached for the life of the process), the shipped definition file, and a
// port object that records what is sent.

#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

class TempFiles {
public:
    // Writes the bytes to a new file and answers its path.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("def%1.tpm").arg(m_next++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString unusedPath() { return m_dir.filePath(QStringLiteral("missing%1.tpm").arg(m_next++)); }

private:
    QTemporaryDir m_dir;
    int m_next = 0;
};

// Joins lines with CRLF, as the definition files are written.
inline QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

inline QString shippedDefinitionFile()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

using Bytes = std::vector<unsigned char>;

class CapturePort : public TMIDIProxyInOut {
public:
    std::vector<Bytes> sent;

    int read(int, const unsigned char*, bool, bool) override { return 0; }
    bool outputData(int length, const unsigned char* bytes) override
    {
        sent.emplace_back(bytes, bytes + length);
        return true;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }
};
