/*
 * Queues what the device's sink delivers and takes the messages through the instrument one at a
 * time on a worker thread. The answers to one message are collected first, held back if a delay is
 * set, then sent, and only then is the next message taken. One mutex guards the queue, the flags
 * and the lost count; it is released while the instrument works, so the sink can go on queueing.
 */
#include "CSimMidiPort.h"

#include <VirtualMidiDevice.h>

#include <chrono>
#include <vector>

CSimMidiPort::CSimMidiPort(CSimInstrument* instrument, const QString& deviceName)
    : m_instrument(instrument),
      m_device(std::make_unique<VirtualMidiDevice>(deviceName))
{
    m_device->setSink([this](const unsigned char* bytes, size_t length) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
        m_wake.notify_all();
    });
    m_thread = std::thread([this] { run(); });
}

CSimMidiPort::~CSimMidiPort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
    }
    // Messages still queued are dropped, since run() leaves on m_stop before it looks at the
    // queue.
    m_thread.join();
    m_device->setSink(nullptr);
    m_device.reset();
}

QString CSimMidiPort::deviceName() const
{
    return m_device->name();
}

int CSimMidiPort::lostAnswers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lost;
}

void CSimMidiPort::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_incoming.empty(); });
        if (m_stop)
            return;
        const QByteArray message = m_incoming.front();
        m_incoming.pop_front();
        // Set before the lock is released: the queue may be empty by now, and waitIdle would
        // otherwise report idle with this message still unanswered.
        m_busy = true;
        lock.unlock();
        std::vector<QByteArray> answers;
        m_instrument->setOutput([&answers](const QByteArray& m) { answers.push_back(m); });
        m_instrument->receive(reinterpret_cast<const unsigned char*>(message.constData()),
                              static_cast<int>(message.size()));
        // The callback refers to the local vector, so it is taken out before that vector goes.
        m_instrument->setOutput(nullptr);
        const int delay = m_instrument->replyDelayMs();
        if (delay > 0 && !answers.empty()) {
            // Held back, but still ended promptly when the port goes away.
            std::unique_lock<std::mutex> wait(m_mutex);
            m_wake.wait_for(wait, std::chrono::milliseconds(delay), [this] { return m_stop; });
        }
        int lost = 0;
        for (const QByteArray& a : answers) {
            if (!m_device->send(reinterpret_cast<const unsigned char*>(a.constData()), static_cast<size_t>(a.size())))
                ++lost;
        }
        lock.lock();
        m_lost += lost;
        m_busy = false;
        m_idle.notify_all();
    }
}

bool CSimMidiPort::waitIdle(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_idle.wait_until(lock, until, [this] { return m_incoming.empty() && !m_busy; }))
            return false;
    }
    // The device gets the rest of the one deadline: after 300 of 1000 ms about 700, and never a
    // negative number.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return m_device->waitIdle(static_cast<int>(left.count() > 0 ? left.count() : 0));
}
