// Notifications reach observers on any thread; a control hands them to
// the GUI thread with MAPI_postObserverEvent.

#include "FakeMemAPI.h"

#include <TObserverProxy.h>

#include <NS_Utilities.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A control's side of the hand-over: off the GUI thread it only posts.
class GuiProxy : public TMemProxy {
public:
    std::atomic<int> offGui{0};
    std::atomic<int> onGui{0};
    std::atomic<bool> wrongThread{false};
    std::shared_ptr<std::atomic<int>> deliveries = std::make_shared<std::atomic<int>>(0);

    ~GuiProxy() override { disconnectMemAPI(); }
    void process(const quint8*, int, quint32) override
    {
        if (!NS_Utilities::mainThreadRunning()) {
            ++offGui;
            MAPI_postObserverEvent(memAPI(), this);
            return;
        }
        if (QThread::currentThread() != qApp->thread())
            wrongThread = true;
        ++onGui;
        ++*deliveries;
    }
};

class GuiObserverTask : public MemAPITask {
public:
    using MemAPITask::MemAPITask;
    std::atomic<int> keysToAlert{0};

protected:
    void servicePending() override
    {
        for (int n = keysToAlert.exchange(0); n > 0; --n)
            alertProxy(64, 1, 0);
    }
};

// A control's refresh, which reads its parameter under the memory API's
// lock: here with a time limit, so that a lock-order fault ends instead of
// hanging.
class ReadingProxy : public TMemProxy {
public:
    struct Seen {
        std::atomic<int> calls{0};
        std::atomic<bool> timedOut{false};
    };
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();

    ~ReadingProxy() override { disconnectMemAPI(); }
    void process(const quint8*, int, quint32) override
    {
        ++seen->calls;
        TMemAPIMutex& lock = static_cast<StdIMemAPI*>(memAPI())->mutex();
        QDeadlineTimer deadline(3000);
        while (!lock.tryLock()) {
            if (deadline.hasExpired()) {
                seen->timedOut = true;
                return;
            }
            QThread::yieldCurrentThread();
        }
        lock.unlock();
    }
};

} // namespace

TEST(ObserverEvents, TaskThreadNotificationReachesGuiThreadProxies)
{
    FakeMemAPI api;
    api.taskFactory = [](IMemAPI* owner) { return new GuiObserverTask(owner); };
    GuiProxy knob, field;
    knob.setMemAPI(&api);
    field.setMemAPI(&api);
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    api.MAPI_registerObserver(&knob, key, nullptr);
    api.MAPI_registerObserver(&field, key, nullptr);

    auto* task = static_cast<GuiObserverTask*>(api.MAPI_task(nullptr));
    ASSERT_NE(task, nullptr);
    task->keysToAlert = 1;
    task->alert();

    EXPECT_TRUE(waitUntil([&] { return knob.onGui >= 1 && field.onGui >= 1; }));
    EXPECT_EQ(knob.offGui, 1);
    EXPECT_EQ(field.offGui, 1);
    EXPECT_FALSE(knob.wrongThread);
    EXPECT_FALSE(field.wrongThread);
    EXPECT_TRUE(api.stopTask(10000));
    api.MAPI_unregisterObserver(&knob, key);
    api.MAPI_unregisterObserver(&field, key);
}

TEST(ObserverEvents, FloodFromAWorkerBecomesOneGuiCall)
{
    FakeMemAPI api;
    GuiProxy proxy;
    std::vector<HRESULT> results;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            results.push_back(MAPI_postObserverEvent(&api, &proxy));
    });
    worker.join();
    ASSERT_EQ(results.size(), 100u);
    EXPECT_EQ(results.front(), S_OK);
    EXPECT_EQ(std::count(results.begin(), results.end(), S_FALSE), 99);

    EXPECT_TRUE(waitUntil([&] { return proxy.onGui == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.onGui, 1);

    // Once delivered, the next report is posted again.
    std::thread again([&] { EXPECT_EQ(MAPI_postObserverEvent(&api, &proxy), S_OK); });
    again.join();
    EXPECT_TRUE(waitUntil([&] { return proxy.onGui == 2; }));
}

TEST(ObserverEvents, ProxyDestroyedBeforeDeliveryIsNotCalled)
{
    FakeMemAPI api;
    auto proxy = std::make_unique<GuiProxy>();
    std::shared_ptr<std::atomic<int>> deliveries = proxy->deliveries;
    std::thread worker([&] { EXPECT_EQ(MAPI_postObserverEvent(&api, proxy.get()), S_OK); });
    worker.join();
    proxy.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(*deliveries, 0);
}

TEST(ObserverEvents, NothingIsPostedForNoProxyOrWhileSuspended)
{
    FakeMemAPI api;
    GuiProxy proxy;
    EXPECT_EQ(MAPI_postObserverEvent(&api, nullptr), E_POINTER);
    api.MAPI_suspendNotifications(true);
    EXPECT_EQ(MAPI_postObserverEvent(&api, &proxy), S_FALSE);
    api.MAPI_suspendNotifications(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.onGui, 0);
}

TEST(ObserverEvents, AProxyDestroyedUnderTheMemoryAPIsLockWhileItsDeliveryIsDueIsNotCalled)
{
    // Windows are destroyed under the memory API's lock; a delivery due at
    // that moment waits for the lock and then finds no proxy, instead of
    // holding the proxy while it waits.
    FakeMemAPI api;
    auto* proxy = new ReadingProxy;
    proxy->setMemAPI(&api);
    const std::shared_ptr<ReadingProxy::Seen> seen = proxy->seen;
    ASSERT_EQ(MAPI_postObserverEvent(&api, proxy), S_OK);
    std::atomic<bool> holding{false};
    std::thread teardown([&] {
        api.MAPI_lock(true);
        holding = true;
        // The delivery's time to start on the GUI thread.
        for (int i = 0; i < 500 && seen->calls == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        delete proxy;
        api.MAPI_lock(false);
    });
    while (!holding)
        QThread::yieldCurrentThread();
    QCoreApplication::sendPostedEvents();
    teardown.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen->calls, 0);
    EXPECT_FALSE(seen->timedOut);
}

// A proxy bound to a second memory API leaves the first one completely:
// its registration there, and a refresh the first one has posted for it
// and not yet delivered. The second one's deliveries still get through.
TEST(ObserverEvents, AProxyHandedToAnotherMemoryApiHearsOnlyThatOne)
{
    const QString name = QStringLiteral("level");
    const quint32 key = IMemAPI::observerKey(64, 1, 0);
    FakeMemAPI first;
    FakeMemAPI second;
    first.names[name] = {64, 0, 1, 0, 1};
    second.names[name] = {64, 0, 1, 0, 1};
    GuiProxy proxy;
    proxy.setNamedAddress(name);
    ASSERT_EQ(first.MAPI_connectProxy(&proxy, 0), S_OK);
    ASSERT_TRUE(proxy.isConnected());

    std::thread([&] { first.notifyObservers(key, 1); }).join();
    ASSERT_EQ(proxy.offGui, 1); // and its refresh waits on the GUI thread

    ASSERT_EQ(second.MAPI_connectProxy(&proxy, 0), S_OK);
    EXPECT_EQ(proxy.memAPI(), &second);
    EXPECT_EQ(first.MAPI_findObserver(key), nullptr);
    ASSERT_NE(second.MAPI_findObserver(key), nullptr);
    EXPECT_TRUE(second.MAPI_findObserver(key)->contains(&proxy));

    std::thread([&] { first.notifyObservers(key, 1); }).join();
    EXPECT_EQ(proxy.offGui, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(proxy.onGui, 0) << "the first memory API's refresh was dropped";

    std::thread([&] { second.notifyObservers(key, 1); }).join();
    EXPECT_EQ(proxy.offGui, 2);
    EXPECT_TRUE(waitUntil([&] { return proxy.onGui == 1; }));
}

// A memory API that goes clears the pointer of every proxy it bound, also
// of one whose address found no parameter, so binding that proxy again
// elsewhere never reaches the object that has gone.
TEST(ObserverEvents, AMemoryApiThatGoesLeavesNoProxyPointingAtIt)
{
    GuiProxy unbound;
    unbound.setNamedAddress(QStringLiteral("nowhere"));
    {
        FakeMemAPI gone;
        ASSERT_EQ(gone.MAPI_connectProxy(&unbound, 0), S_OK);
        EXPECT_FALSE(unbound.isConnected());
        EXPECT_EQ(unbound.memAPI(), &gone);
    }
    EXPECT_EQ(unbound.memAPI(), nullptr);
    FakeMemAPI next;
    EXPECT_EQ(next.MAPI_connectProxy(&unbound, 0), S_OK);
    EXPECT_EQ(unbound.memAPI(), &next);
}
