// The simulated instrument behind real JACK MIDI ports of a private server:
// a JACK client hands what reaches its input to the instrument and plays
// the instrument's answers on its output. Skips when jackd is missing.

#include "JackTestSupport.h"
#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <TWinMIDI.h>
#include <winmm_midi.h>

#include "SimPortSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const char* const kPeer = "corliss-sim";

// Two threads are at work here: the relay thread drives the instrument, while the test thread
// drives the editor's engine under port.mutex. A test therefore waits for the transfer to finish
// before it compares the two memories.
class SimOnJack : public JackSuite<> {
protected:
    void SetUp() override
    {
        // The skip returns before the relay thread is started, yet TearDown still runs, which is
        // why it tests joinable() first.
        if (!s_running)
            GTEST_SKIP() << "no JACK server: " << s_why;
        ASSERT_TRUE(sim.load(simDefinition()));
        ASSERT_EQ(editor.load(simDefinition()), 1);
        ASSERT_TRUE(peer.open(kPeer));
        // The instrument's side: what reaches the peer goes to the
        // instrument, its answers back out.
        relay = std::thread([this] {
            // Counts the messages already handed on. It outlives the rounds of the loop, so each
            // message reaches the instrument once and in order.
            qsizetype done = 0;
            while (!stop) {
                // The wait is bounded so that the loop comes back to look at stop even when
                // nothing arrives.
                if (!peer.waitForReceived(done + 1, 50))
                    continue;
                const QList<QByteArray> all = peer.received();
                for (; done < all.size(); ++done) {
                    QList<QByteArray> answers;
                    sim.setOutput([&answers](const QByteArray& m) { answers.append(m); });
                    sim.receive(reinterpret_cast<const unsigned char*>(all[done].constData()),
                                int(all[done].size()));
                    if (!answers.isEmpty())
                        peer.play(answers);
                }
            }
        });
        link.open(editor, QStringLiteral("corliss-sim:out<[Inp]>"), QStringLiteral("corliss-sim:in<[Out]>"));
    }
    void TearDown() override
    {
        link.close();
        // The relay thread uses the peer, so it is told to stop and joined before the peer is
        // closed.
        stop = true;
        if (relay.joinable())
            relay.join();
        peer.close();
    }

    IsolatedSettings settings;
    CSimInstrument sim;
    CPrmCtrl editor{nullptr};
    JackPeer peer;
    std::thread relay;
    std::atomic<bool> stop{false};
    EditorOnPorts link;
    // A reference into link, so it has to be declared after it.
    EditorPort& port = link.port;
};

TEST_F(SimOnJack, APluginBankTravelsBothWays)
{
    sim.fillVoices(91);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestUserVoiceBulk(3, -1);
    }
    ASSERT_TRUE(port.waitFor([&] { return link.completed == 1; }, 60000));
    EXPECT_EQ(link.error, 0);
    {
        // This block has to end before sendSteps, which is handed the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(port.mutex);
        EXPECT_EQ(voiceBank(editor.vceMem(), 3), simBank(sim, 3));
        // The editor's bank changes and goes out, paced as the bulk timer paces it.
        patternVoice(editor.vceMem(), 3, 10, 5);
        editor.bulk().sendUserVoiceBulk(3);
    }
    sendSteps(port.mutex, editor.bulk(), 500);
    ASSERT_EQ(editor.bulk().sendProgress(), 100);
    // Progress 100 speaks only for the sending side; the relay may still be feeding the
    // instrument. The bank counts as arrived once its 64 voices are in.
    ASSERT_TRUE(waitForVoices(sim, 64, 30000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(simBank(sim, 3), voiceBank(editor.vceMem(), 3));
}

TEST_F(SimOnJack, TheMultiTravelsBothWays)
{
    sim.fillVoices(92);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestMultiBulk(-1);
    }
    ASSERT_TRUE(port.waitFor([&] { return link.completed == 1; }, 60000));
    EXPECT_EQ(link.error, 0);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        EXPECT_EQ(voiceBank(editor.vceMem(), 0), simBank(sim, 0));
        patternVoice(editor.vceMem(), 0, 0, 11);
        ASSERT_TRUE(editor.bulk().sendMultiBulk());
    }
    sendSteps(port.mutex, editor.bulk(), 500);
    ASSERT_TRUE(waitForVoices(sim, 1, 30000));
    std::lock_guard<std::mutex> lock(port.mutex);
    // The two directions end in different places: the requested multi filled the editor's bank 0,
    // but the one sent lands in the instrument's edit buffer, so a single voice is awaited and
    // compared.
    EXPECT_EQ(simEditBuffer(sim, 0), storedVoice(editor.vceMem(), 0, 0));
}

} // namespace
