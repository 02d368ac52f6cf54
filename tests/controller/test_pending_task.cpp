// The controller's pending set with a real memory task: writers add under
// the memory-API mutex (as a write through the memory API does) and without
// it (as the special functions and the remote control do), while the task
// takes the keys and has their observers notified under the memory-API
// mutex. Adding asks for the task while holding the pending mutex; since
// the task lookup takes no lock, nothing deadlocks, and every key reaches
// its observers.

#include <CPrmCtrl.h>
#include <MemAPITask.h>
#include <StdIMemAPI.h>
#include <TMemProxy.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Takes the controller's pending keys and alerts their observers, as the
// core's memory task does.
class PendingTask : public MemAPITask {
public:
    PendingTask(IMemAPI* api, CPrmCtrl* ctrl) : MemAPITask(api), m_ctrl(ctrl) {}

protected:
    void servicePending() override
    {
        uint32_t h = 0, m = 0, l = 0;
        while (!stopRequested() && m_ctrl->takePending(&h, &m, &l))
            alertProxy(static_cast<int>(h), static_cast<int>(l), static_cast<int>(m));
    }

private:
    CPrmCtrl* m_ctrl;
};

class TaskMemAPI : public StdIMemAPI {
public:
    CPrmCtrl* ctrl = nullptr;
    std::atomic<int> created{0};

protected:
    MemAPITask* createTask() override
    {
        ++created;
        return new PendingTask(this, ctrl);
    }
};

class CountingObserver : public TMemProxyBasic {
public:
    std::atomic<int> calls{0};
    void process(const quint8*, int, quint32) override { ++calls; }
};

void joinOrDie(std::vector<std::thread>& threads, std::chrono::seconds limit, const char* what)
{
    auto joiner = std::async(std::launch::async, [&] {
        for (std::thread& t : threads)
            t.join();
    });
    if (joiner.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << what << ": threads still blocked after " << limit.count() << " s (deadlock)";
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

TEST(PendingTask, WritersWithAndWithoutTheMemoryApiMutexNeverDeadlock)
{
    TaskMemAPI* api = new TaskMemAPI;
    CPrmCtrl ctrl(api);
    api->ctrl = &ctrl;

    constexpr int kKeys = 64;
    std::vector<CountingObserver> observers(kKeys);
    for (int k = 0; k < kKeys; ++k)
        ASSERT_EQ(api->MAPI_registerObserver(&observers[k], IMemAPI::observerKey(0x40, k, k % 4), nullptr), S_OK);

    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int w = 0; w < 8; ++w) {
        const bool locked = w % 2 == 0;
        threads.emplace_back([&, w, locked] {
            for (int r = 0; r < kRounds; ++r) {
                const int k = (r * 7 + w) % kKeys;
                const PENDING_ADRS a{0x40, static_cast<uint32_t>(k % 4), static_cast<uint32_t>(k)};
                if (locked) {
                    StdIMemAPI::Locker lock(api);
                    ctrl.addPending(a);
                    // A nested add, as a write that runs special functions does.
                    ctrl.addPending({1, static_cast<uint32_t>(k % 16), 0});
                } else {
                    ctrl.addPending(a);
                }
            }
        });
    }
    // A reader that holds the memory-API mutex and asks for the task, as
    // the memory API's own operations do.
    threads.emplace_back([&] {
        for (int r = 0; r < kRounds; ++r) {
            StdIMemAPI::Locker lock(api);
            ASSERT_NE(api->MAPI_task(nullptr), nullptr);
        }
    });
    joinOrDie(threads, 30s, "writers and task");
    EXPECT_EQ(api->created.load(), 1);

    // The task drains what is left; every key was notified at least once.
    const auto allNotified = [&] {
        for (const CountingObserver& o : observers)
            if (o.calls.load() == 0)
                return false;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((ctrl.pendingCount() > 0 || !allNotified()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ctrl.pendingCount(), 0);
    for (int k = 0; k < kKeys; ++k)
        EXPECT_GT(observers[k].calls.load(), 0) << k;

    EXPECT_TRUE(api->stopTask(5000));
    for (int k = 0; k < kKeys; ++k)
        api->MAPI_unregisterObserver(&observers[k], IMemAPI::observerKey(0x40, k, k % 4));
    api->terminate();
    api->Release();
}

} // namespace
