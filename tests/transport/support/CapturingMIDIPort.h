#pragma once

// A port object for tests: it records every message it is sent and every
// message read into it, and keeps the identities and flag it is given.
// Reuse it wherever a test needs a TMIDIProxyInOut: link
// corliss_transport_testsupport and include <CapturingMIDIPort.h>.

#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QList>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <mutex>

class CapturingMIDIPort : public TMIDIProxyInOut {
public:
    // Sending answers false while detached, as a port object without a port.
    void setAttached(bool attached)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_attached = attached;
    }

    bool outputData(int length, const unsigned char* bytes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_attached)
            return false;
        m_sent.append(QByteArray(reinterpret_cast<const char*>(bytes), length > 0 && bytes ? length : 0));
        m_changed.notify_all();
        return true;
    }

    int read(int length, const unsigned char* bytes, bool pieces, bool flag2) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.append(QByteArray(reinterpret_cast<const char*>(bytes), length > 0 && bytes ? length : 0));
        m_lastPieces = pieces;
        m_lastFlag2 = flag2;
        m_changed.notify_all();
        return length;
    }

    QUuid portDescriptor(int which) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return which == 0 || which == 1 ? m_ids[which] : QUuid();
    }

    int setPortDescriptors(const QUuid* ids, unsigned int pairIndex) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ids) {
            m_ids[1] = ids[1];
            m_ids[0] = ids[0];
        }
        m_pairIndex = pairIndex;
        return 0;
    }

    void setPortFlag(int flag) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_flag = static_cast<unsigned char>(flag);
    }

    bool portFlag() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_flag != 0;
    }

    // What the test looks at.
    QList<QByteArray> sent() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    QList<QByteArray> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    unsigned int pairIndex() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pairIndex;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.clear();
        m_received.clear();
    }
    // Waits until at least `count` messages have been sent to the port.
    bool waitForSent(int count, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_sent.size() >= count; });
    }
    bool waitForReceived(int count, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_received.size() >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QByteArray> m_sent;
    QList<QByteArray> m_received;
    bool m_lastPieces = false;
    bool m_lastFlag2 = false;
    bool m_attached = true;
    QUuid m_ids[2];
    unsigned int m_pairIndex = 0;
    unsigned char m_flag = 0;
};
