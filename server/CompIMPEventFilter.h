#pragma once

// The event filter through which the host hands incoming MIDI to the
// component. It copies each record that one of the component's input ports
// claims into an event buffer, and a pusher thread of its own turns the
// records back into MIDI bytes for the core, under the memory API's lock.

#include "CompSubObject.h"

#include <MPHostInterfaces.h>

#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

class CompIMPEventFilter;
class IMemAPI;
class MPEventBuffer;
class TInputOutput;

// Delivers buffered host MIDI to the core whenever the filter wakes it.
class CORLISS_EXPORT EventPusher : public QThread {
    Q_OBJECT
public:
    explicit EventPusher(CompIMPEventFilter* filter);

    void wake();
    void stop();

protected:
    void run() override;

private:
    CompIMPEventFilter* m_filter;
    QMutex m_lock;
    QWaitCondition m_condition;
    bool m_wake = false;
    bool m_stop = false;
};

class CORLISS_EXPORT CompIMPEventFilter final : public CompSubObject<IMPEventFilter> {
public:
    explicit CompIMPEventFilter(CompIMPInitialise* owner);
    ~CompIMPEventFilter() override;

    HRESULT filterEvents(IMPEventList* events, const MPFilterInfo* info) override;
    HRESULT filterInfo(int* a, int* b, int* c) override;
    HRESULT acceptsKinds(int kinds) override;

    void setPortCount(int count);
    void setPort(int index, TInputOutput* port);
    int portCount();
    // Disabling drops whatever is still buffered.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // Disables the filter, ends the pusher thread and forgets the memory
    // API: the component does this before it lets the memory API go.
    void shutdown();

    // Pusher side: delivers every buffered record under the memory API's lock.
    void deliverBuffered();
    // The records waiting for the pusher (tests).
    int bufferedCount();
    // Claimed records the full buffer refused.
    quint64 droppedCount();

private:
    IMemAPI* memAPI();
    bool claimed(uint64_t port);
    void deliver(const MPEvent& event);
    void reportDrop();
    void stopPusher();

    QRecursiveMutex m_lock;
    QVector<TInputOutput*> m_ports;
    IMemAPI* m_memAPI = nullptr;
    bool m_memAPIForgotten = false;
    std::atomic<bool> m_enabled{false};
    MPEventBuffer* m_buffer = nullptr;
    EventPusher* m_pusher = nullptr;
};
