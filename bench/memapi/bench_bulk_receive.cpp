// Receiving a whole bank end to end: the editor's bulk engine sends each
// request out of an in-process MIDI device through the direct transport; the
// device answers it at once with the simulated instrument's answers to that
// request (recorded once), which the transport's input (driver, ring, push
// thread) takes back to the bulk engine. Timed from the first request until the bank is
// complete, against the time the requests and the answers take on the wire
// at 31,250 baud. "times_faster" is wire time / receive time (goal: at least
// 10,000); "per_wire" its inverse.
//
// Run with few cores on a shared machine: taskset -c 0-3 build/bin/bench_bulk_receive

#include <CPrmCtrl.h>
#include <CSimInstrument.h>

#include <QByteArray>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "DeviceWire.h"
#include "WireTime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using bench::kSecondsPerByte;

QString definition()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

// The instrument's answers to each request of one bank, request by request.
std::vector<std::vector<QByteArray>> recordAnswers(int list, int requests)
{
    CSimInstrument sim;
    std::vector<std::vector<QByteArray>> out;
    if (!sim.load(definition()))
        return out;
    sim.fillVoices(17);
    sim.setOutput([&out](const QByteArray& m) { out.back().push_back(m); });
    CPrmCtrl probe(nullptr);
    if (!probe.load(definition()))
        return out;
    const BULKREQ& req = probe.bulk().requestLists()[static_cast<std::size_t>(list)];
    const BULKREQ_ENTRY& e = req.entries[0];
    for (int v = 0; v < requests; ++v) {
        out.emplace_back();
        const unsigned char m[8] = {0xF0, 0x7D, 0x20, 0x4F, e.adrs[0], e.adrs[1], static_cast<unsigned char>(v), 0xF7};
        sim.receive(m, 8);
    }
    return out;
}

struct Editor {
    CPrmCtrl ctrl{nullptr};
    bench::DeviceWire wire{QStringLiteral("Bench Bulk"), 1, true, true};
    bool loaded = false;
    // The engine's request and receive state is shared without a lock of
    // its own: as the memory API's lock does, this one keeps an answer that
    // comes at once from meeting a request half started.
    std::mutex engine;
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<long> received{0};
    std::atomic<long> awaited{-1};
    // Played by the device as the instrument would: each request that
    // reaches the device's output is answered at once with the recorded
    // answers to it, into the device's input.
    std::vector<std::vector<QByteArray>> answers;
    std::atomic<std::size_t> nextAnswer{0};
    Editor()
    {
        wire.device->setSink([this](const unsigned char*, size_t) {
            const std::size_t i = nextAnswer.fetch_add(1);
            if (i >= answers.size())
                return;
            for (const QByteArray& m : answers[i])
                wire.device->send(reinterpret_cast<const unsigned char*>(m.constData()), static_cast<size_t>(m.size()));
        });
        loaded = ctrl.load(definition());
        ctrl.setPort(&wire, 0);
        // The push thread hands every message to the bulk engine, as the
        // memory API's receive does.
        wire.setReader([this](const unsigned char* bytes, int length) {
            {
                std::lock_guard<std::mutex> lock(engine);
                ctrl.bulk().receiveMIDI(bytes, length);
            }
            // The timing thread is woken once, at the last answer.
            if (received.fetch_add(1) + 1 == awaited.load()) {
                std::lock_guard<std::mutex> lock(mutex);
                changed.notify_all();
            }
        });
    }
    ~Editor() { wire.device->setSink(nullptr); }
};

Editor& editor()
{
    static Editor e;
    return e;
}

void receiveBank(benchmark::State& state, int list)
{
    using Clock = std::chrono::steady_clock;
    Editor& ed = editor();
    if (!ed.loaded || !ed.wire.ok) {
        state.SkipWithError("the definition file does not load or the device does not open");
        return;
    }
    CBulk& bulk = ed.ctrl.bulk();
    ed.answers = recordAnswers(list, bulk.requestCount(list));
    if (ed.answers.empty()) {
        state.SkipWithError("the simulator does not load");
        return;
    }
    long answerBytes = 0;
    long answerCount = 0;
    for (const std::vector<QByteArray>& group : ed.answers) {
        for (const QByteArray& m : group)
            answerBytes += m.size();
        answerCount += static_cast<long>(group.size());
    }
    long wireBytes = 0;
    double spent = 0;
    for (auto _ : state) {
        ed.wire.device->waitIdle(5000);
        const long sentBefore = ed.wire.sentBytes.load();
        const long expected = ed.received.load() + answerCount;
        ed.awaited = expected;
        ed.nextAnswer = 0;
        const auto start = Clock::now();
        {
            std::lock_guard<std::mutex> lock(ed.engine);
            bulk.requestUserVoiceBulk(list, -1);
        }
        {
            std::unique_lock<std::mutex> lock(ed.mutex);
            if (!ed.changed.wait_for(lock, std::chrono::seconds(10), [&] { return ed.received.load() >= expected; })) {
                state.SkipWithError("answers lost on the way");
                return;
            }
        }
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        spent += s;
        std::unique_lock<std::mutex> engine(ed.engine);
        if (bulk.state() != CBulk::kIdle) {
            state.SkipWithError("the bank did not complete");
            return;
        }
        wireBytes += answerBytes + (ed.wire.sentBytes.load() - sentBefore);
    }
    const double wire = static_cast<double>(wireBytes) * kSecondsPerByte;
    state.counters["per_wire"] = wire > 0 ? spent / wire : 0;
    state.counters["times_faster"] = spent > 0 ? wire / spent : 0;
    state.counters["bank_bytes"] = static_cast<double>(answerBytes);
    state.counters["answers"] = static_cast<double>(answerCount);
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

BENCHMARK(BM_ReceiveNormalUserBank)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveDrumUserBank)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivePluginUserBank)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
