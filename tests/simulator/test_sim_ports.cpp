// The simulated instrument on a virtual MIDI device, reached through the
// editor's direct transport as a real instrument would be.

#include <CPrmCtrl.h>
#include <CSimMidiPort.h>
#include <TWinMIDI.h>

#include "SimPortSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class SimOnPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.load(simDefinition()));
        simPort = std::make_unique<CSimMidiPort>(&sim, QStringLiteral("Corliss Simulator"));
        ASSERT_EQ(editor.load(simDefinition()), 1);
        link.open(editor, QStringLiteral("Corliss Simulator<[Inp]>"), QStringLiteral("Corliss Simulator<[Out]>"));
    }
    void TearDown() override
    {
        link.close();
    }

    IsolatedSettings settings;
    CSimInstrument sim;
    std::unique_ptr<CSimMidiPort> simPort;
    CPrmCtrl editor{nullptr};
    EditorOnPorts link;
    EditorPort& port = link.port;
};

TEST_F(SimOnPorts, BanksTravelBothWaysOverVirtualPorts)
{
    sim.fillVoices(77);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestUserVoiceBulk(2, 20); // the alternate form, as the document sends it
    }
    ASSERT_TRUE(port.waitFor([&] { return link.completed == 1; }, 20000));
    EXPECT_EQ(link.error, 0);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        EXPECT_EQ(voiceBank(editor.vceMem(), 2), simBank(sim, 2));
    }

    // And back: the editor's bank changes, then goes out paced by steps.
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        patternVoice(editor.vceMem(), 2, 3, 7);
        editor.bulk().sendUserVoiceBulk(2);
    }
    sendSteps(port.mutex, editor.bulk(), 0);
    ASSERT_TRUE(simPort->waitIdle(20000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(simBank(sim, 2), voiceBank(editor.vceMem(), 2));
    EXPECT_EQ(simPort->lostAnswers(), 0);
}

TEST_F(SimOnPorts, EveryUserBankArrivesAndTheMultiGoesOut)
{
    sim.fillVoices(79);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestUserVoiceBulk(6, -1); // all six user banks
    }
    ASSERT_TRUE(port.waitFor([&] { return link.completed == 1; }, 60000));
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(voiceBank(editor.vceMem(), c), simBank(sim, c)) << c;
        // The multi: voice 0 of bank 0 into the instrument's edit buffer.
        patternVoice(editor.vceMem(), 0, 0, 3);
        ASSERT_TRUE(editor.bulk().sendMultiBulk());
    }
    sendSteps(port.mutex, editor.bulk(), 0);
    ASSERT_TRUE(simPort->waitIdle(20000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(simEditBuffer(sim, 0), storedVoice(editor.vceMem(), 0, 0));
}

TEST_F(SimOnPorts, ASlowInstrumentStillDeliversWhole)
{
    sim.fillVoices(78);
    sim.setReplyDelayMs(30);
    sim.setFault(CSimInstrument::Fault::SlowReply);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestMultiBulk(-1);
    }
    // 128 answers, each held back 30 ms.
    ASSERT_TRUE(port.waitFor([&] { return link.completed == 1; }, 30000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(voiceBank(editor.vceMem(), 0), simBank(sim, 0));
}

} // namespace
