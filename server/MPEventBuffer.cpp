#include "MPEventBuffer.h"

#include <QMutexLocker>

#include <cstring>

namespace {
constexpr int kMinimumCapacity = 16;
} // namespace

MPEventBuffer::MPEventBuffer(int capacity)
{
    m_ring.resize(qMax(capacity, kMinimumCapacity));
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
    if (m_count >= m_ring.size()) {
        // Full: the newest record is the one that goes.
        discard(*event);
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
