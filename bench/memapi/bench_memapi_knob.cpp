// The knob path through the memory API: MAPI_setValue on the core made by
// its factory, until the parameter change is handed to the port, against
// the time the message takes on the wire at 31,250 baud. "per_wire" is the
// write's time as a share of the wire time; the goal is below 0.01. The
// memory task runs meanwhile, as it does in the editor.
//
// Run: build/bin/bench_memapi_knob

#include <HalvarMemAPIFactory.h>
#include <IMemAPI.h>
#include <TMIDIProxyInOut.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "WireTime.h"

#include <atomic>
#include <chrono>

namespace {

using bench::CountingPort;
using bench::kSecondsPerByte;

struct Core {
    IUnknown* factory = nullptr;
    IMemAPI* api = nullptr;
    CountingPort port;
    Core()
    {
        factory = MemAPI_Factory();
        void* out = nullptr;
        if (factory && factory->QueryInterface(IID_IMemAPI, &out) == S_OK)
            api = static_cast<IMemAPI*>(out);
        if (api)
            api->MAPI_attachMIDIPorts(&port, nullptr, 0, nullptr);
    }
    ~Core()
    {
        if (api)
            api->Release();
        if (factory)
            factory->Release();
    }
};

Core& core()
{
    static Core c;
    return c;
}

// (block, param, channel) = the instrument's (high, low, middle).
void writeKnob(benchmark::State& state, int block, int param, int channel, int a, int b)
{
    Core& c = core();
    if (!c.api) {
        state.SkipWithError("no memory API");
        return;
    }
    long i = 0;
    c.port.bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.api->MAPI_setValue(block, param, channel, (++i & 1) ? a : b, 0, 0));
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double wire = static_cast<double>(c.port.bytes.load()) * kSecondsPerByte;
    state.counters["per_wire"] = wire > 0 ? spent.count() / wire : 0;
}

// The common volume: a plain parameter of the first voice block.
void BM_MemAPIKnobVolume(benchmark::State& state)
{
    writeKnob(state, 0x40, 0x01, 0x00, 100, 101);
}

// An element level of the second element.
void BM_MemAPIKnobElementLevel(benchmark::State& state)
{
    writeKnob(state, 0x41, 0x20, 0x01, 90, 91);
}

BENCHMARK(BM_MemAPIKnobVolume);
BENCHMARK(BM_MemAPIKnobElementLevel);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
