// A window's notifiers handed from one memory-API object to another and
// back while the first one's memory task is delivering a stream of writes
// to them. Under ThreadSanitizer this is where the proxy's pointer to its
// memory API and the two objects' locks meet; here the test also checks
// that each object's deliveries reach only the proxies that belong to it.

#include "MemAPITestSupport.h"

#include <CSimpleNotifier.h>
#include <CSynthMemory.h>
#include <CapturingMIDIPort.h>
#include <HalvarIMemAPI.h>
#include <TObserverProxy.h>
#include <TestPrefsQuery.h>

#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

const QString kType = QStringLiteral("00kNormalCommonExtra/kNrmComARPType");

struct Core {
    Core()
    {
        api = new HalvarIMemAPI;
        api->createCore();
        ready = api->synth() && api->synth()->isReady()
            && api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr) == S_OK;
    }
    ~Core() { api->Release(); }
    HalvarIMemAPI* api = nullptr;
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    bool ready = false;
};

// Counts every call that a memory-API object makes on it while the proxy
// belongs to the other one. An object's deliveries hold its lock: its
// memory task's notification rounds, and the refreshes it posts to the
// GUI thread; so does its own binding.
class WatchedNotifier : public CSimpleNotifier {
public:
    WatchedNotifier(QObject* parent, HalvarIMemAPI* a, HalvarIMemAPI* b, std::atomic<int>* strayCalls)
        : CSimpleNotifier(parent), m_apis{a, b}, m_strayCalls(strayCalls)
    {
        setNamedAddress(kType);
    }
    void process(const quint8* data, int operation, quint32 extra) override
    {
        for (HalvarIMemAPI* api : m_apis)
            if (api->mutex().heldByCurrentThread() && memAPI() != api)
                ++*m_strayCalls;
        CSimpleNotifier::process(data, operation, extra);
    }

private:
    HalvarIMemAPI* m_apis[2];
    std::atomic<int>* m_strayCalls;
};

// Writes a round of values on its own thread whenever it is asked to.
class Writer {
public:
    Writer(HalvarIMemAPI* api, int high, int middle, int low)
        : m_thread([=, this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              for (int done = 0;;) {
                  m_wake.wait(lock, [&] { return m_stop || m_asked > done; });
                  if (m_stop)
                      return;
                  lock.unlock();
                  for (int i = 0; i < kWritesPerRound; ++i)
                      api->MAPI_setValue(high, low, middle, i, 0, 1);
                  lock.lock();
                  m_done = ++done;
              }
          })
    {
    }
    ~Writer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void startRound()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_asked;
        }
        m_wake.notify_all();
    }
    bool roundsDone() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done == m_asked;
    }

    static constexpr int kWritesPerRound = 20;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_asked = 0;
    int m_done = 0;
    bool m_stop = false;
    std::thread m_thread;
};

TEST(MemAPIRebinding, AWindowMovedBetweenTwoMemoryApisHearsOnlyTheOneItBelongsTo)
{
    Core first;
    Core second;
    ASSERT_TRUE(first.ready);
    ASSERT_TRUE(second.ready);
    HalvarIMemAPI* a = first.api;
    HalvarIMemAPI* b = second.api;

    // Stays on the first object: it shows when that one's task has
    // delivered a write.
    std::atomic<int> sentinelValue{-1};
    CSimpleNotifier sentinel;
    CSimpleNotifier::Create(*a, nullptr, kType, 0, nullptr, &sentinel, nullptr);
    QObject::connect(&sentinel, &CSimpleNotifier::valueChanged, &sentinel, [&](int v) { sentinelValue = v; });
    ASSERT_TRUE(sentinel.isConnected());
    const int high = sentinel.high();
    const int middle = sentinel.middle();
    const int low = sentinel.low();
    const quint32 key = sentinel.observerKey();

    constexpr int kNotifiers = 8;
    std::atomic<int> strayCalls{0};
    QWidget window;
    WatchedNotifier* notifiers[kNotifiers];
    std::atomic<int> reported[kNotifiers];
    std::atomic<int> reports{0};
    for (int n = 0; n < kNotifiers; ++n) {
        reported[n] = -1;
        notifiers[n] = new WatchedNotifier(&window, a, b, &strayCalls);
        QObject::connect(notifiers[n], &CSimpleNotifier::valueChanged, &window, [&, n](int v) {
            reported[n] = v;
            ++reports;
        });
    }
    a->MAPI_connectEditor(&window, 0);
    for (WatchedNotifier* n : notifiers)
        ASSERT_TRUE(n->isConnected() && n->memAPI() == a);

    const auto allReported = [&](int value) {
        for (const std::atomic<int>& r : reported)
            if (r != value)
                return false;
        return true;
    };

    // Each round: the first object's task delivers a round of writes while
    // the window goes over to the second object and comes back; the round
    // ends when the window, on the first object again, has heard its next
    // write.
    {
        Writer writer(a, high, middle, low);
        constexpr int kRounds = 40;
        for (int round = 0; round < kRounds; ++round) {
            writer.startRound();
            b->MAPI_connectEditor(&window, 0);
            QCoreApplication::processEvents();
            a->MAPI_connectEditor(&window, 0);
            ASSERT_TRUE(pumpUntil([&] { return writer.roundsDone(); }, 10000)) << "round " << round;
            const int marker = 100 + round;
            a->MAPI_setValue(high, low, middle, marker, 0, 1);
            ASSERT_TRUE(pumpUntil([&] { return allReported(marker); }, 10000)) << "round " << round;
        }
    }
    EXPECT_EQ(strayCalls.load(), 0);

    // Once the window belongs to the second object, the first one neither
    // keeps it among its observers nor delivers to it.
    b->MAPI_connectEditor(&window, 0);
    for (WatchedNotifier* n : notifiers)
        EXPECT_EQ(n->memAPI(), b);
    TObserverProxy* onFirst = a->MAPI_findObserver(key);
    ASSERT_NE(onFirst, nullptr);
    EXPECT_EQ(onFirst->observers(), QList<TMemProxyBasic*>{&sentinel});
    ASSERT_NE(b->MAPI_findObserver(key), nullptr);
    EXPECT_EQ(b->MAPI_findObserver(key)->count(), kNotifiers);

    QCoreApplication::sendPostedEvents();
    const int reportsBefore = reports.load();
    a->MAPI_setValue(high, low, middle, 7, 0, 1);
    ASSERT_TRUE(pumpUntil([&] { return sentinelValue == 7; }, 10000));
    // What that round posted for the window would be queued by now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(reports.load(), reportsBefore);

    // The second object's own writes reach it.
    b->MAPI_setValue(high, low, middle, 9, 0, 1);
    EXPECT_TRUE(pumpUntil([&] { return allReported(9); }, 10000));
    EXPECT_EQ(strayCalls.load(), 0);
}

} // namespace
