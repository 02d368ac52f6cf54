#pragma once

// What the tests of the simulated instrument behind MIDI ports share: the
// editor's port 0 over a direct transport, whose input goes to the bulk
// engine under the test's lock, and a bank of a voice memory as one run of
// bytes.

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <TWinMIDI.h>

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <mutex>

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
