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

class SimOnJack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new JackServer;
        s_running = s_server->start(&s_why);
        winmmSetBackend(MidiBackend::Jack);
    }
    static void TearDownTestSuite()
    {
        winmmShutdown();
        s_server->stop();
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!s_running)
            GTEST_SKIP() << "no JACK server: " << s_why;
        ASSERT_TRUE(sim.load(simDefinition()));
        ASSERT_EQ(editor.load(simDefinition()), 1);
        ASSERT_TRUE(peer.open(kPeer));
        // The instrument's side: what reaches the peer goes to the
        // instrument, its answers back out.
        relay = std::thread([this] {
            qsizetype done = 0;
            while (!stop) {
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
        stop = true;
        if (relay.joinable())
            relay.join();
        peer.close();
    }

    static JackServer* s_server;
    static bool s_running;
    static std::string s_why;

    IsolatedSettings settings;
    CSimInstrument sim;
    CPrmCtrl editor{nullptr};
    JackPeer peer;
    std::thread relay;
    std::atomic<bool> stop{false};
    EditorOnPorts link;
    EditorPort& port = link.port;
};

JackServer* SimOnJack::s_server = nullptr;
bool SimOnJack::s_running = false;
std::string SimOnJack::s_why;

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
        std::lock_guard<std::mutex> lock(port.mutex);
        EXPECT_EQ(voiceBank(editor.vceMem(), 3), simBank(sim, 3));
        // The editor's bank changes and goes out, paced as the bulk timer paces it.
        uint32_t size = 0;
        uint8_t* p = editor.vceMem().voicePointer(3, 10, &size);
        for (uint32_t i = 0; i < size; ++i)
            p[i] = static_cast<uint8_t>((i * 5) & 0x7F);
        editor.bulk().sendUserVoiceBulk(3);
    }
    for (;;) {
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(port.mutex);
            more = editor.bulk().sendQueuedMessages();
        }
        if (!more)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const int expected = editor.bulk().sendProgress() == 100 ? 64 : -1;
    ASSERT_EQ(expected, 64);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sim.voicesStored() < 64 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(sim.voicesStored(), 64);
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
        uint32_t size = 0;
        uint8_t* p = editor.vceMem().voicePointer(0, 0, &size);
        for (uint32_t i = 0; i < size; ++i)
            p[i] = static_cast<uint8_t>((i * 11 + 2) & 0x7F);
        ASSERT_TRUE(editor.bulk().sendMultiBulk());
    }
    for (;;) {
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(port.mutex);
            more = editor.bulk().sendQueuedMessages();
        }
        if (!more)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sim.voicesStored() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(sim.voicesStored(), 1);
    QByteArray edit;
    sim.withMemory([&](CPrmCtrl& ctrl) { ctrl.vceMem().getVoiceData(0, edit); });
    std::lock_guard<std::mutex> lock(port.mutex);
    uint32_t size = 0;
    const uint8_t* p = editor.vceMem().voicePointer(0, 0, &size);
    EXPECT_EQ(edit, QByteArray(reinterpret_cast<const char*>(p), int(size)));
}

} // namespace
