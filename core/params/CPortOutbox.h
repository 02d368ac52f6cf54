#pragma once

// The way out of the controller's messages. A message sent while the
// calling thread holds the memory-API mutex waits here until that mutex is
// released, so no lock that readers of the memory need is ever held across
// a wait for the output device; all others go at once. Messages leave in the
// order they were sent, whichever thread sends them. The storage is kept
// and reused: a message costs no allocation once the outbox has grown to
// its traffic.

#include <corliss_export.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TMIDIProxyInOut;

class CORLISS_EXPORT CPortOutbox {
public:
    // Queues a copy of the message for the port; unless deferred, sends
    // what is queued at once (see flush). When a port with an output
    // chosen refuses the message, *failures (when given) grows by one, on
    // whichever thread sent it.
    void post(TMIDIProxyInOut* port, const uint8_t* bytes, int length, bool deferred,
              std::atomic<uint64_t>* failures = nullptr);
    // Sends everything queued, in order, on the calling thread. When another
    // thread is sending already it sends these too, and this returns at
    // once; so does a send from inside a port's own output call.
    void flush();
    bool hasQueued() const { return m_queued.load(std::memory_order_acquire); }
    // Drops what is queued for the port and waits (at most timeoutMs) until
    // no thread is inside a send; false when one still is.
    bool forgetPort(TMIDIProxyInOut* port, int timeoutMs);

private:
    struct Message {
        TMIDIProxyInOut* port;
        std::size_t offset;
        int length;
        std::atomic<uint64_t>* failures;
    };
    std::mutex m_queueMutex;
    std::vector<Message> m_queue;
    std::vector<uint8_t> m_bytes;
    std::atomic<bool> m_queued{false};

    // Held by the thread that sends; the batch it sends is swapped out of
    // the queue, so both keep their storage.
    std::mutex m_sendMutex;
    std::vector<Message> m_batch;
    std::vector<uint8_t> m_batchBytes;
    std::atomic<std::thread::id> m_sender{};
    std::condition_variable m_sendDone;
    bool m_sending = false; // under m_queueMutex
};
