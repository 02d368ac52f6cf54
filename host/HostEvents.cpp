/*
 * Converts between raw MIDI bytes and MPEvent records. Both directions share kDataBytes and one
 * numbering, k = 0 to 6 for status 8x to Ex, so a change to one must be matched in the other.
 */
#include "HostEvents.h"

#include <cstring>

namespace HostEvents {

namespace {
// Data bytes after the status, by the kind's position (note off .. pitch bend).
const int kDataBytes[7] = {2, 2, 2, 2, 1, 1, 2};
} // namespace

bool messageToEvent(const QByteArray& message, uint64_t port, uint64_t sequence, MPEvent* event)
{
    if (!event || message.isEmpty())
        return false;
    std::memset(event, 0, sizeof *event);
    event->port = port;
    event->sequence = sequence;
    event->one = 1;
    const auto status = static_cast<uint8_t>(message[0]);
    if (status == 0xF0) {
        const qsizetype n = message.size() - 1;
        // At least one byte is requested, so a null result means failure even when F0 stands
        // alone.
        auto* data = static_cast<uint8_t*>(CoTaskMemAlloc(n > 0 ? size_t(n) : 1));
        if (!data)
            return false;
        if (n > 0)
            std::memcpy(data, message.constData() + 1, size_t(n));
        event->kind = MPEvent::SystemExclusive;
        event->length = static_cast<uint32_t>(n);
        event->data = data;
        return true;
    }
    if (status < 0x80 || status > 0xEF)
        return false;
    // Status 0x93 gives k = 1, kind 0x40 and channel 3; eventToMessage rebuilds it as 0x80 + 16 +
    // 3.
    const int k = (status >> 4) - 8;
    event->kind = 0x20u << k;
    event->channel = status & 0x0F;
    // Data bytes missing from a short message stay zero from the memset; surplus ones are dropped.
    for (int i = 0; i < kDataBytes[k] && i + 1 < message.size(); ++i)
        event->bytes[i] = static_cast<uint8_t>(message[i + 1]);
    return true;
}

QByteArray eventToMessage(const MPEvent& event)
{
    if (event.kind == MPEvent::SystemExclusive) {
        QByteArray out(1, char(0xF0));
        if (event.data && event.length)
            out.append(reinterpret_cast<const char*>(event.data), qsizetype(event.length));
        return out;
    }
    for (int k = 0; k < 7; ++k) {
        // The kind must match exactly: a record with several kind bits set yields an empty
        // message.
        if (event.kind == (0x20u << k)) {
            QByteArray out(1, char(0x80 + 16 * k + (event.channel & 0x0F)));
            out.append(reinterpret_cast<const char*>(event.bytes), kDataBytes[k]);
            return out;
        }
    }
    return QByteArray();
}

} // namespace HostEvents
