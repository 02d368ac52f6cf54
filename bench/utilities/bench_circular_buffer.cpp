#include "CircularBuffer.h"

#include <benchmark/benchmark.h>

#include <vector>

// Cost of passing one record through the ring on one thread.
static void BM_RingRecord(benchmark::State& state)
{
    const long n = state.range(0);
    CircularBuffer ring(4096);
    std::vector<unsigned char> in(static_cast<size_t>(n), 0x5A), out(static_cast<size_t>(n));
    for (auto _ : state) {
        ring.write(in.data(), n);
        benchmark::DoNotOptimize(ring.read(out.data(), n));
    }
    state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_RingRecord)->Arg(3)->Arg(64)->Arg(1024);

BENCHMARK_MAIN();
