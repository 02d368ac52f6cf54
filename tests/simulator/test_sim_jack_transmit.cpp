// A whole "All" transmit of the user banks at interval 0 over real JACK MIDI
// ports of a private server, on a machine that the test makes busy: a
// receiving client that keeps up with every cycle must get every byte the
// bulk engine prepared, in order. Skips when jackd is missing.

#include "JackTestSupport.h"
#include <CPrmCtrl.h>
#include <TWinMIDI.h>

#include "SimPortSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const char* const kCounter = "corliss-count";
constexpr int kAllBanks = 6; // the bulk-out list's "All"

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
        ASSERT_TRUE(counter.open(kCounter, 8u << 20));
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
        counter.waitFor(size_t(expected.size()), std::chrono::seconds(10));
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
