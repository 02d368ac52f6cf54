#include "MemAPITask.h"

#include "IMemAPI.h"
#include "StdIMemAPI.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

MemAPITask::MemAPITask(IMemAPI* memAPI) : m_memAPI(memAPI), m_std(dynamic_cast<StdIMemAPI*>(memAPI)) {}

MemAPITask::~MemAPITask()
{
    if (isRunning() && !stopAndWait(10000))
        qWarning("memory task deleted while its thread still runs");
}

void MemAPITask::requestTermination()
{
    m_stop.store(true, std::memory_order_release);
    QMutexLocker lock(&m_waitMutex);
    m_waitCondition.wakeAll();
}

void MemAPITask::serviceBlock(quint32) {}

void MemAPITask::alert()
{
    // Raised before the wait mutex is taken: a thread that checks the count
    // under that mutex and then waits cannot miss this wake-up.
    m_wake.fetchAndAddOrdered(1);
    QMutexLocker lock(&m_waitMutex);
    m_waitCondition.wakeAll();
}

void MemAPITask::alertProxy(int block, int param, int channel)
{
    if (m_std)
        m_std->notifyObservers(IMemAPI::observerKey(block, param, channel), IMemAPI::kInternalChange);
}

bool MemAPITask::waitForAlert(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    {
        QMutexLocker lock(&m_waitMutex);
        while (m_wake.loadAcquire() == 0 && !stopRequested()) {
            if (!m_waitCondition.wait(&m_waitMutex, deadline))
                break;
        }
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
