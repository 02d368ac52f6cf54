// The parameter memory's share of the knob path: a value written to the
// shipped memory map, its parameter change built and handed to a port that
// only counts, one call timed at a time, against the time the message takes
// on the wire at 31,250 baud (median and p99, see WireTime.h). The whole
// path through the memory API and the transport is bench_memapi_knob.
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
#include <vector>

namespace {

using bench::CountingPort;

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
    using Clock = std::chrono::steady_clock;
    std::vector<double> samples;
    samples.reserve(1 << 20);
    long i = 0;
    for (auto _ : state) {
        const uint8_t data = values[++i & 1];
        unsigned int linked = 0;
        const auto t0 = Clock::now();
        const bool written = m.ctrl.setParamData(0, adrs.data(), &data, &linked, 1, 1);
        const auto t1 = Clock::now();
        if (!written) {
            state.SkipWithError("no parameter at the address");
            return;
        }
        samples.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(samples.back());
    }
    bench::reportAgainstWire(state, samples, m.port.lastLength.load());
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

BENCHMARK(BM_KnobLastDrumKey)->UseManualTime()->Iterations(200000);
BENCHMARK(BM_KnobLinkedSelector)->UseManualTime()->Iterations(200000);
BENCHMARK(BM_KnobElement)->UseManualTime()->Iterations(200000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
