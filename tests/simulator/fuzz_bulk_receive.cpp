// Fuzz entry of the bulk engine's MIDI input (and of the simulated
// instrument's): the first byte picks the transfer that is waiting, the rest
// is cut into messages after every F7, each handed over in a buffer of
// exactly its length. Errors are fine; reads past a message are not.

#include <CPrmCtrl.h>
#include <CSimInstrument.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

QString definition()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

struct Peers {
    CPrmCtrl editor{nullptr};
    CSimInstrument sim;
    bool loaded = false;
    Peers() { loaded = editor.load(definition()) == 1 && sim.load(definition()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Peers* peers = new Peers; // kept for the process: loading is slow
    if (!peers->loaded || size < 1)
        return 0;
    CBulk& bulk = peers->editor.bulk();
    const int pick = data[0] % 9;
    if (pick < 7)
        bulk.requestUserVoiceBulk(pick, -1);
    else if (pick == 7)
        bulk.requestMultiBulk(-1);
    else
        bulk.requestCurrentVoiceBulk(-1);
    std::size_t start = 1;
    for (std::size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == 0xF7) {
            const std::size_t end = i == size ? size : i + 1;
            if (end > start) {
                std::vector<unsigned char> message(data + start, data + end);
                bulk.receiveMIDI(message.data(), static_cast<int>(message.size()));
                peers->sim.receive(message.data(), static_cast<int>(message.size()));
            }
            start = end;
        }
    }
    bulk.stopBulkRequest();
    return 0;
}
