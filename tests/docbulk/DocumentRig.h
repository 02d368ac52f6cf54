#pragma once

// The voice document of a real core against the simulated instrument, whose
// answers come on a thread of their own, so the document sees them off the
// GUI thread. The host's MIDI-thru setting is a plain value whose writes are
// counted.

#include "ThreadedSimSupport.h"

#include <CSynthMemory.h>
#include <HalvarIMemAPIQObject.h>
#include <MPHostInterfaces.h>

#include <QTimer>

#include <atomic>
#include <cstring>
#include <mutex>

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

class DocumentRig : public ThreadedSimCore {
protected:
    static constexpr int kPluginBank = 3; // 64 voices of 10 dumps: the shortest user bank

    void SetUp() override
    {
        prefs.setHost(&host);
        ThreadedSimCore::SetUp();
        if (HasFatalFailure())
            return;
        doc = api->document();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        if (doc)
            doc->stopBulkRequest();
        ThreadedSimCore::TearDown();
    }

    void fillEditorBank(int category, uint32_t seed) { fillEditorBankBytes(*controller(), category, seed); }
    void setTransmitInterval(int ms) { prefs.setValue(HalvarIMemAPI::kPrefTransmitInterval, ms); }
    // Lets whatever was posted meanwhile be delivered.
    static void settle(int ms = 50) { pumpUntil([] { return false; }, ms); }

    HalvarIMemAPIQObject* doc = nullptr;
    ThruSettingHost host;
};
