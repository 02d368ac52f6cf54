/*
 * Serves parameter reads and writes from a hash and connects proxies by looking their names up in
 * a map that the test fills beforehand. Writing a value alerts no observer here, so tests trigger
 * notifications themselves, count them in a proxy, and pump the event loop until queued deliveries
 * have arrived.
 */
#pragma once

// A small memory API over an in-memory parameter table, standing in for the
// core so that the framework can be tested alone.

#include <MemAPITask.h>
#include <StdIMemAPI.h>
#include <TMemProxy.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QMap>
#include <QThread>

#include <atomic>
#include <functional>

class FakeMemAPI : public StdIMemAPI {
public:
    // Named address -> record; index -2 takes the connection's channel.
    QMap<QString, IMemAPI::TSingleAddress> names;
    // Keyed by the packed address, so block 1, param 2, channel 3 is stored under 0x100203; an
    // address never written reads as 0.
    QHash<quint32, int> values;
    bool available = true;
    std::atomic<int> tasksCreated{0};
    std::function<MemAPITask*(IMemAPI*)> taskFactory;

    int MAPI_getValue(int block, int param, int channel, int, int* err) override
    {
        Locker lock(this);
        if (err)
            *err = 0;
        return values.value(observerKey(block, param, channel));
    }
    HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32, int) override
    {
        Locker lock(this);
        // The value is stored as given, not clamped to the 0 to 127 reported below.
        values[observerKey(block, param, channel)] = value;
        return S_OK;
    }
    int MAPI_minValue(int, int, int, int* err) override
    {
        if (err)
            *err = 0;
        return 0;
    }
    int MAPI_maxValue(int, int, int, int* err) override
    {
        if (err)
            *err = 0;
        return 127;
    }
    HRESULT MAPI_parameterState(int, int, int, bool* a, bool* b) override
    {
        *a = available;
        *b = true;
        return S_OK;
    }
    HRESULT MAPI_connectProxy(TMemProxy* proxy, int channel) override
    {
        if (channel < 0)
            return E_FAIL;
        handOverProxy(proxy, this);
        Locker lock(this);
        adoptProxy(proxy);
        if (proxy->isConnected())
            proxy->disconnectMemAPI();
        auto it = names.constFind(proxy->namedAddress());
        if (it != names.constEnd()) {
            IMemAPI::TSingleAddress record = *it;
            // Works on a copy: connected on channel 3, an index of -2 becomes 3 while the table
            // keeps -2 for the next proxy.
            if (record.index == -2)
                record.index = static_cast<qint16>(channel);
            proxy->setCurrentAddress(record);
            proxy->setConnected(true);
        }
        // Reached for an unknown name too, which still returns S_OK but leaves the proxy
        // unconnected.
        proxy->applyConnection(channel);
        return S_OK;
    }

protected:
    MemAPITask* createTask() override
    {
        ++tasksCreated;
        return taskFactory ? taskFactory(this) : nullptr;
    }
};

// Counts the calls that reach it, on whatever thread.
class CountingProxy : public TMemProxy {
public:
    std::atomic<int> calls{0};
    std::atomic<quint32> lastExtra{0xFFFFFFFF};
    std::function<void()> onProcess;

    // Disconnects while this class's process() is still the active override and its members still
    // exist.
    ~CountingProxy() override { disconnectMemAPI(); }
    void process(const quint8*, int, quint32 extra) override
    {
        ++calls;
        lastExtra = extra;
        if (onProcess)
            onProcess();
    }
};

// Runs the GUI thread's events until pred holds or ms have passed.
template <class Pred>
bool waitUntil(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds succeeds even with ms
    // at 0.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
