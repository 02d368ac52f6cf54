// The pending set: a key is pending once however often it is added, keys
// are taken in ascending order behind the last key taken, and under eight
// writers and one taker every pending episode is taken exactly once, each
// key at most once per pass.

#include <CPrmCtrl.h>
#include <IMemAPI.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

uint32_t keyOf(uint32_t high, uint32_t middle, uint32_t low)
{
    return IMemAPI::observerKey(static_cast<int>(high), static_cast<int>(low), static_cast<int>(middle));
}

PENDING_ADRS adrsOf(uint32_t key)
{
    return {static_cast<uint32_t>(IMemAPI::keyBlock(key)), static_cast<uint32_t>(IMemAPI::keyChannel(key)),
            static_cast<uint32_t>(IMemAPI::keyParam(key))};
}

bool take(CPrmCtrl& c, uint32_t* key)
{
    uint32_t h = 99, m = 99, l = 99;
    if (!c.takePending(&h, &m, &l))
        return false;
    *key = keyOf(h, m, l);
    return true;
}

TEST(PendingSet, AKeyAddedTwiceIsTakenOnce)
{
    CPrmCtrl c;
    c.addPending({64, 0, 1});
    c.addPending({64, 0, 1});
    EXPECT_EQ(c.pendingCount(), 1);
    uint32_t h = 0, m = 9, l = 0;
    ASSERT_TRUE(c.takePending(&h, &m, &l));
    EXPECT_EQ(keyOf(h, m, l), 0x4000100u);
    EXPECT_EQ(h, 64u);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(l, 1u);
    EXPECT_FALSE(c.takePending(&h, &m, &l));
    EXPECT_EQ(c.pendingCount(), 0);
}

TEST(PendingSet, TakesAscendAndRotateBehindTheLastKeyTaken)
{
    CPrmCtrl c;
    uint32_t k = 0;
    EXPECT_FALSE(take(c, &k)); // an empty set
    for (uint32_t key : {0x4100020u, 0x100000u, 0x4000100u})
        c.addPending(adrsOf(key));
    std::vector<uint32_t> order;
    while (take(c, &k))
        order.push_back(k);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x100000u, 0x4000100u, 0x4100020u}));

    // Cursor behind 0x4100020: a smaller key comes after the wrap, and a key
    // that becomes pending again while others wait is taken in its turn.
    c.addPending(adrsOf(0x4000100u));
    c.addPending(adrsOf(0x100000u));
    ASSERT_TRUE(take(c, &k));
    EXPECT_EQ(k, 0x100000u);
    c.addPending(adrsOf(0x100000u)); // behind the cursor now
    c.addPending(adrsOf(0x4100020u));
    order.clear();
    while (take(c, &k))
        order.push_back(k);
    EXPECT_EQ(order, (std::vector<uint32_t>{0x4000100u, 0x4100020u, 0x100000u}));
    // The low part takes twelve bits.
    c.addPending({0x40, 0x05, 0xABC});
    uint32_t h = 0, m = 0, l = 0;
    ASSERT_TRUE(c.takePending(&h, &m, &l));
    EXPECT_EQ(h, 0x40u);
    EXPECT_EQ(m, 0x05u);
    EXPECT_EQ(l, 0xABCu);
}

// Joins the threads within the limit; a thread still running then is
// blocked for good, which no later step could recover from.
void joinOrDie(std::vector<std::thread>& threads, std::chrono::seconds limit, const char* what)
{
    auto joiner = std::async(std::launch::async, [&] {
        for (std::thread& t : threads)
            t.join();
    });
    if (joiner.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << ": threads still running after " << limit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

TEST(PendingSet, EightWritersOneTakerEveryEpisodeOnceInRotatingOrder)
{
    constexpr int kWriters = 8;
    constexpr int kKeysEach = 4;
    constexpr int kRounds = 150;
    CPrmCtrl c;
    // Writer w owns keys of block 0x40 + w; an episode opens with an add of
    // the key and closes when the taker takes it.
    std::vector<std::atomic<int>> taken(kWriters * kKeysEach);
    std::map<uint32_t, int> slotOf;
    for (int w = 0; w < kWriters; ++w)
        for (int j = 0; j < kKeysEach; ++j)
            slotOf[keyOf(0x40 + w, j, 0x10 * j)] = w * kKeysEach + j;
    std::atomic<int> writersDone{0};
    std::atomic<bool> stalled{false};
    std::vector<uint32_t> sequence;

    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            for (int r = 0; r < kRounds && !stalled; ++r) {
                for (int j = 0; j < kKeysEach; ++j) {
                    const PENDING_ADRS a{static_cast<uint32_t>(0x40 + w), static_cast<uint32_t>(j),
                                         static_cast<uint32_t>(0x10 * j)};
                    c.addPending(a);
                }
                // The next episode of a key opens only after this one closed.
                const auto deadline = std::chrono::steady_clock::now() + 10s;
                for (int j = 0; j < kKeysEach; ++j) {
                    while (taken[w * kKeysEach + j].load() < r + 1) {
                        if (std::chrono::steady_clock::now() > deadline) {
                            stalled = true;
                            return;
                        }
                        std::this_thread::sleep_for(20us);
                    }
                }
            }
            ++writersDone;
        });
    }
    threads.emplace_back([&] {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!stalled && std::chrono::steady_clock::now() < deadline) {
            uint32_t key = 0;
            if (take(c, &key)) {
                sequence.push_back(key);
                auto it = slotOf.find(key);
                if (it == slotOf.end()) {
                    ADD_FAILURE() << "unknown key " << std::hex << key;
                    stalled = true;
                    return;
                }
                ++taken[it->second];
            } else if (writersDone.load() == kWriters) {
                return;
            } else {
                std::this_thread::sleep_for(10us);
            }
        }
    });
    joinOrDie(threads, 30s, "pending set");
    ASSERT_FALSE(stalled.load());
    for (const auto& t : taken)
        EXPECT_EQ(t.load(), kRounds);
    EXPECT_EQ(sequence.size(), static_cast<size_t>(kWriters * kKeysEach * kRounds));
    EXPECT_EQ(c.pendingCount(), 0);
    // Within a pass keys ascend; a key comes again only after a wrap.
    std::map<uint32_t, size_t> lastPass;
    size_t pass = 0;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0 && sequence[i] <= sequence[i - 1])
            ++pass;
        auto it = lastPass.find(sequence[i]);
        if (it != lastPass.end()) {
            ASSERT_LT(it->second, pass) << "key " << std::hex << sequence[i] << " twice in one pass";
        }
        lastPass[sequence[i]] = pass;
    }
}

} // namespace
