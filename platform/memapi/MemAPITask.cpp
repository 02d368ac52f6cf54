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
    // Raised before the wait mutex is taken: a thread that checks the count
    // under that mutex and then waits cannot miss this wake-up.
    // A thread that is not waiting sees the count before it next waits: it
    // needs no wake-up, and waking it costs the caller a system call.
    if (m_wake.fetchAndAddOrdered(1) > 0 && !m_waiting.load(std::memory_order_acquire))
        return;
    {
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
    {
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_waiting.store(true, std::memory_order_release);
        m_waitCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                                 [this] { return m_wake.loadAcquire() != 0 || stopRequested(); });
        m_waiting.store(false, std::memory_order_release);
    }
    const int alerts = m_wake.loadAcquire();
    if (alerts > 0)
        m_wake.fetchAndSubOrdered(alerts);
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
