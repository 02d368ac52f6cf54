#include "CircularBuffer.h"

#include <algorithm>
#include <cstring>

CircularBuffer::CircularBuffer(long size) : m_storage(new unsigned char[size > 0 ? size : 1]), m_size(size > 0 ? size : 0)
{
}

CircularBuffer::~CircularBuffer()
{
    delete[] m_storage;
}

long CircularBuffer::write(const unsigned char* src, long n)
{
    if (n <= 0 || !src || n > m_size - avail())
        return 0;
    long pos = m_write.load(std::memory_order_relaxed);
    long remaining = n;
    while (remaining > 0) {
        const long piece = std::min(remaining, m_size - pos);
        std::memcpy(m_storage + pos, src + (n - remaining), static_cast<size_t>(piece));
        remaining -= piece;
        pos += piece;
        if (pos == m_size)
            pos = 0;
    }
    m_write.store(pos, std::memory_order_release);
    m_count.fetch_add(n, std::memory_order_acq_rel);
    return n;
}

unsigned char* CircularBuffer::contiguous(long n)
{
    const long pos = m_read.load(std::memory_order_relaxed);
    if (n < 0 || avail() < n || m_size - pos < n)
        return nullptr;
    return m_storage + pos;
}

long CircularBuffer::read(unsigned char* dst, long n)
{
    n = std::min(n, avail());
    if (n <= 0)
        return 0;
    long pos = m_read.load(std::memory_order_relaxed);
    long remaining = n;
    while (remaining > 0) {
        const long piece = std::min(remaining, m_size - pos);
        if (dst)
            std::memcpy(dst + (n - remaining), m_storage + pos, static_cast<size_t>(piece));
        remaining -= piece;
        pos += piece;
        if (pos == m_size)
            pos = 0;
    }
    m_read.store(pos, std::memory_order_release);
    m_count.fetch_sub(n, std::memory_order_acq_rel);
    return n;
}
