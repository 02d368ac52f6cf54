#pragma once

// The voice document of a real core against the simulated instrument. What
// the editor sends is logged with its time and handed to the instrument
// (unless the port plays an instrument that is not there); the instrument's
// answers are delivered on a thread of their own, as the component server's
// MIDI pusher does, so the document sees them off the GUI thread. The host's
// MIDI-thru setting is a plain value whose writes are counted.

#include "MemAPITestSupport.h"

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <MPHostInterfaces.h>
#include <TMIDIProxyInOut.h>
#include <TestPrefsQuery.h>

#include <QByteArray>
#include <QList>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The host's settings: only its MIDI-thru value, 12 bytes, thru on.
class ThruSettingHost : public IMPPreferences {
public:
    static constexpr uint8_t kOriginal[12] = {1, 0, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9};

    ThruSettingHost() { std::memcpy(value, kOriginal, sizeof value); }
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IMPPreferences && iid != IID_IUnknown) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *out = static_cast<IMPPreferences*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG Release() override { return static_cast<ULONG>(--refs); }
    HRESULT unused3() override { return E_NOTIMPL; }
    HRESULT unused4() override { return E_NOTIMPL; }
    HRESULT readSetting(const GUID* g, int, int, unsigned int size, void* out) override
    {
        if (*g != CSynthMemory::kThruSetting || size != sizeof value)
            return E_FAIL;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(out, value, sizeof value);
        return S_OK;
    }
    HRESULT writeSetting(const GUID* g, int, unsigned int size, const void* in) override
    {
        if (*g != CSynthMemory::kThruSetting || size != sizeof value)
            return E_FAIL;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(value, in, sizeof value);
        ++writes;
        return S_OK;
    }
    bool thruOn()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::memcmp(value, kOriginal, sizeof value) == 0;
    }
    bool thruOff()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return value[0] == 0 && std::memcmp(value + 4, kOriginal + 4, sizeof value - 4) == 0;
    }

    std::atomic<int> refs{1};
    std::atomic<int> writes{0};

private:
    std::mutex m_mutex;
    uint8_t value[12];
};

// Port pair 0: every message is logged with its time; the instrument gets
// it unless `absent`.
class LoggingSimPort : public TMIDIProxyInOut {
public:
    using Clock = std::chrono::steady_clock;
    struct Sent {
        QByteArray bytes;
        Clock::time_point at;
    };

    explicit LoggingSimPort(CSimInstrument* sim) : m_sim(sim) {}
    bool outputData(int length, const unsigned char* bytes) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sent.push_back({QByteArray(reinterpret_cast<const char*>(bytes), length), Clock::now()});
        }
        if (!absent.load())
            m_sim->receive(bytes, length);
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

    std::atomic<bool> absent{false};

private:
    CSimInstrument* m_sim;
    QUuid m_ids[2] = {QUuid::createUuid(), QUuid::createUuid()};
    std::mutex m_mutex;
    std::vector<Sent> m_sent;
};

class DocumentRig : public ::testing::Test {
protected:
    static constexpr int kPluginBank = 3; // 64 voices of 10 dumps: the shortest user bank

    void SetUp() override
    {
        ASSERT_TRUE(sim.load(binDir() + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm")));
        sim.setOutput([this](const QByteArray& m) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answers.push_back(m);
            m_wake.notify_all();
        });
        api = new HalvarIMemAPI;
        api->createCore();
        ASSERT_TRUE(api->synth()->isReady());
        port = std::make_unique<LoggingSimPort>(&sim);
        prefs.setHost(&host);
        api->MAPI_attachMIDIPorts(port.get(), &prefs, 0, nullptr);
        doc = api->document();
        ASSERT_NE(doc, nullptr);
        m_pusher = std::thread([this] { deliver(); });
    }
    void TearDown() override
    {
        if (doc)
            doc->stopBulkRequest();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_all();
        }
        if (m_pusher.joinable())
            m_pusher.join();
        // Posted events of the document run before it goes.
        pumpUntil([] { return false; }, 30);
        if (api) {
            EXPECT_EQ(api->Release(), 0u);
        }
    }

    void deliver()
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
                api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()),
                                          static_cast<quint32>(m.size()), 0, false);
                lock.lock();
            }
        }
    }

    CPrmCtrl* controller() const { return api->synth()->controller(); }
    CBulk& bulk() const { return controller()->bulk(); }

    QByteArray editorBank(int category)
    {
        QByteArray all;
        const VCEMEM_INFO* info = controller()->vceMem().category(category);
        for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v) {
            uint32_t size = 0;
            uint8_t* p = controller()->vceMem().voicePointer(category, v, &size);
            all += QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size));
        }
        return all;
    }
    QByteArray simBank(int category)
    {
        QByteArray all;
        const VCEMEM_INFO* info = controller()->vceMem().category(category);
        for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v)
            all += sim.voice(category, v);
        return all;
    }
    // The editor's bank gets bytes of its own (7-bit), which the instrument lacks.
    void fillEditorBank(int category, uint32_t seed)
    {
        const VCEMEM_INFO* info = controller()->vceMem().category(category);
        for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v) {
            uint32_t size = 0;
            uint8_t* p = controller()->vceMem().voicePointer(category, v, &size);
            for (uint32_t i = 0; p && i < size; ++i) {
                seed = seed * 1103515245u + 12345u;
                p[i] = static_cast<uint8_t>((seed >> 16) & 0x7F);
            }
        }
    }
    void setTransmitInterval(int ms) { prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, ms); }
    // Lets whatever was posted meanwhile be delivered.
    static void settle(int ms = 50) { pumpUntil([] { return false; }, ms); }

    CSimInstrument sim;
    HalvarIMemAPI* api = nullptr;
    HalvarIMemAPIQObject* doc = nullptr;
    std::unique_ptr<LoggingSimPort> port;
    ThruSettingHost host;
    TestPrefsQuery prefs;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_answers;
    bool m_stop = false;
    std::thread m_pusher;
};
