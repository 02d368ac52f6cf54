// MIDI input as a driver may hand it over: a run of pieces, each a flag byte
// (bit 7: the pieces flag; bits 0-6: the length) and that many bytes. The
// receiver must never crash, and what it delivers must be a channel message
// or one whole system-exclusive message.

#include "ReceiverOnly.h"

#include <cstdint>
#include <cstdlib>

namespace {

class Checker : public TMIDIReaderRefConInterface {
public:
    int read(int length, const unsigned char* bytes, bool, bool) override
    {
        if (length <= 0 || !bytes)
            std::abort();
        const bool channel = bytes[0] >= 0x80 && bytes[0] <= 0xEF;
        if (!channel && bytes[length - 1] != 0xF7)
            std::abort(); // an unfinished message delivered
        return length;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReceiverOnly receiver;
    Checker checker;
    receiver.registerMIDIobserver(&checker);
    size_t at = 0;
    while (at < size) {
        const bool pieces = data[at] & 0x80;
        const size_t n = std::min<size_t>(data[at] & 0x7F, size - at - 1);
        ++at;
        receiver.read(int(n), n ? data + at : nullptr, pieces, false);
        at += n;
    }
    return 0;
}
