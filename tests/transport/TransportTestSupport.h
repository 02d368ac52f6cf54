#pragma once

// Helpers shared by the transport tests.

#include <IMIDIPortAccessor.h>
#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Records every read, with its flags.
class RecordingReader : public TMIDIReaderRefConInterface {
public:
    struct Read {
        QByteArray bytes;
        bool pieces;
    };
    int read(int length, const unsigned char* bytes, bool pieces, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reads.push_back(Read{QByteArray(reinterpret_cast<const char*>(bytes), length), pieces});
        m_changed.notify_all();
        return length;
    }
    std::vector<Read> reads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reads;
    }
    QList<QByteArray> messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<QByteArray> out;
        for (const Read& r : m_reads)
            out.append(r.bytes);
        return out;
    }
    size_t count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reads.size();
    }
    bool waitForCount(size_t n, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_reads.size() >= n; });
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reads.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Read> m_reads;
};

// Collects what a virtual device's sink is handed.
class SinkRecorder {
public:
    void operator()(const unsigned char* bytes, size_t length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.append(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length)));
        m_changed.notify_all();
    }
    QList<QByteArray> messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    bool waitForCount(qsizetype n, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_messages.size() >= n; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QByteArray> m_messages;
};

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

inline const unsigned char* data(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// F0, a counting run of data bytes, F7: `total` bytes in all.
inline QByteArray sysex(int total, int seed = 0)
{
    QByteArray out(total, '\0');
    out[0] = static_cast<char>(0xF0);
    for (int i = 1; i < total - 1; ++i)
        out[i] = static_cast<char>((i + seed) & 0x7F);
    out[total - 1] = static_cast<char>(0xF7);
    return out;
}

// The largest dump message the instrument sends: a dump block of 82 data
// bytes framed as F0 7D 0n 4F, two count bytes, three address bytes, the
// data, a checksum and F7.
constexpr int kLargestDumpBytes = 4 + 2 + 3 + 82 + 1 + 1;

inline QByteArray largestDump()
{
    QByteArray m = bytes({0xF0, 0x7D, 0x00, 0x4F, 0x00, 82, 0x30, 0x00, 0x00});
    int sum = 0x00 + 82 + 0x30;
    for (int i = 0; i < 82; ++i) {
        m.append(static_cast<char>(i & 0x7F));
        sum += i & 0x7F;
    }
    m.append(static_cast<char>((128 - (sum & 0x7F)) & 0x7F));
    m.append(static_cast<char>(0xF7));
    return m;
}

// Settings of this test in a temporary folder, never the user's.
class IsolatedSettings {
public:
    IsolatedSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline const QString kOrganisation = QStringLiteral("Corliss Test");
inline const QString kApplication = QStringLiteral("CORLISS_TLM Halvar Editor");

// The 1-based device number of the port with this name (suffix included),
// or 0.
inline int deviceNumber(IMIDIPortAccessor* accessor, const QString& name, bool output)
{
    const TSystemMIDIMap table = accessor->plugs(output);
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        if (it.value().section(QLatin1Char(';'), 1) == name)
            return it.value().section(QLatin1Char(';'), 0, 0).toInt();
    return 0;
}
