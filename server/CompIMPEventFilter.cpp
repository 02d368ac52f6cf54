#include "CompIMPEventFilter.h"

#include "CompIMPInitialise.h"
#include "MPEventBuffer.h"
#include "TInputOutput.h"

#include <IMemAPI.h>

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace {
constexpr int kBufferCapacity = 1024;
// How far the buffer may grow while the pusher is kept waiting: a minute of
// a MIDI cable's fullest flow, and some 5 MB of records.
constexpr int kBufferLimit = 65536;
// How long the pusher sleeps between looks at its flags when nobody wakes it.
constexpr unsigned long kPusherIdleMs = 1000;
// How long the filter waits, twice, for the pusher to end.
constexpr unsigned long kPusherStopWaitMs = 5000;
// Bytes after the status by the kind's position (note off .. pitch bend).
const int kChannelMessageLength[7] = {3, 3, 3, 3, 2, 2, 3};
} // namespace

// --- pusher ---

EventPusher::EventPusher(CompIMPEventFilter* filter) : m_filter(filter) {}

void EventPusher::wake()
{
    QMutexLocker guard(&m_lock);
    m_wake = true;
    m_condition.wakeAll();
}

void EventPusher::stop()
{
    QMutexLocker guard(&m_lock);
    m_stop = true;
    m_condition.wakeAll();
}

void EventPusher::run()
{
    for (;;) {
        {
            QMutexLocker guard(&m_lock);
            while (!m_wake && !m_stop)
                m_condition.wait(&m_lock, kPusherIdleMs);
            if (m_stop)
                return;
            // Taken before draining: a record pushed while we drain sets the
            // flag again and is not left waiting for the next wake-up.
            m_wake = false;
        }
        m_filter->deliverBuffered();
    }
}

// --- filter ---

CompIMPEventFilter::CompIMPEventFilter(CompIMPInitialise* owner) : CompSubObject(owner, IID_IMPEventFilter) {}

CompIMPEventFilter::~CompIMPEventFilter()
{
    m_enabled = false;
    stopPusher();
    if (!m_pusher) {
        delete m_buffer;
        m_buffer = nullptr;
    }
}

void CompIMPEventFilter::stopPusher()
{
    if (!m_pusher)
        return;
    m_pusher->stop();
    if (!m_pusher->wait(QDeadlineTimer(kPusherStopWaitMs))) {
        m_pusher->stop();
        m_pusher->wait(QDeadlineTimer(kPusherStopWaitMs));
    }
    if (m_pusher->isFinished()) {
        delete m_pusher;
        m_pusher = nullptr;
    }
    // A pusher that is still stuck in the core is left to itself (with the
    // buffer it reads) rather than destroyed under its feet.
}

void CompIMPEventFilter::shutdown()
{
    setEnabled(false);
    stopPusher();
    QMutexLocker guard(&m_lock);
    m_memAPI = nullptr;
    m_memAPIForgotten = true;
}

IMemAPI* CompIMPEventFilter::memAPI()
{
    QMutexLocker guard(&m_lock);
    if (!m_memAPI && !m_memAPIForgotten && m_owner)
        m_memAPI = m_owner->memAPI();
    return m_memAPI;
}

bool CompIMPEventFilter::claimed(uint64_t port)
{
    QMutexLocker guard(&m_lock);
    for (TInputOutput* p : std::as_const(m_ports)) {
        if (p && p->handle(false) == port)
            return true;
    }
    return false;
}

HRESULT CompIMPEventFilter::filterEvents(IMPEventList* events, const MPFilterInfo* info)
{
    const HRESULT result = memAPI() ? S_OK : E_FAIL;
    if (!m_enabled || !events || !info || !(info->flags & MPFilterInfo::kDeliverMIDI) || portCount() == 0)
        return result;
    {
        QMutexLocker guard(&m_lock);
        if (!m_buffer)
            m_buffer = new MPEventBuffer(kBufferCapacity, kBufferLimit);
        if (!m_pusher) {
            m_pusher = new EventPusher(this);
            m_pusher->start(QThread::HighestPriority);
        }
    }
    void* handle = nullptr;
    MPEvent record;
    bool more = false;
    HRESULT hr = events->firstEvent(&handle, &record, &more, MPEvent::kFilterKindMask);
    while (hr == S_OK && handle) {
        if (claimed(record.port)) {
            if (m_buffer->push(&record))
                m_pusher->wake();
            else
                reportDrop();
        } else {
            MPEventBuffer::discard(record);
        }
        if (!more || !m_enabled)
            break;
        hr = events->nextEvent(&handle, &record, &more, MPEvent::kFilterKindMask);
    }
    return result;
}

void CompIMPEventFilter::reportDrop()
{
    // Said at the first drop and then at each doubling of the count: a
    // dead consumer shows without flooding the log.
    const quint64 n = m_buffer->dropped();
    if ((n & (n - 1)) == 0)
        qWarning("MIDI input: %llu record(s) dropped, the core has left %d records waiting", qulonglong(n),
                 m_buffer->count());
}

void CompIMPEventFilter::deliverBuffered()
{
    IMemAPI* api = memAPI();
    if (!m_buffer || !api || !m_enabled)
        return;
    api->MAPI_lock(true);
    while (m_enabled) {
        MPEvent e = m_buffer->pop();
        if (e.kind == MPEvent::Empty)
            break;
        deliver(e);
        MPEventBuffer::discard(e);
    }
    api->MAPI_lock(false);
}

void CompIMPEventFilter::deliver(const MPEvent& e)
{
    // Under the filter's lock, so a port object cannot be deleted meanwhile.
    QMutexLocker guard(&m_lock);
    for (TInputOutput* port : std::as_const(m_ports)) {
        if (!port || port->handle(false) != e.port)
            continue;
        if (e.kind == MPEvent::SystemExclusive) {
            port->read(int(e.length), e.data, true, false);
            continue;
        }
        if (!port->portFlag())
            continue;
        for (int k = 0; k < 7; ++k) {
            if (e.kind != (0x20u << k))
                continue;
            const unsigned char bytes[3] = {static_cast<unsigned char>(0x80 + 16 * k + (e.channel & 0x0F)),
                                            e.bytes[0], e.bytes[1]};
            port->read(kChannelMessageLength[k], bytes, false, true);
            break;
        }
    }
}

HRESULT CompIMPEventFilter::filterInfo(int* a, int* b, int* c)
{
    if (a)
        *a = 2;
    if (b)
        *b = 2;
    if (c)
        *c = 7;
    return S_OK;
}

HRESULT CompIMPEventFilter::acceptsKinds(int kinds)
{
    return (kinds & 7) ? S_OK : E_FAIL;
}

void CompIMPEventFilter::setPortCount(int count)
{
    QMutexLocker guard(&m_lock);
    m_ports.fill(nullptr, qMax(0, count));
}

void CompIMPEventFilter::setPort(int index, TInputOutput* port)
{
    QMutexLocker guard(&m_lock);
    if (index >= 0 && index < m_ports.size())
        m_ports[index] = port;
}

int CompIMPEventFilter::portCount()
{
    QMutexLocker guard(&m_lock);
    return int(m_ports.size());
}

void CompIMPEventFilter::setEnabled(bool on)
{
    m_enabled = on;
    if (!on) {
        QMutexLocker guard(&m_lock);
        if (m_buffer)
            m_buffer->clear();
    }
}

int CompIMPEventFilter::bufferedCount()
{
    QMutexLocker guard(&m_lock);
    return m_buffer ? m_buffer->count() : 0;
}

quint64 CompIMPEventFilter::droppedCount()
{
    QMutexLocker guard(&m_lock);
    return m_buffer ? m_buffer->dropped() : 0;
}
