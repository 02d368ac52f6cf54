// A whole "All" transmit of the user banks at interval 0 over real JACK MIDI
// ports of a private server, on a machine that the test makes busy: a
// receiving client that keeps up with every cycle must get every byte the
// bulk engine prepared, in order. Skips when jackd is missing.

#include "JackTestSupport.h"
#include <CPrmCtrl.h>
#include <TWinMIDI.h>

#include "SimPortSupport.h"

#include <gtest/gtest.h>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const char* const kCounter = "corliss-count";
constexpr int kAllBanks = 6; // the bulk-out list's "All"

// A client that only copies what reaches its input into room made before
// the transfer: nothing in its cycle waits or allocates, so it misses none.
class JackCounter {
public:
    bool open(size_t room)
    {
        m_bytes.assign(room, 0);
        return m_jack.open(kCounter, &JackCounter::process, this);
    }
    void close() { m_jack.close(); }
    size_t size() const { return m_size.load(std::memory_order_acquire); }
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), qsizetype(size())); }
    bool overflowed() const { return m_overflow.load(); }

private:
    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackCounter*>(arg);
        jack_midi_clear_buffer(jack_port_get_buffer(self->m_jack.out(), frames));
        void* in = jack_port_get_buffer(self->m_jack.in(), frames);
        size_t at = self->m_size.load(std::memory_order_relaxed);
        const uint32_t n = jack_midi_get_event_count(in);
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, in, i) != 0)
                continue;
            if (at + e.size > self->m_bytes.size()) {
                self->m_overflow = true;
                break;
            }
            std::memcpy(self->m_bytes.data() + at, e.buffer, e.size);
            at += e.size;
        }
        self->m_size.store(at, std::memory_order_release);
        return 0;
    }

    JackTestClient m_jack;
    std::vector<uint8_t> m_bytes;
    std::atomic<size_t> m_size{0};
    std::atomic<bool> m_overflow{false};
};

// One busy thread per core, each sweeping a buffer larger than its cache,
// until stopped or until its time is up.
class BusyMachine {
public:
    explicit BusyMachine(std::chrono::seconds limit)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (unsigned i = 0; i < cores; ++i) {
            m_threads.emplace_back([this, deadline, i] {
                std::vector<uint32_t> room(1 << 21, i);
                uint32_t x = i + 1;
                while (!m_stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline) {
                    for (size_t k = 0; k < room.size(); k += 16) {
                        x = x * 1664525u + 1013904223u;
                        room[(k + x) % room.size()] += x;
                    }
                }
                m_sink += room[x % room.size()];
            });
        }
    }
    ~BusyMachine() { stop(); }
    void stop()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_sink{0};
    std::vector<std::thread> m_threads;
};

// Cycles of 256 frames on a synchronous server, as a musician's JACK set-up
// runs them; the server itself then drops no cycle of a client that runs
// late.
class AllTransmitOverJack : public JackSuite<::testing::Test, 256, true> {
protected:
    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << "no JACK server: " << s_why;
        ASSERT_EQ(editor.load(simDefinition()), 1);
        ASSERT_TRUE(counter.open(8u << 20));
        link.open(editor, QStringLiteral("corliss-count:out<[Inp]>"), QStringLiteral("corliss-count:in<[Out]>"));
        CVceMem& mem = editor.vceMem();
        for (int c = 0; c < mem.categoryCount(); ++c)
            for (int v = 0; v < static_cast<int>(mem.category(c)->voices.size()); ++v)
                patternVoice(mem, c, v, c + v + 1);
        editor.bulk().connect(&editor.bulk(), &CBulk::bulkSendErrorOccurred, [this](int lost) { sendErrors += lost; });
    }
    void TearDown() override
    {
        link.close();
        counter.close();
    }

    IsolatedSettings settings;
    CPrmCtrl editor{nullptr};
    JackCounter counter;
    EditorOnPorts link;
    std::atomic<int> sendErrors{0};
};

TEST_F(AllTransmitOverJack, EveryByteArrivesAtIntervalZeroOnABusyMachine)
{
    QByteArray expected;
    {
        std::lock_guard<std::mutex> lock(link.port.mutex);
        editor.bulk().sendUserVoiceBulk(kAllBanks);
        for (const CBulk::MidiMessage& m : editor.bulk().queuedMessages())
            expected += QByteArray(reinterpret_cast<const char*>(m.bytes.constData()), qsizetype(m.length));
    }
    ASSERT_FALSE(expected.isEmpty());
    {
        BusyMachine busy(std::chrono::seconds(90));
        // The bulk timer's own thread at interval 0: one step after another.
        std::thread sender([&] { sendSteps(link.port.mutex, editor.bulk(), 0); });
        sender.join();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (counter.size() < size_t(expected.size()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        busy.stop();
    }
    // Whatever else happened, the transfer never claims success over a loss.
    const bool reportedSuccess = editor.bulk().sendProgress() == 100 && sendErrors == 0;
    EXPECT_FALSE(counter.overflowed());
    EXPECT_EQ(counter.size(), size_t(expected.size()));
    EXPECT_TRUE(counter.bytes() == expected) << "the bytes arrived out of order or changed";
    EXPECT_TRUE(reportedSuccess) << "lost messages reported: " << sendErrors;
}

// A JACK that stops taking bytes: the transfer waits no longer than the
// output's time limit for its messages to be taken, then ends with an error
// instead of running on to report success once the server is back.
TEST_F(AllTransmitOverJack, AServerThatStopsTakingBytesEndsTheTransferWithAnError)
{
    {
        std::lock_guard<std::mutex> lock(link.port.mutex);
        editor.bulk().sendUserVoiceBulk(kAllBanks);
    }
    std::atomic<bool> senderDone{false};
    std::thread sender([&] {
        sendSteps(link.port.mutex, editor.bulk(), 0);
        senderDone = true;
    });
    const auto started = std::chrono::steady_clock::now();
    while (counter.size() < 4096 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s_server->freeze();
    const auto frozen = std::chrono::steady_clock::now();
    while (!senderDone && std::chrono::steady_clock::now() - frozen < std::chrono::seconds(6))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool endedWhileFrozen = senderDone;
    s_server->thaw();
    sender.join();
    EXPECT_TRUE(endedWhileFrozen);
    EXPECT_GT(sendErrors, 0);
    EXPECT_NE(editor.bulk().sendProgress(), 100);
    EXPECT_EQ(editor.bulk().state(), CBulk::kIdle);
}

} // namespace
