#pragma once

// What the tests of the simulated instrument behind MIDI ports share: the
// editor's port 0 over a direct transport, whose input goes to the bulk
// engine under the test's lock, and a bank of a voice memory as one run of
// bytes.

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>

#include "TransportTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

inline QString simDefinition()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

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
    // An output is chosen: a refusal loses a message.
    QUuid portDescriptor(int which) override
    {
        return which == 1 ? QUuid(QStringLiteral("{5d2c7f0e-4c1a-4c2b-9a35-7f1e0c2d3b4a}")) : QUuid();
    }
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
    std::mutex mutex; // the engine's request and receive state
    std::condition_variable changed;
};

inline QByteArray voiceBank(CVceMem& mem, int category)
{
    QByteArray all;
    for (int v = 0; v < static_cast<int>(mem.category(category)->voices.size()); ++v) {
        uint32_t size = 0;
        uint8_t* p = mem.voicePointer(category, v, &size);
        all += QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size));
    }
    return all;
}

inline QByteArray simBank(CSimInstrument& sim, int category)
{
    QByteArray out;
    sim.withMemory([&](CPrmCtrl& ctrl) { out = voiceBank(ctrl.vceMem(), category); });
    return out;
}

// Fills one stored voice with a pattern of 7-bit bytes.
inline void patternVoice(CVceMem& mem, int category, int voice, int step)
{
    uint32_t size = 0;
    uint8_t* p = mem.voicePointer(category, voice, &size);
    for (uint32_t i = 0; p && i < size; ++i)
        p[i] = static_cast<uint8_t>((i * step + 1) & 0x7F);
}

inline QByteArray storedVoice(CVceMem& mem, int category, int voice)
{
    uint32_t size = 0;
    const uint8_t* p = mem.voicePointer(category, voice, &size);
    return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
}

// The instrument's edit buffer in the layout of a category's voices.
inline QByteArray simEditBuffer(CSimInstrument& sim, int category)
{
    QByteArray edit;
    sim.withMemory([&](CPrmCtrl& ctrl) { ctrl.vceMem().getVoiceData(category, edit); });
    return edit;
}

// Runs the send steps to the end under the port's lock, a pause between
// two steps as the bulk timer makes (none: back to back).
inline void sendSteps(std::mutex& lock, CBulk& bulk, int pauseUs)
{
    for (;;) {
        bool more = false;
        {
            std::lock_guard<std::mutex> hold(lock);
            more = bulk.sendQueuedMessages();
        }
        if (!more)
            return;
        if (pauseUs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
    }
}

// Waits until the instrument has stored n framed voices.
inline bool waitForVoices(CSimInstrument& sim, int n, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (sim.voicesStored() < n && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sim.voicesStored() >= n;
}

// The editor's controller on a pair of ports found by name, with its
// receive completions and errors counted.
class EditorOnPorts {
public:
    ~EditorOnPorts() { close(); }
    void open(CPrmCtrl& editor, const QString& inputName, const QString& outputName)
    {
        accessor = MIDIPortAccessor(kOrganisation, kApplication);
        ASSERT_NE(accessor, nullptr);
        const int in = deviceNumber(accessor, inputName, false);
        const int out = deviceNumber(accessor, outputName, true);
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
    void close()
    {
        if (transport) {
            transport->closeInput();
            transport->closeOutput();
            transport->Release();
            transport = nullptr;
        }
        if (accessor)
            accessor->Release();
        accessor = nullptr;
    }

    EditorPort port;
    IMIDIPortAccessor* accessor = nullptr;
    TWinMIDI* transport = nullptr;
    std::atomic<int> completed{0};
    std::atomic<int> error{0};
};
