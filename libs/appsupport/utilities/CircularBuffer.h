#pragma once

// A fixed-size byte ring for exactly one producer and one consumer thread,
// without locks: data are copied before the count is published, and space
// is released only after the reader has copied out.

#include <corliss_export.h>

#include <atomic>

class CORLISS_EXPORT CircularBuffer {
public:
    explicit CircularBuffer(long size);
    ~CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    long avail() const { return m_count.load(std::memory_order_acquire); }
    long head() const { return m_write.load(std::memory_order_acquire); }
    long tail() const { return m_read.load(std::memory_order_acquire); }
    long size() const { return m_size; }
    long space() const { return m_size - avail(); }

    // Writes all n bytes, or nothing when they do not fit: a record is never
    // cut short, so a reader cannot mistake its rest for the next record.
    // Answers n, or 0 when nothing was written.
    long write(const unsigned char* src, long n);
    // The next n bytes still to be read, if the ring holds them without
    // wrapping round; null otherwise. The read position stays where it is.
    unsigned char* contiguous(long n);
    // Consumes up to n bytes (a null dst discards them); answers how many.
    long read(unsigned char* dst, long n);

private:
    std::atomic<long> m_write{0};
    std::atomic<long> m_read{0};
    std::atomic<long> m_count{0};
    unsigned char* m_storage;
    long m_size;
};
