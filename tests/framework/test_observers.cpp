// The observer registry: one list per packed address, shared by every
// control bound to that parameter.

#include "FakeMemAPI.h"

#include <TObserverProxy.h>

#include <gtest/gtest.h>

#include <memory>

TEST(ObserverKey, PacksBlockParamChannelAndSplitsBack)
{
    struct Case {
        int block, param, channel;
        quint32 key;
    };
    const Case cases[] = {
        {64, 1, 0, 0x4000100u},           // a common parameter of part 0
        {1, 0, 5, 0x100005u},             // mute of part 5
        {1, 2, 3, 0x100203u},             // switch bit 3
        {0x41, 0x123, 0x7F, 0x411237Fu},  // a low part of 12 bits
        {0x4C, 0x02, 0x10, 0x4C00210u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(IMemAPI::observerKey(c.block, c.param, c.channel), c.key);
        EXPECT_EQ(IMemAPI::keyBlock(c.key), c.block);
        EXPECT_EQ(IMemAPI::keyParam(c.key), c.param);
        EXPECT_EQ(IMemAPI::keyChannel(c.key), c.channel);
    }
    // Neither the param nor the channel may spill into its neighbour.
    EXPECT_EQ(IMemAPI::observerKey(2, 0x1FFF, 0), IMemAPI::observerKey(2, 0xFFF, 0));
    EXPECT_EQ(IMemAPI::observerKey(2, 1, 0x1FF), IMemAPI::observerKey(2, 1, 0xFF));

    // A bound proxy's key: block = high, param = low, channel = middle.
    CountingProxy proxy;
    proxy.setCurrentAddress({65, 2, 32, 0, 16});
    EXPECT_EQ(proxy.observerKey(), IMemAPI::observerKey(65, 32, 2));
}

TEST(ObserverRegistry, SharedKeyNotifiesEveryObserverOfItOnly)
{
    FakeMemAPI api;
    CountingProxy knob, field, other;
    const quint32 key = IMemAPI::observerKey(65, 32, 2);
    const quint32 otherKey = IMemAPI::observerKey(65, 32, 3);

    TObserverProxy* record = nullptr;
    EXPECT_EQ(api.MAPI_registerObserver(&knob, key, &record), S_OK);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->key(), key);
    EXPECT_EQ(api.MAPI_registerObserver(&field, key, nullptr), S_OK);
    EXPECT_EQ(api.MAPI_registerObserver(&other, otherKey, nullptr), S_OK);
    // A second registration of the same observer adds nothing.
    EXPECT_EQ(api.MAPI_registerObserver(&field, key, nullptr), S_FALSE);
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, key, nullptr), E_POINTER);

    ASSERT_NE(api.MAPI_findObserver(key), nullptr);
    EXPECT_EQ(api.MAPI_findObserver(key)->count(), 2);

    api.notifyObservers(key, IMemAPI::kInternalChange);
    EXPECT_EQ(knob.calls, 1);
    EXPECT_EQ(field.calls, 1);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(knob.lastExtra, IMemAPI::kInternalChange);

    // Unregistering one control leaves the other bound.
    EXPECT_EQ(api.MAPI_unregisterObserver(&knob, key), S_OK);
    EXPECT_EQ(api.MAPI_unregisterObserver(&knob, key), S_FALSE);
    EXPECT_EQ(api.MAPI_unregisterObserver(&field, otherKey), S_FALSE);
    api.MAPI_findObserver(key)->refresh(0);
    EXPECT_EQ(knob.calls, 1);
    EXPECT_EQ(field.calls, 2);
    EXPECT_EQ(field.lastExtra, 0u);

    EXPECT_EQ(api.MAPI_unregisterObserver(&field, key), S_OK);
    EXPECT_EQ(api.MAPI_findObserver(key), nullptr);
    api.notifyObservers(key, 1);
    EXPECT_EQ(field.calls, 2);

    // Refreshing everything reaches what is still registered.
    api.refreshAllObservers(0);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(api.MAPI_unregisterObserver(&other, otherKey), S_OK);
}

TEST(ObserverRegistry, ObserverRemovedDuringARoundIsNotCalledAfterwards)
{
    FakeMemAPI api;
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    CountingProxy first;
    auto second = std::make_unique<CountingProxy>();
    CountingProxy third;
    api.MAPI_registerObserver(&first, key, nullptr);
    api.MAPI_registerObserver(second.get(), key, nullptr);
    api.MAPI_registerObserver(&third, key, nullptr);

    // The first observer's reaction destroys the second one (a window
    // closing) and unregisters itself.
    first.onProcess = [&] {
        second.reset();
        api.MAPI_unregisterObserver(&first, key);
    };
    api.notifyObservers(key, 1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(third.calls, 1);
    ASSERT_NE(api.MAPI_findObserver(key), nullptr);
    EXPECT_EQ(api.MAPI_findObserver(key)->observers(), QList<TMemProxyBasic*>{&third});
    api.MAPI_unregisterObserver(&third, key);
}

TEST(ObserverRegistry, DestroyedObserverAndDestroyedMemoryApiLeaveNoDanglingLink)
{
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    {
        FakeMemAPI api;
        auto proxy = std::make_unique<CountingProxy>();
        api.MAPI_registerObserver(proxy.get(), key, nullptr);
        api.MAPI_registerObserver(proxy.get(), key + 1, nullptr);
        proxy.reset(); // never unregistered by hand
        EXPECT_EQ(api.MAPI_findObserver(key), nullptr);
        EXPECT_EQ(api.MAPI_findObserver(key + 1), nullptr);
        api.notifyObservers(key, 1);
    }
    {
        // The memory API goes first: the proxy must not reach it later.
        CountingProxy proxy;
        auto api = std::make_unique<FakeMemAPI>();
        api->MAPI_registerObserver(&proxy, key, nullptr);
        api.reset();
    }
}

TEST(ObserverRegistry, SuspensionNestsAndSilencesEveryRoad)
{
    FakeMemAPI api;
    CountingProxy proxy;
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    api.MAPI_registerObserver(&proxy, key, nullptr);
    MemAPITask task(&api); // not started: its alerts run on this thread

    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(false);
    EXPECT_TRUE(api.MAPI_suspended());
    api.notifyObservers(key, 1);
    api.refreshAllObservers(0);
    task.alertProxy(64, 1, 0);
    EXPECT_EQ(proxy.calls, 0);

    api.MAPI_suspendNotifications(false);
    api.MAPI_suspendNotifications(false); // one too many is harmless
    EXPECT_FALSE(api.MAPI_suspended());
    task.alertProxy(64, 1, 0);
    EXPECT_EQ(proxy.calls, 1);
    EXPECT_EQ(proxy.lastExtra, IMemAPI::kInternalChange);
    task.alertProxy(64, 1, 1);
    EXPECT_EQ(proxy.calls, 1);
    api.MAPI_unregisterObserver(&proxy, key);
}
