// The knob path of the parameter memory: a value written to the shipped
// memory map, its parameter change built and handed to the port, against
// the time the message takes on the wire at 31,250 baud. "per_wire" is the
// write's time as a share of the wire time (below 1: the editor keeps up
// with the cable).
//
// Run: build/bin/bench_params_knob

#include <CPrmCtrl.h>
#include <TMIDIProxyInOut.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "WireTime.h"

#include <array>
#include <chrono>
#include <memory>

namespace {

using bench::CountingPort;
using bench::kSecondsPerByte;

struct Model {
    CPrmCtrl ctrl;
    CountingPort port;
    bool loaded = false;
    Model()
    {
        loaded = ctrl.load(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm"));
        ctrl.setPort(&port, 0);
    }
};

Model& model()
{
    static Model m;
    return m;
}

void writeKnob(benchmark::State& state, std::array<uint8_t, 3> adrs, std::array<uint8_t, 2> values)
{
    Model& m = model();
    if (!m.loaded) {
        state.SkipWithError("the definition file does not load");
        return;
    }
    long i = 0;
    m.port.bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const uint8_t data = values[++i & 1];
        unsigned int linked = 0;
        benchmark::DoNotOptimize(m.ctrl.setParamData(0, adrs.data(), &data, &linked, 1, 1));
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double wire = static_cast<double>(m.port.bytes) * kSecondsPerByte;
    state.counters["per_wire"] = wire > 0 ? spent.count() / wire : 0;
}

// The last voice block of the list: the longest search.
void BM_KnobLastDrumKey(benchmark::State& state)
{
    writeKnob(state, {0x4A, 0x48, 0x07}, {0x40, 0x41});
}

// A selector: its link redefines five parameters on every write.
void BM_KnobLinkedSelector(benchmark::State& state)
{
    writeKnob(state, {0x4A, 0x48, 0x00}, {0x00, 0x01});
}

// An element parameter near the front of the list.
void BM_KnobElement(benchmark::State& state)
{
    writeKnob(state, {0x41, 0x00, 0x08}, {0x40, 0x41});
}

BENCHMARK(BM_KnobLastDrumKey);
BENCHMARK(BM_KnobLinkedSelector);
BENCHMARK(BM_KnobElement);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
