// Fuzz entry of the session stream reader. A saved session is far larger
// than a useful seed, so the input describes a damage to a real one: four
// bytes place the cut (modulo the stream's length + 1), four more the
// offset of a patch, the rest are the patch's bytes. Any such stream loads
// or is refused, without harm; raw inputs are tried as whole streams too.

#include <CSynthMemory.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <cstring>

namespace {

uint32_t word(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSynthMemory* memory = new CSynthMemory(nullptr);
    static const QByteArray session = [] {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        memory->loadToEditBuffer(0, 0);
        memory->saveViaStream(s);
        return out;
    }();
    if (!memory->isReady())
        return 0;
    {
        const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<int>(size));
        QDataStream s(raw);
        memory->loadViaStream(s);
    }
    if (size < 8)
        return 0;
    QByteArray damaged = session;
    const uint32_t at = word(data + 4) % static_cast<uint32_t>(damaged.size());
    const size_t n = std::min<size_t>(size - 8, static_cast<size_t>(damaged.size() - at));
    std::memcpy(damaged.data() + at, data + 8, n);
    damaged.truncate(static_cast<int>(word(data) % static_cast<uint32_t>(damaged.size() + 1)));
    QDataStream s(damaged);
    memory->loadViaStream(s);
    return 0;
}
