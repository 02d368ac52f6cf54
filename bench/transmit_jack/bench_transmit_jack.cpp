// How long a whole "All" transmit of the user banks takes at interval 0 over
// real JACK MIDI ports of a private server (cycles of 256 frames at 48 kHz,
// synchronous), from the bulk engine's first message to the last byte at a
// receiving client of our own; on a quiet machine and with a busy thread on
// every core. Reported as a ratio to the time the same bytes take on a DIN
// MIDI wire: 0.01 means the transmit takes 1 % of the wire time.

#include "JackServer.h"
#include "TransportTestSupport.h"

#include <CPrmCtrl.h>
#include <CVceMem.h>
#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kWireSecondsPerByte = 10.0 / 31250.0;
constexpr int kAllBanks = 6; // the bulk-out list's "All"
const char* const kReceiver = "corliss-bench-count";

class TransportPort : public TMIDIProxyInOut {
public:
    bool outputData(int length, const unsigned char* bytes) override
    {
        return transport && transport->outputData(length, bytes);
    }
    int read(int length, const unsigned char*, bool, bool) override { return length; }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }
    TWinMIDI* transport = nullptr;
};

// The server, the receiver and the editor's controller on a JACK output,
// made once for the program.
struct Rig {
    JackServer server;
    JackCounter counter;
    IsolatedSettings settings;
    CPrmCtrl editor{nullptr};
    IMIDIPortAccessor* accessor = nullptr;
    TransportPort port;
    std::string failure;

    bool start()
    {
        if (!server.start(&failure, 256, true))
            return false;
        winmmSetBackend(MidiBackend::Jack);
        const char* bin = qEnvironmentVariableIsEmpty("CORLISS_BIN_DIR") ? CORLISS_BENCH_BIN_DIR : nullptr;
        const QString folder = bin ? QString::fromUtf8(bin) : qEnvironmentVariable("CORLISS_BIN_DIR");
        if (editor.load(folder + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm")) != 1)
            return fail("the definition file does not load");
        if (!counter.open(kReceiver, 8u << 20))
            return fail("the receiving client does not open");
        accessor = MIDIPortAccessor(kOrganisation, kApplication);
        const int out = deviceNumber(accessor, QStringLiteral("corliss-bench-count:in<[Out]>"), true);
        port.transport = static_cast<TWinMIDI*>(MIDITransportInstance(accessor));
        if (out <= 0 || !port.transport->openOutput(out))
            return fail("the JACK output does not open");
        editor.setPort(&port, 0);
        CVceMem& mem = editor.vceMem();
        for (int c = 0; c < mem.categoryCount(); ++c)
            for (int v = 0; v < static_cast<int>(mem.category(c)->voices.size()); ++v) {
                uint32_t size = 0;
                uint8_t* p = mem.voicePointer(c, v, &size);
                for (uint32_t i = 0; p && i < size; ++i)
                    p[i] = static_cast<uint8_t>((i * (c + v + 1) + 1) & 0x7F);
            }
        return true;
    }
    bool fail(const char* why)
    {
        failure = why;
        return false;
    }
    ~Rig()
    {
        editor.setPort(nullptr, 0);
        if (port.transport) {
            port.transport->closeOutput();
            port.transport->Release();
        }
        if (accessor)
            accessor->Release();
        counter.close();
        winmmShutdown();
        server.stop();
    }
};

Rig& rig()
{
    static Rig r;
    static const bool started = r.start();
    (void)started;
    return r;
}

void all_transmit(benchmark::State& state)
{
    Rig& r = rig();
    if (!r.failure.empty()) {
        state.SkipWithError(r.failure.c_str());
        return;
    }
    std::unique_ptr<BusyMachine> busy;
    if (state.range(0) != 0)
        busy = std::make_unique<BusyMachine>(std::chrono::seconds(120));
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        r.counter.clear();
        const auto start = std::chrono::steady_clock::now();
        r.editor.bulk().sendUserVoiceBulk(kAllBanks);
        bytes = 0;
        for (const CBulk::MidiMessage& m : r.editor.bulk().queuedMessages())
            bytes += m.length;
        while (r.editor.bulk().sendQueuedMessages()) {
        }
        if (!r.counter.waitFor(bytes, std::chrono::seconds(30)) || r.editor.bulk().sendProgress() != 100) {
            state.SkipWithError("the transmit did not arrive whole");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    busy.reset();
    state.counters["bytes"] = double(bytes);
    if (state.iterations() > 0 && bytes > 0)
        state.counters["wire_ratio"] = seconds / double(state.iterations()) / (double(bytes) * kWireSecondsPerByte);
}

} // namespace

BENCHMARK(all_transmit)->ArgName("busy")->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
