// Receiving a whole bank: the simulated instrument's answers to every
// request of a bank, recorded once, handed to the editor's bulk engine as
// the MIDI input would, against the time those bytes (and the requests)
// take on the wire at 31,250 baud. "per_wire" is the receive's time as a
// share of the wire time; "times_faster" its inverse (the goal is at least
// 1,000).
//
// Run: build/bin/bench_bulk_receive

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "WireTime.h"

#include <chrono>
#include <vector>

namespace {

using bench::CountingPort;
using bench::kSecondsPerByte;

QString definition()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

// Every answer of the instrument to the requests of one bank, in order.
std::vector<QByteArray> recordAnswers(int list, int requests)
{
    CSimInstrument sim;
    std::vector<QByteArray> out;
    if (!sim.load(definition()))
        return out;
    sim.fillVoices(17);
    sim.setOutput([&out](const QByteArray& m) { out.push_back(m); });
    CPrmCtrl probe(nullptr);
    if (!probe.load(definition()))
        return out;
    const BULKREQ& req = probe.bulk().requestLists()[static_cast<std::size_t>(list)];
    const BULKREQ_ENTRY& e = req.entries[0];
    for (int v = 0; v < requests; ++v) {
        const unsigned char m[8] = {0xF0, 0x7D, 0x20, 0x4F, e.adrs[0], e.adrs[1], static_cast<unsigned char>(v), 0xF7};
        sim.receive(m, 8);
    }
    return out;
}

void receiveBank(benchmark::State& state, int list)
{
    CPrmCtrl editor(nullptr);
    CountingPort port;
    if (!editor.load(definition())) {
        state.SkipWithError("the definition file does not load");
        return;
    }
    editor.setPort(&port, 0);
    CBulk& bulk = editor.bulk();
    const std::vector<QByteArray> answers = recordAnswers(list, bulk.requestCount(list));
    if (answers.empty()) {
        state.SkipWithError("the simulator does not load");
        return;
    }
    long answerBytes = 0;
    for (const QByteArray& m : answers)
        answerBytes += m.size();
    long wireBytes = 0;
    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        port.bytes = 0;
        const auto start = std::chrono::steady_clock::now();
        bulk.requestUserVoiceBulk(list, -1);
        for (const QByteArray& m : answers)
            bulk.receiveMIDI(reinterpret_cast<const unsigned char*>(m.constData()), static_cast<int>(m.size()));
        spent += std::chrono::steady_clock::now() - start;
        if (bulk.state() != CBulk::kIdle) {
            state.SkipWithError("the bank did not complete");
            return;
        }
        wireBytes += answerBytes + port.bytes;
    }
    const double wire = static_cast<double>(wireBytes) * kSecondsPerByte;
    state.counters["per_wire"] = wire > 0 ? spent.count() / wire : 0;
    state.counters["times_faster"] = spent.count() > 0 ? wire / spent.count() : 0;
    state.counters["bank_bytes"] = static_cast<double>(answerBytes);
}

void BM_ReceiveNormalUserBank(benchmark::State& state)
{
    receiveBank(state, 0);
}

void BM_ReceiveDrumUserBank(benchmark::State& state)
{
    receiveBank(state, 2);
}

void BM_ReceivePluginUserBank(benchmark::State& state)
{
    receiveBank(state, 3);
}

BENCHMARK(BM_ReceiveNormalUserBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveDrumUserBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivePluginUserBank)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
