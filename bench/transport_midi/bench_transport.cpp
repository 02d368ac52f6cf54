// The direct transport's own cost on virtual devices, as a ratio to the time
// the same bytes take on a DIN MIDI wire (31,250 baud, 10 bits a byte):
// a ratio of 0.01 means the transport adds 1 % of the wire time.
//
//   short_roundtrip   a 3-byte message out through the transport, back in
//                     through the device's loopback, to an observer
//   sysex_roundtrip   the same for a system-exclusive message of N bytes
//                     (the output buffer holds at most 4096)
//   sysex_input       a system-exclusive message of N bytes played by the
//                     device, reassembled from 4096-byte input buffers

#include <MidiBackend.h>
#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>
#include <VirtualMidiDevice.h>

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr double kWireSecondsPerByte = 10.0 / 31250.0;

class CountingReader : public TMIDIReaderRefConInterface {
public:
    int read(int length, const unsigned char*, bool, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_bytes += length;
        m_changed.notify_all();
        return length;
    }
    uint64_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    bool waitBeyond(uint64_t seen)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_count > seen; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_count = 0;
    uint64_t m_bytes = 0;
};

// One looped-back virtual device with a transport open on both sides.
struct Wire {
    Wire()
    {
        winmmSetBackend(MidiBackend::None);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        device = std::make_unique<VirtualMidiDevice>("Bench Loop");
        accessor = MIDIPortAccessor("Corliss Bench", "CORLISS_TLM Halvar Editor");
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(accessor));
        transport->registerMIDIobserver(&reader);
        ok = transport->openInput(1) && transport->openOutput(1);
    }
    ~Wire()
    {
        transport->Release();
        accessor->Release();
    }
    QTemporaryDir settingsDir;
    std::unique_ptr<VirtualMidiDevice> device;
    IMIDIPortAccessor* accessor = nullptr;
    TWinMIDI* transport = nullptr;
    CountingReader reader;
    bool ok = false;
};

Wire& wire()
{
    static Wire w;
    return w;
}

QByteArray sysex(int total)
{
    QByteArray m(total, '\x11');
    m[0] = char(0xF0);
    m[total - 1] = char(0xF7);
    return m;
}

template <typename Send>
void run(benchmark::State& state, int bytesPerMessage, Send send)
{
    Wire& w = wire();
    if (!w.ok) {
        state.SkipWithError("virtual device does not open");
        return;
    }
    w.device->setLoopback(true);
    double seconds = 0;
    for (auto _ : state) {
        const uint64_t seen = w.reader.count();
        const auto start = std::chrono::steady_clock::now();
        if (!send(w) || !w.reader.waitBeyond(seen)) {
            state.SkipWithError("message lost");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double wire = double(state.iterations()) * bytesPerMessage * kWireSecondsPerByte;
    state.counters["wire_ratio"] = wire > 0 ? seconds / wire : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytesPerMessage);
}

void short_roundtrip(benchmark::State& state)
{
    const unsigned char note[3] = {0x90, 0x3C, 0x64};
    run(state, 3, [&](Wire& w) { return w.transport->outputData(3, note); });
}

void sysex_roundtrip(benchmark::State& state)
{
    const QByteArray m = sysex(int(state.range(0)));
    run(state, int(m.size()), [&](Wire& w) {
        return w.transport->outputData(int(m.size()), reinterpret_cast<const unsigned char*>(m.constData()));
    });
}

void sysex_input(benchmark::State& state)
{
    const QByteArray m = sysex(int(state.range(0)));
    run(state, int(m.size()), [&](Wire& w) {
        return w.device->send(reinterpret_cast<const unsigned char*>(m.constData()), size_t(m.size()));
    });
}

} // namespace

BENCHMARK(short_roundtrip)->UseRealTime();
BENCHMARK(sysex_roundtrip)->Arg(93)->Arg(1024)->Arg(4096)->UseRealTime();
BENCHMARK(sysex_input)->Arg(1024)->Arg(20 * 1024)->UseRealTime();

BENCHMARK_MAIN();
