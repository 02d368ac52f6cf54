// The knob path as a musician feels it: MAPI_setValue on the core made by
// its factory, through the direct transport to an in-process MIDI device,
// one call timed at a time, against the time its message takes on the wire
// at 31,250 baud (10 bits a byte, the message's real length). Writes come
// at the pace of the wire (a knob turned on sends no faster than the cable
// carries its messages; untimed); the memory task notifies meanwhile, as in
// the editor.
//
// Counters (see WireTime.h): median_per_wire (goal at most 0.001),
// p99_per_wire (goal at most 0.0033), and their inverses.
//
// Run with few cores on a shared machine: taskset -c 0-3 build/bin/bench_memapi_knob

#include <HalvarMemAPIFactory.h>
#include <IMemAPI.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "DeviceWire.h"
#include "WireTime.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The core made by its factory, its main port on the given port object.
struct Core {
    IUnknown* factory = nullptr;
    IMemAPI* api = nullptr;
    explicit Core(TMIDIProxyInOut* port)
    {
        factory = MemAPI_Factory();
        void* out = nullptr;
        if (factory && factory->QueryInterface(IID_IMemAPI, &out) == S_OK)
            api = static_cast<IMemAPI*>(out);
        if (api && port)
            api->MAPI_attachMIDIPorts(port, nullptr, 0, nullptr);
    }
    ~Core()
    {
        if (api)
            api->Release();
        if (factory)
            factory->Release();
    }
};

struct DeviceCore {
    bench::DeviceWire wire{QStringLiteral("Bench Knob"), 1, false, true};
    Core core{wire.ok ? &wire : nullptr};
};

DeviceCore& deviceCore()
{
    static DeviceCore c;
    return c;
}

// The same core with a port that only counts: the memory API's share of
// the path, without the transport and the device.
struct CountingCore {
    bench::CountingPort port;
    Core core{&port};
};

CountingCore& countingCore()
{
    static CountingCore c;
    return c;
}

// (block, param, channel) = the instrument's (high, low, middle).
void writeKnob(benchmark::State& state, bool toDevice, int block, int param, int channel, int a, int b)
{
    using Clock = std::chrono::steady_clock;
    IMemAPI* api = toDevice ? deviceCore().core.api : countingCore().core.api;
    if (!api || (toDevice && !deviceCore().wire.ok)) {
        state.SkipWithError("no memory API or no device");
        return;
    }
    std::vector<double> samples;
    samples.reserve(100000);
    long i = 0;
    int bytes = 0;
    for (auto _ : state) {
        const int value = (++i & 1) ? a : b;
        const auto t0 = Clock::now();
        const HRESULT hr = api->MAPI_setValue(block, param, channel, value, 0, 0);
        const auto t1 = Clock::now();
        if (hr != S_OK) {
            state.SkipWithError("the write was refused");
            return;
        }
        const double s = std::chrono::duration<double>(t1 - t0).count();
        samples.push_back(s);
        state.SetIterationTime(s);
        // A knob that turns on sends no faster than the cable carries its
        // messages: the next write comes one message's wire time later.
        if (toDevice)
            deviceCore().wire.device->waitIdle(1000);
        bytes = toDevice ? deviceCore().wire.lastLength.load() : countingCore().port.lastLength.load();
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(static_cast<long>(bytes * bench::kSecondsPerByte * 1e6)));
    }
    bench::reportAgainstWire(state, samples, bytes);
}

// The first address of the map: the first parameter of the first block.
void BM_KnobFirstAddress(benchmark::State& state)
{
    writeKnob(state, true, 0x40, 0x00, 0x70, 0x41, 0x42);
}

// The common volume, a knob of every voice.
void BM_KnobVolume(benchmark::State& state)
{
    writeKnob(state, true, 0x40, 0x01, 0x00, 100, 101);
}

// The last parameter of the last drum key: the last drum block of the map,
// its last range and its last parameter.
void BM_KnobLastDrumKey(benchmark::State& state)
{
    writeKnob(state, true, 0x4A, 0x07, 0x48, 0x40, 0x41);
}

// The last drum key again, its message handed to a port that only counts.
void BM_KnobLastDrumKeyMemoryAPIOnly(benchmark::State& state)
{
    writeKnob(state, false, 0x4A, 0x07, 0x48, 0x40, 0x41);
}

BENCHMARK(BM_KnobFirstAddress)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_KnobVolume)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_KnobLastDrumKey)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_KnobLastDrumKeyMemoryAPIOnly)->UseManualTime()->Iterations(3000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Port settings of the device list stay out of the user's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
