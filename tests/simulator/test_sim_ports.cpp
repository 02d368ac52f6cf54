// The simulated instrument on a virtual MIDI device, reached through the
// editor's direct transport as a real instrument would be.

#include <CPrmCtrl.h>
#include <CSimMidiPort.h>
#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>

#include "TransportTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QString definition()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

// The editor's port 0 over the transport; its input goes to the bulk engine.
class EditorPort : public TMIDIProxyInOut {
public:
    bool outputData(int length, const unsigned char* bytes) override
    {
        return transport && transport->outputData(length, bytes);
    }
    int read(int length, const unsigned char* bytes, bool, bool) override
    {
        if (length > 0 && bytes[0] == 0xF0) {
            std::lock_guard<std::mutex> lock(mutex);
            bulk->receiveMIDI(bytes, length);
            changed.notify_all();
        }
        return length;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    template <typename Pred>
    bool waitFor(Pred pred, int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), pred);
    }

    TWinMIDI* transport = nullptr;
    CBulk* bulk = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
};

class SimOnPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.load(definition()));
        simPort = std::make_unique<CSimMidiPort>(&sim, QStringLiteral("Corliss Simulator"));
        ASSERT_EQ(editor.load(definition()), 1);
        accessor = MIDIPortAccessor(kOrganisation, kApplication);
        ASSERT_NE(accessor, nullptr);
        const int in = deviceNumber(accessor, QStringLiteral("Corliss Simulator<[Inp]>"), false);
        const int out = deviceNumber(accessor, QStringLiteral("Corliss Simulator<[Out]>"), true);
        ASSERT_GT(in, 0);
        ASSERT_GT(out, 0);
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(accessor));
        port.transport = transport;
        port.bulk = &editor.bulk();
        transport->registerMIDIobserver(&port);
        ASSERT_NE(transport->openInput(in), nullptr);
        ASSERT_NE(transport->openOutput(out), nullptr);
        editor.setPort(&port, 0);
        editor.bulk().connect(&editor.bulk(), &CBulk::bulkRcvProgressChanged, [this](int p) {
            if (p == 100)
                ++completed;
        });
        editor.bulk().connect(&editor.bulk(), &CBulk::bulkRcvErrorOccurred, [this](int e) { error = e; });
    }
    void TearDown() override
    {
        if (transport) {
            transport->closeInput();
            transport->closeOutput();
            transport->Release();
        }
        if (accessor)
            accessor->Release();
    }
    QByteArray bank(CVceMem& mem, int c)
    {
        QByteArray all;
        for (int v = 0; v < static_cast<int>(mem.category(c)->voices.size()); ++v) {
            uint32_t size = 0;
            uint8_t* p = mem.voicePointer(c, v, &size);
            all += QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size));
        }
        return all;
    }
    QByteArray simBank(int c)
    {
        QByteArray out;
        sim.withMemory([&](CPrmCtrl& ctrl) { out = bank(ctrl.vceMem(), c); });
        return out;
    }

    IsolatedSettings settings;
    CSimInstrument sim;
    std::unique_ptr<CSimMidiPort> simPort;
    CPrmCtrl editor{nullptr};
    EditorPort port;
    IMIDIPortAccessor* accessor = nullptr;
    TWinMIDI* transport = nullptr;
    std::atomic<int> completed{0};
    std::atomic<int> error{0};
};

TEST_F(SimOnPorts, BanksTravelBothWaysOverVirtualPorts)
{
    sim.fillVoices(77);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        editor.bulk().requestUserVoiceBulk(2, 20); // the alternate form, as the document sends it
    }
    ASSERT_TRUE(port.waitFor([&] { return completed == 1; }, 20000));
    EXPECT_EQ(error, 0);
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        EXPECT_EQ(bank(editor.vceMem(), 2), simBank(2));
    }

    // And back: the editor's bank changes, then goes out paced by steps.
    {
        std::lock_guard<std::mutex> lock(port.mutex);
        uint32_t size = 0;
        uint8_t* p = editor.vceMem().voicePointer(2, 3, &size);
        for (uint32_t i = 0; i < size; ++i)
            p[i] = static_cast<uint8_t>((i * 7) & 0x7F);
        editor.bulk().sendUserVoiceBulk(2);
        while (editor.bulk().sendQueuedMessages()) {
        }
    }
    ASSERT_TRUE(simPort->waitIdle(20000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(simBank(2), bank(editor.vceMem(), 2));
    EXPECT_EQ(simPort->lostAnswers(), 0);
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
    ASSERT_TRUE(port.waitFor([&] { return completed == 1; }, 30000));
    std::lock_guard<std::mutex> lock(port.mutex);
    EXPECT_EQ(bank(editor.vceMem(), 0), simBank(0));
}

} // namespace
