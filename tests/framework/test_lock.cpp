// The memory-API mutex: recursive for its holder, exclusive for everyone
// else, and not to be released by a thread that does not hold it.

#include "FakeMemAPI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

namespace {

HRESULT tryLockElsewhere(StdIMemAPI& api)
{
    return std::async(std::launch::async, [&] {
        const HRESULT hr = api.MAPI_tryLock();
        if (hr == S_OK)
            api.MAPI_lock(false);
        return hr;
    }).get();
}

} // namespace

TEST(MemApiLock, NestsForItsHolderAndExcludesOthers)
{
    FakeMemAPI api;
    EXPECT_EQ(tryLockElsewhere(api), S_OK);

    EXPECT_EQ(api.MAPI_lock(true), S_OK);
    EXPECT_EQ(api.MAPI_lock(true), S_OK);
    EXPECT_EQ(api.MAPI_tryLock(), S_OK); // the holder may nest with tryLock too
    EXPECT_EQ(api.mutex().depth(), 3);
    EXPECT_EQ(tryLockElsewhere(api), S_FALSE);

    // Another thread cannot release it.
    const HRESULT foreignUnlock = std::async(std::launch::async, [&] { return api.MAPI_lock(false); }).get();
    EXPECT_EQ(foreignUnlock, E_FAIL);
    EXPECT_EQ(tryLockElsewhere(api), S_FALSE);

    EXPECT_EQ(api.MAPI_lock(false), S_OK);
    EXPECT_EQ(api.MAPI_lock(false), S_OK);
    EXPECT_EQ(tryLockElsewhere(api), S_FALSE);
    EXPECT_EQ(api.MAPI_lock(false), S_OK);
    EXPECT_EQ(tryLockElsewhere(api), S_OK);

    // Unlocking a free mutex is refused, not undefined.
    EXPECT_EQ(api.MAPI_lock(false), E_FAIL);
}

TEST(MemApiLock, WaitingThreadGetsItOnceReleased)
{
    FakeMemAPI api;
    api.MAPI_lock(true);
    std::atomic<bool> got{false};
    auto waiter = std::async(std::launch::async, [&] {
        api.MAPI_lock(true);
        got = true;
        api.MAPI_lock(false);
    });
    EXPECT_EQ(waiter.wait_for(50ms), std::future_status::timeout);
    EXPECT_FALSE(got);
    api.MAPI_lock(false);
    ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(got);
}
