#pragma once

// The memory task: a thread that sleeps until it is alerted and then has
// the observers of changed parameters notified. The core derives its own
// task and supplies the work (`run` or `servicePending`).
//
// Every wait is on a condition with a predicate and a time limit; the
// thread ends only by its stop flag, never by force.

#include <corliss_export.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class IMemAPI;
class StdIMemAPI;

class CORLISS_EXPORT MemAPITask : public QThread {
    Q_OBJECT
public:
    // Longest single wait of the thread; it re-checks its flags after each.
    static constexpr int kIdleWaitMs = 200;
    // After an alert the thread stays awake this long, looking for the
    // next one every kBusyPollMs: while a knob turns, writers raise the
    // count without a system call, and observers hear within a poll.
    static constexpr int kBusyLingerMs = 50;
    static constexpr int kBusyPollMs = 1;

    explicit MemAPITask(IMemAPI* memAPI);
    // Stops the thread first when the owner has not (bounded wait).
    ~MemAPITask() override;

    // Sets the stop flag and wakes the thread.
    virtual void requestTermination();
    // Called by the framework with a block number; the core's task walks
    // the block's parameters. Nothing to do in the base.
    virtual void serviceBlock(quint32 block);

    // Raises the wake count and wakes the thread. Lock-free for the caller
    // apart from the wait condition's own mutex.
    void alert();
    // The observers registered at observerKey(block, param, channel) re-read
    // their values, on the calling thread, under the memory-API mutex.
    void alertProxy(int block, int param, int channel);

    IMemAPI* memAPI() const { return m_memAPI; }
    bool stopRequested() const { return m_stop.load(std::memory_order_acquire); }
    int wakeCount() const { return m_wake.load(std::memory_order_acquire); }

    // Waits until alerted or stopped, at most timeoutMs. Takes the wake
    // count back to 0 (alerts raised meanwhile survive) and answers whether
    // there was one.
    bool waitForAlert(int timeoutMs);

    // requestTermination, then waits at most timeoutMs for the thread.
    bool stopAndWait(int timeoutMs);

protected:
    // The base thread body: until stopped, `servicePending`, then sleep
    // until the next alert.
    void run() override;
    // One round of work after an alert. Nothing in the base.
    virtual void servicePending();

private:
    IMemAPI* m_memAPI;
    StdIMemAPI* m_std;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_wake{0};
    // Set while the thread may sleep without looking at the count again
    // unless notified; every access is sequentially consistent, so an alert
    // either sees it set and notifies, or the thread sees the alert.
    std::atomic<bool> m_waiting{false};
    // Until when waits poll instead of sleeping (the waiting thread only).
    std::chrono::steady_clock::time_point m_busyUntil{};
    std::mutex m_waitMutex;
    std::condition_variable m_waitCondition;
};
