/*
 * Checks a byte ring in which a write goes in whole or not at all, while a read takes as much as
 * there is, up to the amount asked for. The first tests follow the head and tail positions by hand
 * on tiny rings. The last one runs a writer and a reader on two threads and compares an
 * order-dependent checksum of both sides.
 */
#include "CircularBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> bytes(std::initializer_list<int> v)
{
    std::vector<unsigned char> out;
    for (int b : v)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}

} // namespace

TEST(CircularBuffer, WrapsAndReportsContiguousRuns)
{
    CircularBuffer ring(8);
    const auto six = bytes({1, 2, 3, 4, 5, 6});
    const auto five = bytes({7, 8, 9, 10, 11});
    unsigned char out[16] = {};

    EXPECT_EQ(ring.write(six.data(), 6), 6);
    EXPECT_EQ(ring.read(out, 4), 4);
    EXPECT_EQ(ring.write(five.data(), 5), 5);
    EXPECT_EQ(ring.avail(), 7);
    // Head is the next write position, (6 + 5) % 8 = 3, and tail the next read position, 4. The 7
    // unread bytes run from 4 to the end and on to 2.
    EXPECT_EQ(ring.head(), 3);
    EXPECT_EQ(ring.tail(), 4);
    // Unread: 5 6 7 8 | 9 10 11 — the run wraps after four bytes.
    EXPECT_EQ(ring.contiguous(5), nullptr);
    ASSERT_NE(ring.contiguous(4), nullptr);
    EXPECT_EQ(ring.contiguous(4)[0], 5);

    EXPECT_EQ(ring.read(out, 16), 7);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 7), bytes({5, 6, 7, 8, 9, 10, 11}));
}

TEST(CircularBuffer, FullEmptyAndDiscard)
{
    CircularBuffer ring(4);
    unsigned char out[4];
    const auto four = bytes({1, 2, 3, 4});
    EXPECT_EQ(ring.read(out, 1), 0);
    EXPECT_EQ(ring.write(four.data(), 4), 4);
    EXPECT_EQ(ring.write(four.data(), 1), 0);
    // With a null target the bytes are skipped but still count as read; only the 4 is left.
    EXPECT_EQ(ring.read(nullptr, 3), 3);
    EXPECT_EQ(ring.avail(), 1);
    EXPECT_EQ(ring.read(out, 4), 1);
    EXPECT_EQ(out[0], 4);
}

// A record that does not fit is refused whole: the ring keeps only whole
// records, so a reader never takes the tail of one for the next header.
TEST(CircularBuffer, RecordIsWrittenWholeOrNotAtAll)
{
    CircularBuffer ring(8);
    const auto six = bytes({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(ring.write(six.data(), 6), 6);
    // Two bytes are free and three are asked for, so nothing is written and head stays at 6.
    EXPECT_EQ(ring.write(six.data(), 3), 0);
    EXPECT_EQ(ring.avail(), 6);
    EXPECT_EQ(ring.head(), 6);
    EXPECT_EQ(ring.write(six.data(), 2), 2);
    EXPECT_EQ(ring.avail(), 8);
}

TEST(CircularBuffer, OneProducerOneConsumerKeepEveryByte)
{
    constexpr uint64_t kTotal = 50ull * 1024 * 1024;
    CircularBuffer ring(61); // odd size: records wrap at every offset
    std::atomic<bool> producerDone{false};
    uint64_t sentSum = 0, receivedSum = 0, received = 0;

    std::thread producer([&] {
        uint32_t seed = 12345;
        uint64_t sent = 0;
        unsigned char record[32];
        while (sent < kTotal) {
            seed = seed * 1664525u + 1013904223u;
            // seed >> 27 is 0 to 31, so a record has 1 to 32 bytes and fits both the array and the
            // empty ring. The minimum cuts the last record to end exactly at kTotal.
            const long n = static_cast<long>(std::min<uint64_t>(1 + (seed >> 27), kTotal - sent));
            for (long i = 0; i < n; ++i) {
                seed = seed * 1664525u + 1013904223u;
                record[i] = static_cast<unsigned char>(seed >> 24);
            }
            while (ring.write(record, n) == 0)
                std::this_thread::yield();
            for (long i = 0; i < n; ++i)
                sentSum = sentSum * 31 + record[i];
            sent += static_cast<uint64_t>(n);
        }
        producerDone = true;
    });

    unsigned char chunk[40];
    while (received < kTotal) {
        // Asks for 1 to 40 bytes, so reads end at other places than records do and never overrun
        // chunk.
        const long n = ring.read(chunk, 1 + static_cast<long>(received % 40));
        if (n == 0) {
            // The flag is read before avail. It is set after the last write, so an empty ring seen
            // after it stays empty. If bytes were lost, the loop ends here and the checks below
            // fail instead of the test hanging.
            if (producerDone && ring.avail() == 0)
                break;
            std::this_thread::yield();
            continue;
        }
        for (long i = 0; i < n; ++i)
            receivedSum = receivedSum * 31 + chunk[i];
        received += static_cast<uint64_t>(n);
    }
    // The join also makes the producer's plain sentSum visible to this thread.
    producer.join();
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(receivedSum, sentSum);
    EXPECT_EQ(ring.avail(), 0);
}
