#pragma once

// Observers for the memory-API tests: a proxy bound by named address that
// counts its refreshes on the GUI thread and keeps the value it read there.

#include <IMemAPI.h>
#include <TMemProxy.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>

class ProbeObserver : public TMemProxy {
public:
    explicit ProbeObserver(const QString& address) { setNamedAddress(address); }
    ~ProbeObserver() override { disconnectMemAPI(); }

    void process(const quint8*, int, quint32) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            ++offThreadCalls;
            // Controls re-read on the GUI thread; so does the probe.
            MAPI_postObserverEvent(memAPI(), this);
            return;
        }
        ++guiRefreshes;
        if (memAPI() && isConnected())
            lastValue = memAPI()->MAPI_getValue(high(), low(), middle(), 0, nullptr);
    }

    std::atomic<int> offThreadCalls{0};
    std::atomic<int> guiRefreshes{0};
    std::atomic<int> lastValue{-1};
};

// The build's program folder, beside which the core and its data lie.
inline QString binDir()
{
    const QString env = qEnvironmentVariable("CORLISS_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
}

// Runs the GUI thread's events until done() or the time limit.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
