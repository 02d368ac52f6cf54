/*
 * Provides IStream over a byte array in memory and over a file. StreamBase holds what both share:
 * interface lookup, the reference count and the arithmetic of Seek; the derived classes do the
 * reading and writing. The creating functions return a stream with one reference, owned by the
 * caller, and the last Release deletes it. The memory stream tracks its own position, while the
 * file stream relies on that of its QFile.
 */
#include "stream.h"

#include <QFile>

#include <atomic>
#include <limits>

namespace {

// Derived is the concrete stream class, so that Release can delete the object as its full type.
// The count is atomic, but the stream's data and position have no lock.
template <class Derived>
class StreamBase : public IStream {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG n = --m_refs;
        if (n == 0)
            delete static_cast<Derived*>(this);
        return n;
    }

protected:
    virtual ~StreamBase() = default;

    // New position for a seek, or -1 when it would fall before the start.
    static int64_t target(int64_t move, DWORD origin, int64_t pos, int64_t size)
    {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = pos; break;
        case STREAM_SEEK_END: base = size; break;
        // An unknown origin fails in the same way as a position before the start.
        default: return -1;
        }
        // With size 100, moving -10 from the end gives 90; moving -8 from position 5 gives -3,
        // reported as -1. There is no upper limit here, so a position past the end is valid.
        const int64_t t = base + move;
        return t < 0 ? -1 : t;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

class MemoryStream final : public StreamBase<MemoryStream> {
public:
    explicit MemoryStream(const QByteArray& b) : m_bytes(b) {}

    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override
    {
        if (!buffer && bytes)
            return E_POINTER;
        // The position can lie past the end after a Seek or a shrinking SetSize; nothing is left
        // to read then. With 10 bytes and position 8, a request for 5 copies 2 and returns
        // S_FALSE.
        const int64_t left = std::max<int64_t>(0, m_bytes.size() - m_pos);
        const ULONG n = static_cast<ULONG>(std::min<int64_t>(left, bytes));
        if (n)
            std::memcpy(buffer, m_bytes.constData() + m_pos, n);
        m_pos += n;
        if (read)
            *read = n;
        return n == bytes ? S_OK : S_FALSE;
    }
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        if (!buffer && bytes)
            return E_POINTER;
        const int64_t end = m_pos + bytes;
        // The size is limited to what an int can hold. A refused write changes neither the bytes
        // nor the position.
        if (end > std::numeric_limits<int>::max())
            return STG_E_MEDIUMFULL;
        // Writing past the end fills the gap with zeros: with 4 bytes and position 6, writing 3
        // gives 9 bytes, of which 4 and 5 are zero.
        if (end > m_bytes.size())
            m_bytes.resize(end, '\0');
        if (bytes)
            std::memcpy(m_bytes.data() + m_pos, buffer, bytes);
        m_pos = end;
        if (written)
            *written = bytes;
        return S_OK;
    }
    HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override
    {
        const int64_t t = target(move, origin, m_pos, m_bytes.size());
        if (t < 0)
            return STG_E_INVALIDFUNCTION;
        m_pos = t;
        if (newPosition)
            *newPosition = static_cast<uint64_t>(t);
        return S_OK;
    }
    HRESULT SetSize(uint64_t size) override
    {
        if (size > uint64_t(std::numeric_limits<int>::max()))
            return STG_E_MEDIUMFULL;
        // The position stays where it was, even when the stream becomes shorter than that.
        m_bytes.resize(static_cast<qsizetype>(size), '\0');
        return S_OK;
    }
    HRESULT Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return E_POINTER;
        stat->cbSize = static_cast<uint64_t>(m_bytes.size());
        return S_OK;
    }

    // Public so that MemoryStreamBytes can read it.
    QByteArray m_bytes;

private:
    int64_t m_pos = 0;
};

class FileStream final : public StreamBase<FileStream> {
public:
    explicit FileStream(const QString& path) : m_file(path) {}
    bool open(FileStreamMode mode)
    {
        switch (mode) {
        case FileStreamMode::Read: return m_file.open(QIODevice::ReadOnly);
        // Keeps the existing contents, whereas Create empties the file.
        case FileStreamMode::ReadWrite: return m_file.open(QIODevice::ReadWrite);
        case FileStreamMode::Create: return m_file.open(QIODevice::ReadWrite | QIODevice::Truncate);
        }
        return false;
    }

    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override
    {
        if (!buffer && bytes)
            return E_POINTER;
        const qint64 n = m_file.read(static_cast<char*>(buffer), bytes);
        if (n < 0)
            return STG_E_READFAULT;
        if (read)
            *read = static_cast<ULONG>(n);
        // Reaching the end early is a success with S_FALSE, and the count tells how much arrived.
        return ULONG(n) == bytes ? S_OK : S_FALSE;
    }
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        if (!buffer && bytes)
            return E_POINTER;
        const qint64 n = m_file.write(static_cast<const char*>(buffer), bytes);
        // The count is stored before the result is judged, so a caller also learns how much of a
        // failed write was taken.
        if (written)
            *written = n < 0 ? 0 : static_cast<ULONG>(n);
        return ULONG(n) == bytes ? S_OK : STG_E_WRITEFAULT;
    }
    HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override
    {
        const int64_t t = target(move, origin, m_file.pos(), m_file.size());
        if (t < 0 || !m_file.seek(t))
            return STG_E_INVALIDFUNCTION;
        if (newPosition)
            *newPosition = static_cast<uint64_t>(t);
        return S_OK;
    }
    HRESULT SetSize(uint64_t size) override
    {
        return m_file.resize(static_cast<qint64>(size)) ? S_OK : STG_E_MEDIUMFULL;
    }
    HRESULT Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return E_POINTER;
        // Pushes buffered writes out first, so that the reported size includes them.
        m_file.flush();
        stat->cbSize = static_cast<uint64_t>(m_file.size());
        return S_OK;
    }

private:
    QFile m_file;
};

} // namespace

IStream* CreateMemoryStream(const QByteArray& initial)
{
    return new MemoryStream(initial);
}

QByteArray MemoryStreamBytes(IStream* stream)
{
    // Null or any other kind of stream gives an empty array. The result is a value of its own,
    // which later writes to the stream do not change.
    auto* m = dynamic_cast<MemoryStream*>(stream);
    return m ? m->m_bytes : QByteArray();
}

IStream* CreateFileStream(const QString& path, FileStreamMode mode)
{
    auto* s = new FileStream(path);
    if (!s->open(mode)) {
        // Drops the only reference, which deletes the stream; the caller just sees null.
        s->Release();
        return nullptr;
    }
    return s;
}
