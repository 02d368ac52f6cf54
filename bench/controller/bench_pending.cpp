// The pending set's take against one plain pass over a map of as many keys:
// the map holds every address ever pending, and a take may pass over all of
// them once (the key that is pending stands just before the cursor, so the
// take wraps through every idle key). Reported as "take/pass", the time of
// one worst-case take over the time of one pass; about 1 meets the bound.
//
// Run: build/bin/bench_pending

#include <CPrmCtrl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {

PENDING_ADRS adrsOf(int i)
{
    return {static_cast<uint32_t>(0x40 + (i >> 12)), static_cast<uint32_t>(i & 0xFF),
            static_cast<uint32_t>((i >> 8) & 0xF)};
}

double secondsOfPass(int keys)
{
    std::map<uint32_t, uint8_t> map;
    for (int i = 0; i < keys; ++i)
        map[static_cast<uint32_t>(i)] = 0;
    constexpr int kRounds = 200;
    unsigned sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (const auto& [key, flag] : map)
            sum += flag;
        benchmark::DoNotOptimize(sum);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_WorstCaseTake(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    CPrmCtrl ctrl;
    for (int i = 0; i < keys; ++i)
        ctrl.addPending(adrsOf(i));
    uint32_t h, m, l;
    while (ctrl.takePending(&h, &m, &l)) {
    }
    double takeSeconds = 0;
    for (auto _ : state) {
        // The cursor stands behind the first key, which is pending again.
        state.PauseTiming();
        ctrl.addPending(adrsOf(0));
        ctrl.takePending(&h, &m, &l);
        ctrl.addPending(adrsOf(0));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ctrl.takePending(&h, &m, &l));
        takeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double pass = secondsOfPass(keys);
    if (state.iterations() > 0 && pass > 0)
        state.counters["take/pass"] = takeSeconds / static_cast<double>(state.iterations()) / pass;
}
BENCHMARK(BM_WorstCaseTake)->Arg(1024)->Arg(16384)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
