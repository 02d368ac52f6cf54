#pragma once

// A ring of host MIDI event records between the host's thread, which hands
// them in, and the pusher thread, which delivers them to the core. A record
// that carries data owns it: whatever leaves the buffer without being
// delivered has its data freed here.

#include <MPHostInterfaces.h>
#include <corliss_export.h>

#include <QRecursiveMutex>
#include <QVector>

class CORLISS_EXPORT MPEventBuffer {
public:
    // Capacity as asked, at least 16 records.
    explicit MPEventBuffer(int capacity);
    ~MPEventBuffer();

    // Stores a copy at the end. When the buffer is full, the record's data
    // is freed and *event is marked consumed (kind 1); answers whether it
    // was stored.
    bool push(MPEvent* event);
    // The oldest record; kind 1 when the buffer is empty.
    MPEvent pop();
    // Pops everything, freeing data.
    void clear();

    int count() const;
    int capacity() const { return int(m_ring.size()); }

    // Frees the data a record carries and marks it consumed.
    static void discard(MPEvent& event);

    MPEventBuffer(const MPEventBuffer&) = delete;
    MPEventBuffer& operator=(const MPEventBuffer&) = delete;

private:
    QVector<MPEvent> m_ring;
    int m_head = 0;
    int m_count = 0;
    mutable QRecursiveMutex m_lock;
};
