#pragma once

// A ring of host MIDI event records between the host's thread, which hands
// them in, and the pusher thread, which delivers them to the core. A record
// that carries data owns it: whatever leaves the buffer without being
// delivered has its data freed here.
//
// The pusher can be kept off the processor for as long as a whole dump
// takes to arrive when the machine is busy, so a ring that may grow keeps
// records while it waits: late input, not lost input. The limit bounds the
// memory a core that never takes its input can cost; whatever is refused
// there is counted.

#include <MPHostInterfaces.h>
#include <corliss_export.h>

#include <QRecursiveMutex>
#include <QVector>

class CORLISS_EXPORT MPEventBuffer {
public:
    // Capacity as asked, at least 16 records. A full ring doubles, up to
    // `limit` records; a limit below the capacity keeps the size fixed.
    explicit MPEventBuffer(int capacity, int limit = 0);
    ~MPEventBuffer();

    // Stores a copy at the end. When the buffer is full at its limit, the
    // record's data is freed, *event is marked consumed (kind 1) and the
    // drop is counted; answers whether it was stored.
    bool push(MPEvent* event);
    // The oldest record; kind 1 when the buffer is empty. A ring that grew
    // goes back to its first size once it is empty.
    MPEvent pop();
    // Pops everything, freeing data.
    void clear();

    int count() const;
    int capacity() const;
    // Records refused at the limit since construction.
    quint64 dropped() const;

    // Frees the data a record carries and marks it consumed.
    static void discard(MPEvent& event);

    MPEventBuffer(const MPEventBuffer&) = delete;
    MPEventBuffer& operator=(const MPEventBuffer&) = delete;

private:
    // Unrolls the ring into one of newSize records, oldest first.
    void resize(int newSize);

    QVector<MPEvent> m_ring;
    int m_head = 0;
    int m_count = 0;
    int m_baseCapacity;
    int m_limit;
    quint64 m_dropped = 0;
    mutable QRecursiveMutex m_lock;
};
