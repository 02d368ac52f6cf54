#pragma once

// The simulated instrument on a virtual MIDI device: the device appears in
// both port lists under its name, what the editor sends to it reaches the
// instrument on a thread of its own, and the instrument's answers are played
// into the device's input, in order (held back by the reply delay when the
// instrument is told to answer slowly).

#include "CSimInstrument.h"

#include <corliss_export.h>

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class VirtualMidiDevice;

class CORLISS_EXPORT CSimMidiPort {
public:
    CSimMidiPort(CSimInstrument* instrument, const QString& deviceName);
    ~CSimMidiPort();
    CSimMidiPort(const CSimMidiPort&) = delete;
    CSimMidiPort& operator=(const CSimMidiPort&) = delete;

    QString deviceName() const;
    // Waits until every message sent to the device has been handled and
    // every answer played; false after timeoutMs.
    bool waitIdle(int timeoutMs);
    // Answers that could not be played (nobody had the input open).
    int lostAnswers() const;

private:
    void run();

    CSimInstrument* m_instrument;
    std::unique_ptr<VirtualMidiDevice> m_device;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_incoming;
    bool m_busy = false;
    bool m_stop = false;
    int m_lost = 0;
    std::thread m_thread;
};
