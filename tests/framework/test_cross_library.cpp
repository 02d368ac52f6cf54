// Interfaces and bases cross shared objects with one type identity, so a
// run-time cast finds them in objects made by another library.

#include <CSimpleNotifier.h>
#include <StdIMemAPI.h>

#include <gtest/gtest.h>

extern "C" IMemAPI* peer_createMemAPI();
extern "C" QObject* peer_createControl(QObject* parent);
extern "C" QObject* peer_createNotifier(QObject* parent);

TEST(CrossLibrary, RunTimeCastsFindFrameworkBasesOfAnotherLibrarysObjects)
{
    IMemAPI* api = peer_createMemAPI();
    auto* std = dynamic_cast<StdIMemAPI*>(api);
    ASSERT_NE(std, nullptr);
    EXPECT_EQ(api->MAPI_sampleRate(nullptr), 48000);

    QObject owner;
    QObject* control = peer_createControl(&owner);
    auto* proxy = dynamic_cast<TMemProxy*>(control);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(dynamic_cast<TMemProxyBasic*>(control), nullptr);
    EXPECT_EQ(dynamic_cast<CSimpleNotifier*>(control), nullptr);

    QObject* notifier = peer_createNotifier(&owner);
    EXPECT_NE(qobject_cast<CSimpleNotifier*>(notifier), nullptr);
    EXPECT_NE(dynamic_cast<CSimpleNotifier*>(notifier), nullptr);

    // Registered across the boundary and forgotten when the control goes.
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    EXPECT_EQ(api->MAPI_registerObserver(proxy, key, nullptr), S_OK);
    delete control;
    EXPECT_EQ(api->MAPI_findObserver(key), nullptr);
    EXPECT_EQ(api->Release(), 0u);
}
