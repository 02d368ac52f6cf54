// The host's road: the core loaded by file name, the memory API made by its
// exported factory, ports and preferences attached, observers bound by named
// address, and values written from a worker thread.

#include "MemAPITestSupport.h"

#include <CapturingMIDIPort.h>
#include <IMemAPI.h>
#include <MemAPITask.h>
#include <TestPrefsQuery.h>

#include <QElapsedTimer>
#include <QLibrary>
#include <QPointer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The fixture resolves one exported function from the core's shared library, and the tests reach
// the rest through interface pointers whose references they balance by hand. A `QLibrary` does not
// unload when it is destroyed, so the factory's count carries over from one test to the next. That
// is why each test gives back the factory references it took: one left behind would make the first
// test's count of 3 come out as 4. Objects made by the factory are released before the factory
// itself.
typedef IUnknown* (*FactoryFn)();

// An interface id the memory API object must refuse.
constexpr IID kOtherIID = {0x0958ECAA, 0x6709, 0x4267, {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A}};

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib.setFileName(binDir() + QStringLiteral("/libcorliss_tlm21_console.so"));
        ASSERT_TRUE(lib.load()) << qPrintable(lib.errorString());
        // The lookup is by plain symbol name, so the export must keep C linkage; an unknown name
        // gives null.
        factoryFn = reinterpret_cast<FactoryFn>(lib.resolve("MemAPI_Factory"));
        ASSERT_NE(factoryFn, nullptr);
    }

    // Each successful call yields a new object with one reference, which the caller must release;
    // null means the factory refused the interface.
    IMemAPI* createMemAPI(IUnknown* factory)
    {
        void* out = nullptr;
        if (factory->QueryInterface(IID_IMemAPI, &out) != S_OK)
            return nullptr;
        return static_cast<IMemAPI*>(out);
    }

    QLibrary lib;
    FactoryFn factoryFn = nullptr;
};

} // namespace

TEST_F(Host, FactoryIsSharedCountedAndMadeAgainAfterItsLastRelease)
{
    IUnknown* a = factoryFn();
    IUnknown* b = factoryFn();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Two factory calls hold two references, so this one makes 3 and the release returns to 2, one
    // each for `a` and `b`.
    EXPECT_EQ(a->AddRef(), 3u);
    EXPECT_EQ(a->Release(), 2u);

    // Starts non-null, so that finding null afterwards proves the refusal cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(a->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(a->QueryInterface(IID_IMemAPI, nullptr), E_NOINTERFACE);

    IMemAPI* one = createMemAPI(a);
    IMemAPI* two = createMemAPI(a);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(one->QueryInterface(kOtherIID, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A granted query adds a reference on the same object: the count is 2, and the two releases
    // below give 1 and then 0.
    EXPECT_EQ(one->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(one));
    EXPECT_EQ(one->Release(), 1u);
    EXPECT_EQ(one->Release(), 0u);
    EXPECT_EQ(two->Release(), 0u);

    EXPECT_EQ(b->Release(), 1u);
    EXPECT_EQ(a->Release(), 0u);
    // The count had reached 0, so this call starts again at 1 and `AddRef` gives 2. The pointer is
    // not compared with `a`, since a new object may reuse the old address.
    IUnknown* c = factoryFn();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->AddRef(), 2u);
    c->Release();
    c->Release();
}

TEST_F(Host, WriteLeavesAtOnceAndObserversRefreshOnTheGuiThread)
{
    IUnknown* factory = factoryFn();
    IMemAPI* api = createMemAPI(factory);
    ASSERT_NE(api, nullptr);
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
    EXPECT_EQ(api->MAPI_midiPort(0), &port);
    EXPECT_EQ(api->MAPI_prefs(), &prefs);

    ProbeObserver volumeA(QStringLiteral("00kNormalCommon/kNrmComVolume"));
    // Shares its address with `volumeA`, so one write has to reach both observers.
    ProbeObserver volumeB(QStringLiteral("00kNormalCommon/kNrmComVolume"));
    ProbeObserver level(QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevel"));
    ASSERT_EQ(api->MAPI_connectProxy(&volumeA, 0), S_OK);
    ASSERT_EQ(api->MAPI_connectProxy(&volumeB, 0), S_OK);
    ASSERT_EQ(api->MAPI_connectProxy(&level, 2), S_OK);
    ASSERT_TRUE(volumeA.isConnected() && volumeB.isConnected() && level.isConnected());
    EXPECT_EQ(level.middle(), 2);

    const int volume = api->MAPI_getValue(volumeA.high(), volumeA.low(), volumeA.middle(), 0, nullptr);
    // Always differs from the present value (100 becomes 101, anything else 100), so a value
    // already held cannot satisfy the wait below.
    const int newVolume = volume == 100 ? 101 : 100;
    const int levelValue = api->MAPI_getValue(level.high(), level.low(), level.middle(), 0, nullptr);
    const int newLevel = levelValue == 90 ? 91 : 90;

    bool sentBeforeReturn = false;
    HRESULT hr1 = E_FAIL;
    HRESULT hr2 = E_FAIL;
    // The port is counted on the worker right after each write, so a message sent only later would
    // fail the check. The results are plain variables because they are read only after the join.
    std::thread worker([&] {
        hr1 = api->MAPI_setValue(volumeA.high(), volumeA.low(), volumeA.middle(), newVolume, 0, 0);
        const int afterFirst = static_cast<int>(port.sent().size());
        hr2 = api->MAPI_setValue(level.high(), level.low(), level.middle(), newLevel, 0, 0);
        sentBeforeReturn = afterFirst >= 1 && port.sent().size() >= 2;
    });
    worker.join();
    EXPECT_EQ(hr1, S_OK);
    EXPECT_EQ(hr2, S_OK);
    EXPECT_TRUE(sentBeforeReturn);
    ASSERT_FALSE(port.sent().isEmpty());
    // 0xF0 opens a MIDI system-exclusive message.
    EXPECT_EQ(static_cast<quint8>(port.sent().first().at(0)), 0xF0);

    // The refreshes need this thread's event loop, so the wait has to pump events rather than just
    // sleep.
    EXPECT_TRUE(pumpUntil([&] { return volumeA.lastValue == newVolume && volumeB.lastValue == newVolume
                                    && level.lastValue == newLevel; },
                          5000));
    EXPECT_GT(volumeA.offThreadCalls.load(), 0); // notified by the memory task, not by the writer
    EXPECT_NE(api->MAPI_task(nullptr), nullptr);

    // The observers are locals that outlive the API object, so they are unbound before its last
    // release.
    volumeA.disconnectMemAPI();
    volumeB.disconnectMemAPI();
    level.disconnectMemAPI();
    EXPECT_EQ(api->Release(), 0u);
    factory->Release();
}

TEST_F(Host, ReleaseEndsTheMemoryTaskWithinItsLimit)
{
    IUnknown* factory = factoryFn();
    IMemAPI* api = createMemAPI(factory);
    ASSERT_NE(api, nullptr);
    MemAPITask* task = api->MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->isRunning());
    // Becomes null when the task object is destroyed, so it can be checked after the release where
    // `task` itself could not.
    QPointer<QThread> watch(task);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(api->Release(), 0u);
    EXPECT_LT(t.elapsed(), 10000);
    // The task object is deleted only after its thread ended by itself.
    EXPECT_TRUE(watch.isNull());
    factory->Release();
}

TEST_F(Host, ReleaseFromAHostThreadLeavesTheGuiObjectsToTheGuiThread)
{
    IUnknown* factory = factoryFn();
    IMemAPI* api = nullptr;
    // The creating thread has ended before the object is used, yet the document must belong to the
    // application's thread, whose event loop can still serve it.
    std::thread creator([&] { api = createMemAPI(factory); });
    creator.join();
    ASSERT_NE(api, nullptr);
    QPointer<QObject> document(api->MAPI_qself());
    ASSERT_FALSE(document.isNull());
    EXPECT_EQ(document->thread(), QCoreApplication::instance()->thread());
    api->MAPI_task(nullptr);
    // Starts at 1, so that 0 can only have come from `Release`.
    ULONG left = 1;
    std::thread releaser([&] { left = api->Release(); });
    releaser.join();
    EXPECT_EQ(left, 0u);
    // Deferred deletions run when the event loop comes round, as they do in
    // the editor's loop.
    EXPECT_TRUE(pumpUntil(
        [&] {
            // Deferred deletions are asked for by type because Qt's ordinary event processing
            // outside a running loop leaves them queued.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return document.isNull();
        },
        2000));
    factory->Release();
}
