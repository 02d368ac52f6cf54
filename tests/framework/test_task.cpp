// The memory task: created once on first use, woken by alerts without
// losing any, stopped by its flag within a time limit, and reachable
// without a lock once it exists.

#include "FakeMemAPI.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Joins the threads within the limit; a thread still blocked then means a
// deadlock, which no later step could recover from.
void joinOrDie(std::vector<std::thread>& threads, std::chrono::seconds limit, const char* what)
{
    auto joiner = std::async(std::launch::async, [&] {
        for (std::thread& t : threads)
            t.join();
    });
    if (joiner.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << ": threads still blocked after " << limit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

// A pending set like the parameter controller's: writers add keys under
// its recursive mutex and alert the task while holding it; the task takes
// one key at a time under that mutex and alerts the key's observers after
// releasing it.
class PendingSet {
public:
    std::recursive_mutex mutex;
    QSet<quint32> pending;

    void add(StdIMemAPI& api, quint32 key)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        pending.insert(key);
        if (MemAPITask* task = api.MAPI_task(nullptr))
            task->alert();
    }
    bool take(quint32* key)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (pending.isEmpty())
            return false;
        *key = *pending.begin();
        pending.erase(pending.begin());
        return true;
    }
};

class DrainingTask : public MemAPITask {
public:
    DrainingTask(IMemAPI* api, PendingSet* set) : MemAPITask(api), m_set(set) {}
    ~DrainingTask() override { stopAndWait(10000); }
    std::atomic<int> rounds{0};

protected:
    void servicePending() override
    {
        ++rounds;
        quint32 key = 0;
        while (!stopRequested() && m_set->take(&key))
            alertProxy(IMemAPI::keyBlock(key), IMemAPI::keyParam(key), IMemAPI::keyChannel(key));
    }

private:
    PendingSet* m_set;
};

} // namespace

TEST(MemoryTask, CreatedOnceOnFirstUseAndStoppedByItsFlag)
{
    FakeMemAPI api;
    api.taskFactory = [](IMemAPI* owner) { return new MemAPITask(owner); };
    EXPECT_EQ(api.existingTask(), nullptr);

    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<MemAPITask*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = api.MAPI_task(nullptr);
        });
    joinOrDie(threads, 10s, "first use");

    EXPECT_EQ(api.tasksCreated, 1);
    ASSERT_NE(seen[0], nullptr);
    for (MemAPITask* t : seen)
        EXPECT_EQ(t, seen[0]);
    EXPECT_EQ(api.existingTask(), seen[0]);
    EXPECT_TRUE(seen[0]->isRunning());

    // Idle, it sleeps on its condition; the stop flag ends it.
    EXPECT_TRUE(api.stopTask(10000));
    EXPECT_EQ(api.existingTask(), nullptr);
    // No task is made again once the owner has stopped it.
    EXPECT_EQ(api.MAPI_task(nullptr), nullptr);
    EXPECT_EQ(api.tasksCreated, 1);
}

TEST(MemoryTask, WithoutATaskOfItsOwnTheBaseAnswersNone)
{
    StdIMemAPI api;
    int err = -1;
    EXPECT_EQ(api.MAPI_task(&err), nullptr);
    EXPECT_EQ(err, 0);
}

TEST(MemoryTask, WaitTakesEveryAlertBackAndHonoursItsLimit)
{
    FakeMemAPI api;
    MemAPITask task(&api); // not started: waits run on this thread
    EXPECT_FALSE(task.waitForAlert(20));

    task.alert();
    task.alert();
    EXPECT_EQ(task.wakeCount(), 2);
    EXPECT_TRUE(task.waitForAlert(1000));
    EXPECT_EQ(task.wakeCount(), 0);

    task.requestTermination();
    EXPECT_FALSE(task.waitForAlert(10000)); // returns at once when stopped
    EXPECT_TRUE(task.stopRequested());
}

TEST(MemoryTask, NoAlertIsLostWhileTheTaskDrains)
{
    FakeMemAPI api;
    PendingSet set;
    api.taskFactory = [&set](IMemAPI* owner) { return new DrainingTask(owner, &set); };

    constexpr int kWriters = 4;
    constexpr int kKeys = 250;
    std::vector<std::unique_ptr<CountingProxy>> observers;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            observers.push_back(std::make_unique<CountingProxy>());
            api.MAPI_registerObserver(observers.back().get(), IMemAPI::observerKey(64 + w, k, 0), nullptr);
        }

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeys; ++k)
                set.add(api, IMemAPI::observerKey(64 + w, k, 0));
        });
    joinOrDie(writers, 10s, "writers");

    // Every key reaches its observer, though the last alerts may arrive
    // while the task is still draining.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const auto& o : observers)
                if (o->calls == 0)
                    return false;
            return true;
        },
        10000));
    EXPECT_TRUE(api.stopTask(10000));
}

TEST(MemoryTask, LookupNeedsNoLockOnceTheTaskExists)
{
    FakeMemAPI api;
    api.taskFactory = [](IMemAPI* owner) { return new MemAPITask(owner); };
    MemAPITask* task = api.MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);

    std::latch held(1);
    std::promise<void> release;
    std::thread holder([&] {
        api.MAPI_lock(true);
        held.count_down();
        release.get_future().wait();
        api.MAPI_lock(false);
    });
    held.wait();

    auto lookup = std::async(std::launch::async, [&] { return api.MAPI_task(nullptr); });
    const bool answered = lookup.wait_for(10s) == std::future_status::ready;
    release.set_value();
    holder.join();
    ASSERT_TRUE(answered) << "the task lookup waited for the memory-API mutex";
    EXPECT_EQ(lookup.get(), task);
    EXPECT_TRUE(api.stopTask(10000));
}

// Writers that take the memory-API mutex and then the pending set's, others
// that take only the pending set's, and the task that takes the pending
// set's and then (alone) the memory-API mutex: with the task created in the
// middle of the race, every round must finish.
TEST(MemoryTask, PendingSetAndMemoryApiMutexNeverDeadlock)
{
    constexpr int kRounds = 20;
    constexpr int kPerWriter = 200;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        FakeMemAPI api;
        PendingSet set;
        api.taskFactory = [&set](IMemAPI* owner) { return new DrainingTask(owner, &set); };
        CountingProxy observer;
        const quint32 shared = IMemAPI::observerKey(64, 1, 0);
        api.MAPI_registerObserver(&observer, shared, nullptr);
        // The observer reads back under the memory-API mutex, as a control does.
        observer.onProcess = [&] { api.MAPI_getValue(64, 1, 0, 0, nullptr); };

        std::latch start(8);
        std::vector<std::thread> threads;
        for (int w = 0; w < 4; ++w)
            threads.emplace_back([&, w] { // a value write
                start.arrive_and_wait();
                for (int i = 0; i < kPerWriter; ++i) {
                    api.MAPI_lock(true);
                    api.MAPI_setValue(64, 1, 0, i, 0, 1);
                    set.add(api, i % 2 ? shared : IMemAPI::observerKey(64, 2 + w, i % 16));
                    api.MAPI_lock(false);
                }
            });
        for (int w = 0; w < 4; ++w)
            threads.emplace_back([&, w] { // a mute or solo change: no memory-API mutex
                start.arrive_and_wait();
                for (int i = 0; i < kPerWriter; ++i)
                    set.add(api, IMemAPI::observerKey(1, w % 2, i % 16));
            });
        joinOrDie(threads, 30s, "writers against the task");
        EXPECT_EQ(api.tasksCreated, 1);
        EXPECT_TRUE(waitUntil([&] { return observer.calls > 0; }, 10000));
        EXPECT_TRUE(api.stopTask(10000));
        api.MAPI_unregisterObserver(&observer, shared);
    }
}

namespace {

// A task that does not look at its stop flag until it is let go.
class StubbornTask : public MemAPITask {
public:
    StubbornTask(IMemAPI* api, std::shared_future<void> release) : MemAPITask(api), m_release(release) {}

protected:
    void run() override { m_release.wait(); }

private:
    std::shared_future<void> m_release;
};

class ShortWaitMemAPI : public FakeMemAPI {
public:
    explicit ShortWaitMemAPI(std::atomic<bool>* destroyed) : m_destroyed(destroyed) {}
    ~ShortWaitMemAPI() override { *m_destroyed = true; }

protected:
    int taskStopTimeoutMs() const override { return 50; }

private:
    std::atomic<bool>* m_destroyed;
};

} // namespace

TEST(MemoryTask, ATaskThatDoesNotEndInTimeKeepsItsMemoryApiAlive)
{
    std::promise<void> letGo;
    std::shared_future<void> released = letGo.get_future().share();
    std::atomic<bool> destroyed{false};
    auto* api = new ShortWaitMemAPI(&destroyed);
    api->taskFactory = [released](IMemAPI* owner) { return new StubbornTask(owner, released); };
    MemAPITask* task = api->MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);

    // The last reference goes while the task still runs: nothing it can
    // reach is freed.
    EXPECT_EQ(api->Release(), 0u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(api->existingTask(), task);

    letGo.set_value();
    EXPECT_TRUE(api->stopTask(10000));
    delete api;
    EXPECT_TRUE(destroyed);
}
