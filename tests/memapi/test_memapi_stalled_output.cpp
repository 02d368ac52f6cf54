// A stalled output device: the core's messages go out through the direct
// transport to an in-process device whose output does not move. The thread
// whose send waits for the device holds no lock that readers of the memory
// need; other writers go on; the GUI thread never waits; a message that
// cannot go out fails after the transport's time limit, and the rest go
// once the device moves again.

#include "MemAPITestSupport.h"

#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <MidiBackend.h>
#include <TWinMIDI.h>
#include <TestPrefsQuery.h>
#include <VirtualMidiDevice.h>
#include <winmm_midi.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The core's port: what it is sent goes into the transport.
class TransportPort : public TMIDIProxyInOut {
public:
    explicit TransportPort(TWinMIDI* t) : transport(t) {}
    int read(int, const unsigned char*, bool, bool) override { return 0; }
    bool outputData(int length, const unsigned char* bytes) override
    {
        ++entered;
        const bool ok = transport->outputData(length, bytes);
        (ok ? sent : failed)++;
        return ok;
    }
    QUuid portDescriptor(int) override { return QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    TWinMIDI* transport;
    std::atomic<int> entered{0};
    std::atomic<int> sent{0};
    std::atomic<int> failed{0};
};

int outputNumber(const QString& name)
{
    const UINT count = midiOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR
            && QString::fromUtf16(caps.szPname) == name)
            return int(i) + 1;
    }
    return 0;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class StalledOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        winmmSetBackend(MidiBackend::None);
        device = std::make_unique<VirtualMidiDevice>(QStringLiteral("Stalled Output"));
        device->setSink([this](const unsigned char* bytes, size_t length) {
            // The value byte of a parameter change: just before the end.
            if (length >= 2) {
                std::lock_guard<std::mutex> lock(valuesMutex);
                values.push_back(bytes[length - 2]);
            }
            ++arrived;
        });
        transport = static_cast<TWinMIDI*>(MIDITransportInstance(nullptr));
        ASSERT_NE(transport, nullptr);
        const int number = outputNumber(device->name());
        ASSERT_GT(number, 0);
        ASSERT_NE(transport->openOutput(number), nullptr);
        port = std::make_unique<TransportPort>(transport);
        api = new HalvarIMemAPI;
        api->createCore();
        ASSERT_TRUE(api->synth() && api->synth()->isReady());
        ASSERT_EQ(api->MAPI_attachMIDIPorts(port.get(), &prefs, 0, nullptr), S_OK);
    }
    void TearDown() override
    {
        if (device)
            device->setOutputStalled(false);
        if (writer.joinable())
            writer.join();
        if (api) {
            EXPECT_EQ(api->Release(), 0u);
        }
        if (transport) {
            transport->closeOutput();
            transport->Release();
        }
    }

    // A host thread turns the volume knob: every output buffer of the
    // transport fills, and its next send waits for the device.
    void startWriterUntilItWaits(int writes)
    {
        writer = std::thread([this, writes] {
            for (int i = 0; i < writes; ++i)
                api->MAPI_setValue(0x40, 0x01, 0x00, 10 + i, 0, 0);
        });
        ASSERT_TRUE(waitFor([&] { return port->entered.load() == TWinMIDI::kOutputBuffers + 1; }, 10000));
        EXPECT_EQ(port->sent.load(), TWinMIDI::kOutputBuffers);
    }

    std::unique_ptr<VirtualMidiDevice> device;
    TWinMIDI* transport = nullptr;
    std::unique_ptr<TransportPort> port;
    HalvarIMemAPI* api = nullptr;
    TestPrefsQuery prefs;
    std::thread writer;
    std::atomic<int> arrived{0};
    std::mutex valuesMutex;
    std::vector<int> values;
};

// The tests run on the thread that made the application: the GUI thread.
class StalledOutputOnTheGuiThread : public StalledOutput {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
        StalledOutput::SetUp();
    }
};

// Collects the transport's warnings while it lives.
class Warnings {
public:
    Warnings() { s_current = this, s_previous = qInstallMessageHandler(&Warnings::handle); }
    ~Warnings() { qInstallMessageHandler(s_previous), s_current = nullptr; }
    QStringList taken()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg || !s_current)
            return;
        std::lock_guard<std::mutex> lock(s_current->m_mutex);
        s_current->m_texts << text;
    }
    static inline Warnings* s_current = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    std::mutex m_mutex;
    QStringList m_texts;
};

TEST_F(StalledOutput, TheGuiThreadReadsAndWritesWhileAWriterWaitsForTheDevice)
{
    device->setOutputStalled(true);
    const int writes = TWinMIDI::kOutputBuffers + 2;
    startWriterUntilItWaits(writes);

    // The writer's value is in the memory while its message waits. The
    // bound is generous for a loaded machine; holding the lock across the
    // wait made this take the transport's whole time limit (2 s) or more.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(api->MAPI_getValue(0x40, 0x01, 0x00, 0, nullptr), 10 + TWinMIDI::kOutputBuffers);
    EXPECT_EQ(api->MAPI_setValue(0x40, 0x01, 0x00, 99, 0, 0), S_OK);
    EXPECT_EQ(api->MAPI_getValue(0x40, 0x01, 0x00, 0, nullptr), 99);
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_EQ(port->entered.load(), TWinMIDI::kOutputBuffers + 1) << "the GUI thread's message waits its turn";

    // The device moves again: every message goes, none lost.
    device->setOutputStalled(false);
    writer.join();
    EXPECT_TRUE(waitFor([&] { return arrived.load() == writes + 1; }, 10000));
    EXPECT_EQ(port->failed.load(), 0);
    EXPECT_EQ(port->sent.load(), writes + 1);
}

// The host's own messages wait for the device as the core's do: outside
// the memory API's lock, so the GUI thread's reads go on meanwhile.
TEST_F(StalledOutput, AHostMessageWaitsForTheDeviceWithoutHoldingTheMemory)
{
    device->setOutputStalled(true);
    const int writes = TWinMIDI::kOutputBuffers + 1;
    writer = std::thread([this, writes] {
        // A system-exclusive message: it goes through the output buffers.
        const quint8 message[9] = {0xF0, 0x43, 0x10, 0x4C, 0x40, 0x01, 0x00, 0x0A, 0xF7};
        for (int i = 0; i < writes; ++i)
            api->MAPI_sendMIDI(message, 9);
    });
    ASSERT_TRUE(waitFor([&] { return port->entered.load() == writes; }, 10000));
    QElapsedTimer t;
    t.start();
    EXPECT_GE(api->MAPI_getValue(0x40, 0x01, 0x00, 0, nullptr), 0);
    EXPECT_LT(t.elapsed(), 500);
    device->setOutputStalled(false);
    writer.join();
    EXPECT_EQ(port->failed.load(), 0);
    EXPECT_EQ(port->sent.load(), writes);
}

TEST_F(StalledOutput, AMessageThatCannotGoOutFailsAfterTheTimeLimitWithoutHoldingTheMemory)
{
    transport->setOutputBufferWait(300);
    device->setOutputStalled(true);
    startWriterUntilItWaits(TWinMIDI::kOutputBuffers + 1);
    EXPECT_EQ(api->MAPI_getValue(0x40, 0x01, 0x00, 0, nullptr), 10 + TWinMIDI::kOutputBuffers);
    // The last message need not wait on the writer: a thread that let the
    // lock go just after it (the memory task) may carry it, and the writer
    // is then done before the failure comes.
    EXPECT_TRUE(waitFor([&] { return port->failed.load() == 1; }, 10000));
    writer.join();
    EXPECT_EQ(port->failed.load(), 1);
    EXPECT_EQ(port->sent.load(), TWinMIDI::kOutputBuffers);
}

TEST_F(StalledOutputOnTheGuiThread, TheGuiThreadTurnsAKnobWithoutWaitingForTheDevice)
{
    device->setOutputStalled(true);
    const int writes = TWinMIDI::kOutputBuffers + 4;
    // Every write finds the buffers with the driver once they are full;
    // waiting for one would take the transport's time limit (2 s) each.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < writes; ++i)
        EXPECT_EQ(api->MAPI_setValue(0x40, 0x01, 0x00, 10 + i, 0, 0), S_OK);
    EXPECT_EQ(api->MAPI_getValue(0x40, 0x01, 0x00, 0, nullptr), 10 + writes - 1);
    EXPECT_LT(t.elapsed(), 500);

    // The device moves again: every message goes, in the order turned.
    device->setOutputStalled(false);
    ASSERT_TRUE(waitFor([&] { return arrived.load() == writes; }, 10000));
    std::vector<int> expected;
    for (int i = 0; i < writes; ++i)
        expected.push_back(10 + i);
    std::lock_guard<std::mutex> lock(valuesMutex);
    EXPECT_EQ(values, expected);
}

TEST_F(StalledOutputOnTheGuiThread, ADeviceThatMovesSlowlyLosesNothingOfTheGuiThread)
{
    // The device stops for most of each time limit, again and again: the
    // backlog waits longer than the limit in all, but never a whole limit
    // without a buffer coming back. Each time it moves it hands on at least
    // one message before it stops again: a fixed short window can pass
    // unseen by the device's thread on a loaded machine.
    transport->setOutputBufferWait(300);
    std::atomic<bool> done{false};
    std::thread mover([&] {
        while (!done) {
            device->setOutputStalled(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const int before = arrived.load();
            device->setOutputStalled(false);
            waitFor([&] { return done || arrived.load() > before; }, 20000);
        }
    });
    const int writes = 3 * TWinMIDI::kOutputBuffers;
    for (int i = 0; i < writes; ++i)
        api->MAPI_setValue(0x40, 0x01, 0x00, 10 + i, 0, 0);
    const bool all = waitFor([&] { return arrived.load() == writes; }, 20000);
    done = true;
    mover.join();
    ASSERT_TRUE(all) << arrived.load() << " of " << writes;
    std::lock_guard<std::mutex> lock(valuesMutex);
    for (int i = 0; i < writes; ++i)
        EXPECT_EQ(values[i], 10 + i);
}

TEST_F(StalledOutputOnTheGuiThread, WhatTheGuiThreadLeftIsReportedAsNotSentWhenTheTimeIsUp)
{
    Warnings warnings;
    transport->setOutputBufferWait(300);
    device->setOutputStalled(true);
    for (int i = 0; i < TWinMIDI::kOutputBuffers + 2; ++i)
        api->MAPI_setValue(0x40, 0x01, 0x00, 10 + i, 0, 0);
    // Both left together, or one at a time when the second came after the
    // first's time was up (a slow machine).
    const auto notSent = [&] {
        const QStringList texts = warnings.taken();
        return 2 * texts.count(QStringLiteral("MIDI output: no output buffer came back within 300 ms; 2 messages are not sent"))
            + texts.count(QStringLiteral("MIDI output: no output buffer came back within 300 ms; 1 message is not sent"));
    };
    EXPECT_TRUE(waitFor([&] { return notSent() == 2; }, 10000)) << warnings.taken().join('\n').toStdString();

    // The device moves again: what the driver held goes, and so does the
    // next turn of the knob, whose send answers for the two lost (so that a
    // transfer hears of them); the one after answers for itself.
    device->setOutputStalled(false);
    EXPECT_EQ(port->failed.load(), 0);
    api->MAPI_setValue(0x40, 0x01, 0x00, 99, 0, 0);
    ASSERT_TRUE(waitFor([&] { return arrived.load() == TWinMIDI::kOutputBuffers + 1; }, 10000));
    EXPECT_EQ(port->failed.load(), 1);
    api->MAPI_setValue(0x40, 0x01, 0x00, 98, 0, 0);
    ASSERT_TRUE(waitFor([&] { return arrived.load() == TWinMIDI::kOutputBuffers + 2; }, 10000));
    EXPECT_EQ(port->failed.load(), 1);
    std::lock_guard<std::mutex> lock(valuesMutex);
    EXPECT_EQ(values.back(), 98);
}

} // namespace
