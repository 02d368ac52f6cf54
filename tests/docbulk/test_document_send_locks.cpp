// Sends paced by the document's send thread while other threads hold the
// locks that come before the bulk engine's: the memory API's, which the GUI
// thread holds while a window opens (and an audition's progress window may
// wait inside that opening), and the host's, under which the host hands out
// its settings object. The send thread must neither wait for the first to
// end its transfer nor hold the engine's lock while it waits for the second.

#include "DocumentRig.h"

#include <QObject>
#include <QRecursiveMutex>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Doc = HalvarIMemAPIQObject;

// Polls done() without running the GUI thread's events, up to the limit.
bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The host's settings object comes out under a lock of the host's own.
class LockedHostPrefs : public TestPrefsQuery {
public:
    HRESULT hostPreferences(void** out) override
    {
        QMutexLocker lock(&hostLock);
        return TestPrefsQuery::hostPreferences(out);
    }
    QRecursiveMutex hostLock;
};

class DocumentSendLocks : public DocumentRig {
protected:
    void SetUp() override
    {
        DocumentRig::SetUp();
        if (HasFatalFailure())
            return;
        for (int category : {0, 2, kPluginBank})
            fillEditorBank(category, 60 + category);
    }
};

struct Audition {
    const char* name;
    int loadFirst[2]; // a stored voice into the edit buffer first, or -1
    std::function<bool(Doc*)> send;
};

constexpr short kPluginVoices = 3; // the plug-in user bank

const Audition kAuditions[] = {
    {"plug-in voice", {-1, -1}, [](Doc* d) { return d->monitorVoice(kPluginVoices, 5); }},
    {"edit buffer from a drum voice", {2, 4}, [](Doc* d) { return d->monitorEditBuffVoice(2, 0); }},
    {"multi", {0, 7}, [](Doc* d) { d->sendMultiBulk(); return true; }},
};

TEST_F(DocumentSendLocks, AnAuditionWhileTheGuiThreadHoldsTheMemoryApiEndsAndItsHundredReachesThatThread)
{
    for (const Audition& c : kAuditions) {
        SCOPED_TRACE(c.name);
        if (c.loadFirst[0] >= 0) {
            ASSERT_TRUE(api->synth()->loadToEditBuffer(c.loadFirst[0], c.loadFirst[1]));
        }
        QObject guard;
        QList<int> progress;
        QObject::connect(doc, &Doc::bulkProgressChanged, &guard, [&](int p) { progress.append(p); });
        // The stop at the end puts the host's thru back: it shows that the
        // send thread got through its end.
        doc->TurnOffThruPort(true);
        ASSERT_TRUE(host.thruOff());

        std::optional<StdIMemAPI::Locker> opening(std::in_place, api); // as opening a window holds it
        ASSERT_TRUE(c.send(doc));
        ASSERT_TRUE(doc->sendThreadInUse());
        const bool ended = waitWithoutEvents([&] { return !doc->sendThread()->isRunning(); }, 20000);
        const bool thruBack = host.thruOn();
        // The progress window's wait, still inside the opening. Without
        // the ended thread it could only block on what the thread holds.
        const bool reached = ended && pumpUntil([&] { return progress.contains(100); }, 10000);
        opening.reset();

        EXPECT_TRUE(ended) << "the send thread waited for the GUI thread's lock";
        EXPECT_TRUE(thruBack);
        EXPECT_TRUE(reached);
        // Whatever was left runs now, before the next case.
        EXPECT_TRUE(pumpUntil([&] { return progress.contains(100) && !doc->sendThread()->isRunning(); }, 20000));
    }
}

TEST_F(DocumentSendLocks, TheSendThreadHoldsNoLockOfTheEngineOrTheFacadeWhileItsEndWaitsForTheHost)
{
    LockedHostPrefs locked;
    locked.setHost(&host);
    api->MAPI_attachMIDIPorts(port.get(), &locked, 0, nullptr);
    for (const Audition& c : kAuditions) {
        SCOPED_TRACE(c.name);
        if (c.loadFirst[0] >= 0) {
            ASSERT_TRUE(api->synth()->loadToEditBuffer(c.loadFirst[0], c.loadFirst[1]));
        }
        doc->TurnOffThruPort(true);
        ASSERT_TRUE(host.thruOff());

        std::unique_lock hostAtWork(locked.hostLock); // a host thread at work under its lock
        ASSERT_TRUE(c.send(doc));
        // Another thread follows the transfer meanwhile, as a progress
        // window does through the engine, and stops it at its end, as the
        // recall's timer thread does through the facade.
        std::atomic<bool> followed{false};
        std::thread follower([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until) {
                if (api->synth()->sendProgress() == 100) {
                    api->synth()->stopBulkRequest();
                    followed = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const bool inTime = waitWithoutEvents([&] { return followed.load(); }, 20000);
        const bool thruStillOff = host.thruOff(); // the end waits for the host's lock
        hostAtWork.unlock();
        follower.join();

        EXPECT_TRUE(inTime) << "the engine's or the facade's lock was held while the host's was awaited";
        EXPECT_TRUE(thruStillOff);
        EXPECT_TRUE(waitWithoutEvents([&] { return !doc->sendThread()->isRunning(); }, 20000));
        EXPECT_TRUE(host.thruOn());
        settle();
    }
    api->MAPI_attachMIDIPorts(port.get(), &prefs, 0, nullptr);
}

} // namespace
