/*
 * Keeps MIDI event records in a ring that doubles when full and shrinks back once drained. Records
 * live in m_count slots from m_head, wrapping at the ring's end. The public members that touch
 * this state take m_lock, which must stay recursive because clear() calls pop() while holding it.
 */
#include "MPEventBuffer.h"

#include <QMutexLocker>

#include <cstring>

namespace {
// Keeps the ring from having zero slots, so the modulo by its size is defined.
constexpr int kMinimumCapacity = 16;
} // namespace

// Capacity 100 with limit 250 grows 100, 200, 250; capacity 4 with limit 0 stays at 16.
MPEventBuffer::MPEventBuffer(int capacity, int limit)
    : m_baseCapacity(qMax(capacity, kMinimumCapacity)), m_limit(qMax(limit, m_baseCapacity))
{
    m_ring.resize(m_baseCapacity);
}

// Needs m_lock held and newSize no smaller than m_count. With 16 slots and head 14, record 3 comes
// from slot 1.
void MPEventBuffer::resize(int newSize)
{
    QVector<MPEvent> ring(newSize);
    for (int i = 0; i < m_count; ++i)
        ring[i] = m_ring[(m_head + i) % m_ring.size()];
    m_ring.swap(ring);
    m_head = 0;
}

MPEventBuffer::~MPEventBuffer()
{
    clear();
}

void MPEventBuffer::discard(MPEvent& event)
{
    if ((event.kind & MPEvent::kDataKinds) && event.data)
        CoTaskMemFree(event.data);
    event.data = nullptr;
    event.kind = MPEvent::Empty;
}

bool MPEventBuffer::push(MPEvent* event)
{
    if (!event)
        return false;
    QMutexLocker guard(&m_lock);
    if (m_count >= m_ring.size() && m_ring.size() < m_limit)
        resize(int(qMin<qsizetype>(m_ring.size() * 2, m_limit)));
    if (m_count >= m_ring.size()) {
        // Full at the limit: the newest record is the one that goes.
        discard(*event);
        ++m_dropped;
        return false;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = *event;
    ++m_count;
    return true;
}

MPEvent MPEventBuffer::pop()
{
    QMutexLocker guard(&m_lock);
    MPEvent out;
    if (m_count == 0) {
        std::memset(&out, 0, sizeof out);
        out.kind = MPEvent::Empty;
        return out;
    }
    out = m_ring[m_head];
    m_head = (m_head + 1) % int(m_ring.size());
    --m_count;
    // Shrinks only when empty, so no record needs to fit the smaller ring.
    if (m_count == 0 && m_ring.size() > m_baseCapacity)
        resize(m_baseCapacity);
    return out;
}

void MPEventBuffer::clear()
{
    QMutexLocker guard(&m_lock);
    while (m_count > 0) {
        MPEvent e = pop();
        discard(e);
    }
}

int MPEventBuffer::count() const
{
    QMutexLocker guard(&m_lock);
    return m_count;
}

int MPEventBuffer::capacity() const
{
    QMutexLocker guard(&m_lock);
    return int(m_ring.size());
}

quint64 MPEventBuffer::dropped() const
{
    QMutexLocker guard(&m_lock);
    return m_dropped;
}
