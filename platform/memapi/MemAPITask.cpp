#include "MemAPITask.h"

#include "IMemAPI.h"
#include "StdIMemAPI.h"

#include <QDeadlineTimer>

#include <chrono>

MemAPITask::MemAPITask(IMemAPI* memAPI) : m_memAPI(memAPI), m_std(dynamic_cast<StdIMemAPI*>(memAPI)) {}

MemAPITask::~MemAPITask()
{
    if (isRunning() && !stopAndWait(10000))
        qWarning("memory task deleted while its thread still runs");
}

void MemAPITask::requestTermination()
{
    m_stop.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(m_waitMutex);
    m_waitCondition.notify_all();
}

void MemAPITask::serviceBlock(quint32) {}

void MemAPITask::alert()
{
    // A thread that is not asleep on the condition looks at the count
    // before it next sleeps (or within a poll): it needs no wake-up, and
    // waking it costs the caller a system call.
    m_wake.fetch_add(1, std::memory_order_seq_cst);
    if (!m_waiting.load(std::memory_order_seq_cst))
        return;
    {
        // Taken and let go: a thread between its check of the count and its
        // sleep holds it, so the notification below cannot fall between them.
        std::lock_guard<std::mutex> lock(m_waitMutex);
    }
    // Notified after the mutex is let go, so the woken thread does not wait
    // for it at once.
    m_waitCondition.notify_all();
}

void MemAPITask::alertProxy(int block, int param, int channel)
{
    if (m_std)
        m_std->notifyObservers(IMemAPI::observerKey(block, param, channel), IMemAPI::kInternalChange);
}

bool MemAPITask::waitForAlert(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    const auto alerted = [this] { return m_wake.load(std::memory_order_acquire) != 0 || stopRequested(); };
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        // Busy: poll, not counted as waiting, so alerts need not notify.
        // The stop request notifies always.
        for (auto now = Clock::now(); !alerted() && now < m_busyUntil && now < deadline; now = Clock::now())
            m_waitCondition.wait_for(lock, std::chrono::milliseconds(kBusyPollMs), alerted);
        m_waiting.store(true, std::memory_order_seq_cst);
        if (m_wake.load(std::memory_order_seq_cst) == 0 && !stopRequested())
            m_waitCondition.wait_until(lock, deadline, alerted);
        m_waiting.store(false, std::memory_order_seq_cst);
    }
    const int alerts = m_wake.load(std::memory_order_acquire);
    if (alerts > 0) {
        m_wake.fetch_sub(alerts, std::memory_order_acq_rel);
        m_busyUntil = Clock::now() + std::chrono::milliseconds(kBusyLingerMs);
    }
    return alerts > 0;
}

bool MemAPITask::stopAndWait(int timeoutMs)
{
    requestTermination();
    return wait(QDeadlineTimer(timeoutMs));
}

void MemAPITask::run()
{
    while (!stopRequested()) {
        servicePending();
        if (stopRequested())
            break;
        waitForAlert(kIdleWaitMs);
    }
}

void MemAPITask::servicePending() {}
