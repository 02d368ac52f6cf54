#pragma once

// A real core wired to the simulated instrument: the editor's port to it,
// the instrument's answers handed on from a thread of their own (as the
// component server's MIDI pusher delivers incoming messages to the core),
// and the byte images of a voice bank in the editor and in the instrument,
// to prove a transfer.

#include "MemAPITestSupport.h"

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <TMIDIProxyInOut.h>
#include <TestPrefsQuery.h>

#include <QByteArray>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Port pair 0: every message the editor sends is logged with its time and
// reaches the instrument, unless `absent` plays an instrument that is not
// there.
class SimWirePort : public TMIDIProxyInOut {
public:
    using Clock = std::chrono::steady_clock;
    struct Sent {
        QByteArray bytes;
        Clock::time_point at;
    };

    explicit SimWirePort(CSimInstrument* sim) : m_sim(sim) {}
    bool outputData(int length, const unsigned char* bytes) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_offered++ == refuseMessage.load())
                return false; // an output that did not take it
            m_sent.push_back({QByteArray(reinterpret_cast<const char*>(bytes), length), Clock::now()});
        }
        if (!absent.load())
            m_sim->receive(bytes, length);
        // A sender put aside right after its message went out: the answer
        // is there before the send returns.
        if (const int ms = stallNextSendMs.exchange(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    int read(int length, const unsigned char*, bool, bool) override { return length; }
    QUuid portDescriptor(int which) override { return which == 0 || which == 1 ? m_ids[which] : QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    int count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_sent.size());
    }
    std::vector<Sent> sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.clear();
    }

    void clearIds() { m_ids[0] = m_ids[1] = QUuid(); }

    std::atomic<bool> absent{false};
    std::atomic<int> stallNextSendMs{0};
    // The number (from 0, counting every message offered) of the one
    // message the port refuses; -1 for none.
    std::atomic<int> refuseMessage{-1};
    int offered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_offered;
    }

private:
    CSimInstrument* m_sim;
    QUuid m_ids[2] = {QUuid::createUuid(), QUuid::createUuid()};
    std::mutex m_mutex;
    std::vector<Sent> m_sent;
    int m_offered = 0;
};

class SimAnswerThread {
public:
    using Deliver = std::function<void(const QByteArray& message)>;

    // Takes over the instrument's output; deliver runs on the thread, one
    // message at a time, in order.
    SimAnswerThread(CSimInstrument& sim, Deliver deliver) : m_sim(sim), m_deliver(std::move(deliver))
    {
        m_sim.setOutput([this](const QByteArray& m) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answers.push_back(m);
            m_wake.notify_all();
        });
        m_thread = std::thread([this] { run(); });
    }
    ~SimAnswerThread() { stop(); }
    SimAnswerThread(const SimAnswerThread&) = delete;
    SimAnswerThread& operator=(const SimAnswerThread&) = delete;

    // Ends the thread; answers still waiting are dropped.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
        m_sim.setOutput({});
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop || !m_answers.empty(); });
            if (m_stop)
                return;
            while (!m_answers.empty()) {
                const QByteArray m = m_answers.front();
                m_answers.pop_front();
                lock.unlock();
                m_deliver(m);
                lock.lock();
            }
        }
    }

    CSimInstrument& m_sim;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_answers;
    bool m_stop = false;
    std::thread m_thread;
};

// One stored voice of the editor; empty for one that does not exist.
inline QByteArray editorVoiceBytes(CPrmCtrl& c, int category, int voice)
{
    uint32_t size = 0;
    uint8_t* p = c.vceMem().voicePointer(category, voice, &size);
    return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
}

// Every stored voice of a category in the editor, one after another.
inline QByteArray editorBankBytes(CPrmCtrl& c, int category)
{
    QByteArray all;
    const VCEMEM_INFO* info = c.vceMem().category(category);
    for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v)
        all += editorVoiceBytes(c, category, v);
    return all;
}

// The same voices as the instrument holds them.
inline QByteArray simBankBytes(CSimInstrument& sim, CPrmCtrl& c, int category)
{
    QByteArray all;
    const VCEMEM_INFO* info = c.vceMem().category(category);
    for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v)
        all += sim.voice(category, v);
    return all;
}

// Gives the editor's voices of a category bytes of a seeded sequence (7-bit
// values), which the instrument lacks.
inline void fillEditorBankBytes(CPrmCtrl& c, int category, uint32_t seed)
{
    const VCEMEM_INFO* info = c.vceMem().category(category);
    for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v) {
        uint32_t size = 0;
        uint8_t* p = c.vceMem().voicePointer(category, v, &size);
        for (uint32_t i = 0; p && i < size; ++i) {
            seed = seed * 1103515245u + 12345u;
            p[i] = static_cast<uint8_t>((seed >> 16) & 0x7F);
        }
    }
}

// The core with the instrument on port pair 0 and the test's preferences.
class ThreadedSimCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.load(binDir() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm")));
        api = new HalvarIMemAPI;
        api->createCore();
        ASSERT_TRUE(api->synth()->isReady());
        port = std::make_unique<SimWirePort>(&sim);
        api->MAPI_attachMIDIPorts(port.get(), &prefs, 0, nullptr);
        answers = std::make_unique<SimAnswerThread>(sim, [this](const QByteArray& m) {
            api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()),
                                      static_cast<quint32>(m.size()), 0, false);
        });
    }
    void TearDown() override
    {
        answers.reset();
        // What the core posted to the GUI thread runs before it goes.
        pumpUntil([] { return false; }, 30);
        if (api) {
            EXPECT_EQ(api->Release(), 0u);
        }
    }

    CPrmCtrl* controller() const { return api->synth()->controller(); }
    QByteArray editorBank(int category) { return editorBankBytes(*controller(), category); }
    QByteArray simBank(int category) { return simBankBytes(sim, *controller(), category); }

    CSimInstrument sim;
    HalvarIMemAPI* api = nullptr;
    std::unique_ptr<SimWirePort> port;
    TestPrefsQuery prefs;
    std::unique_ptr<SimAnswerThread> answers;
};
