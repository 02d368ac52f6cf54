#pragma once

// What the benchmarks measure against: the time bytes take on a MIDI cable,
// a port object that only counts what it is sent, and the median and 99th
// percentile of timed samples, reported as ratios to the wire.

#include <TMIDIProxyInOut.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace bench {

// Ten bits a byte at 31,250 bits a second.
constexpr double kSecondsPerByte = 10.0 / 31250.0;

class CountingPort : public TMIDIProxyInOut {
public:
    std::atomic<long> bytes{0};
    std::atomic<long> messages{0};
    std::atomic<int> lastLength{0};
    int read(int, const unsigned char*, bool, bool) override { return 0; }
    bool outputData(int length, const unsigned char*) override
    {
        bytes += length;
        ++messages;
        lastLength = length;
        return true;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }
};

// The q-quantile (0..1) of the samples, nearest rank.
inline double quantile(std::vector<double> samples, double q)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// Median and p99 of per-call seconds against the wire time of one message:
//   median_us, p99_us, wire_us   the times themselves
//   median_per_wire, p99_per_wire   share of the wire time (goal: below
//                                   1/1000 = 0.001 and 1/300 = 0.0033)
//   wire_per_median, wire_per_p99   the same turned round (times faster)
inline void reportAgainstWire(benchmark::State& state, const std::vector<double>& seconds, int messageBytes)
{
    const double wire = messageBytes * kSecondsPerByte;
    const double median = quantile(seconds, 0.5);
    const double p99 = quantile(seconds, 0.99);
    state.counters["median_us"] = median * 1e6;
    state.counters["p99_us"] = p99 * 1e6;
    state.counters["wire_us"] = wire * 1e6;
    state.counters["message_bytes"] = messageBytes;
    state.counters["median_per_wire"] = wire > 0 ? median / wire : 0;
    state.counters["p99_per_wire"] = wire > 0 ? p99 / wire : 0;
    state.counters["wire_per_median"] = median > 0 ? wire / median : 0;
    state.counters["wire_per_p99"] = p99 > 0 ? wire / p99 : 0;
}

// A ratio of two timed works, each summed over the rounds.
inline void reportRatio(benchmark::State& state, const std::string& name, double work, double baseline)
{
    state.counters[name] = baseline > 0 ? work / baseline : 0;
}

} // namespace bench
