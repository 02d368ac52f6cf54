#include "CPortOutbox.h"

#include <TMIDIProxyInOut.h>

#include <chrono>
#include <cstring>

void CPortOutbox::post(TMIDIProxyInOut* port, const uint8_t* bytes, int length, bool deferred,
                       std::atomic<uint64_t>* failures)
{
    if (!port || !bytes || length <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        const std::size_t offset = m_bytes.size();
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
        m_queue.push_back(Message{port, offset, length, failures});
        m_queued.store(true, std::memory_order_release);
    }
    if (!deferred)
        flush();
}

void CPortOutbox::flush()
{
    // A port that sends again from inside its own output call (an answer
    // taken in at once) leaves it to the loop below.
    if (m_sender.load(std::memory_order_acquire) == std::this_thread::get_id())
        return;
    while (hasQueued()) {
        std::unique_lock<std::mutex> send(m_sendMutex, std::try_to_lock);
        if (!send.owns_lock())
            return; // the sending thread takes ours as well, after its batch
        m_sender.store(std::this_thread::get_id(), std::memory_order_release);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                if (m_queue.empty()) {
                    m_queued.store(false, std::memory_order_release);
                    break;
                }
                m_queue.swap(m_batch);
                m_bytes.swap(m_batchBytes);
                m_queue.clear();
                m_bytes.clear();
                m_sending = true;
            }
            for (const Message& m : m_batch) {
                // A port with no output chosen loses nothing it could have
                // carried; one that has an output and refuses does.
                if (!m.port->outputData(m.length, m_batchBytes.data() + m.offset) && m.failures &&
                    !m.port->portDescriptor(1).isNull())
                    m.failures->fetch_add(1, std::memory_order_acq_rel);
            }
            m_batch.clear();
            m_batchBytes.clear();
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_sending = false;
            m_sendDone.notify_all();
        }
        m_sender.store(std::thread::id(), std::memory_order_release);
        send.unlock();
        // A message queued by a thread that found the send lock taken just
        // before it was let go is sent by the next round.
    }
}

bool CPortOutbox::forgetPort(TMIDIProxyInOut* port, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    std::vector<Message> kept;
    std::vector<uint8_t> keptBytes;
    for (const Message& m : m_queue) {
        if (m.port == port)
            continue;
        kept.push_back(Message{m.port, keptBytes.size(), m.length, m.failures});
        keptBytes.insert(keptBytes.end(), m_bytes.begin() + static_cast<long>(m.offset),
                         m_bytes.begin() + static_cast<long>(m.offset) + m.length);
    }
    m_queue.swap(kept);
    m_bytes.swap(keptBytes);
    m_queued.store(!m_queue.empty(), std::memory_order_release);
    if (m_sender.load(std::memory_order_acquire) == std::this_thread::get_id())
        return true;
    return m_sendDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_sending; });
}
