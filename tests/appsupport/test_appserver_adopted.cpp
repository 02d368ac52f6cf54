// The application server in a process that has its own QApplication on the
// main thread, as our host does: the server adopts it.

#include "CAppServer.h"
#include "marshall_stress.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The test's own thread is the GUI thread here, so marshalled calls arrive only while it processes
// events; sleeping instead would leave them queued. Each round runs for at most about 10 ms before
// `done` and the deadline are looked at again.
void pumpUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every test starts with one use held. A test that gives this use back itself must set `server` to
// null or take a new instance, or TearDown would release once too often.
class AdoptedServer : public ::testing::Test
{
protected:
    void SetUp() override { server = &CAppServer::Instance(); }
    void TearDown() override
    {
        if (server)
            server->release();
    }
    CAppServer* server = nullptr;
};

TEST_F(AdoptedServer, AdoptsTheApplicationAndStartsNoThread)
{
    EXPECT_EQ(&server->app(), qApp);
    ASSERT_NE(CAppServer::MS(), nullptr);
    EXPECT_EQ(server->ms(), CAppServer::MS());
    // The dispatcher lives on the thread that runs the test, so no other thread can deliver its
    // events.
    EXPECT_EQ(CAppServer::MS()->thread(), QThread::currentThread());

    // Further uses share the instance.
    CAppServer& again = CAppServer::Instance();
    EXPECT_EQ(&again, server);
    EXPECT_EQ(server->usageCount(), 2);
    again.release();
    EXPECT_EQ(server->usageCount(), 1);
}

TEST_F(AdoptedServer, LastReleaseOnTheGuiThreadLeavesTheApplicationRunning)
{
    // A quit would end every event loop of the GUI thread, this one included.
    QEventLoop loop;
    bool ranToTheEnd = false;
    // The zero timer fires only inside loop.exec(), so the last release happens under a running
    // event loop. Clearing `server` keeps TearDown from releasing again.
    QTimer::singleShot(0, &loop, [&] {
        server->release();
        server = nullptr;
    });
    // Reached only if the loop outlives the release; a quit would end exec() first and leave
    // `ranToTheEnd` false.
    QTimer::singleShot(50, &loop, [&] {
        ranToTheEnd = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, [&] { loop.quit(); });
    loop.exec();
    EXPECT_TRUE(ranToTheEnd);
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::closingDown());

    // A new instance starts from one use, with the same dispatcher.
    QObject* dispatcher = CAppServer::MS();
    server = &CAppServer::Instance();
    EXPECT_EQ(server->usageCount(), 1);
    EXPECT_EQ(CAppServer::MS(), dispatcher);
}

TEST_F(AdoptedServer, LastReleaseOnAWorkerKeepsTheInstance)
{
    CAppServer* before = server;
    std::thread([&] { server->release(); }).join();
    // Off the GUI thread the last release only brings the count to 0, so the object can still be
    // read through `before`.
    EXPECT_EQ(before->usageCount(), 0);
    server = &CAppServer::Instance();
    EXPECT_EQ(server, before);
    EXPECT_EQ(server->usageCount(), 1);
}

TEST_F(AdoptedServer, FourThreadsMarshallCallsOfEveryKind)
{
    const MarshallStressResult r = runMarshallStress(10000, pumpUntil);
    EXPECT_EQ(r.delivered, r.expected);
    EXPECT_EQ(r.errors, 0) << r.firstError.toStdString();
}

struct Unguarded : QObject, IWithoutProtection {
};

void recordTarget(QObject* target);
// The start value is neither null nor a real object: a null seen later proves that the call ran
// and was given null. It is compared, never dereferenced.
QObject* g_seen = reinterpret_cast<QObject*>(1);
void recordTarget(QObject* target)
{
    g_seen = target;
}

TEST_F(AdoptedServer, DestroyedTargetArrivesAsNullUnlessUnprotected)
{
    auto* guarded = new QObject;
    // The event waits in the queue until sendPostedEvents(), which leaves room to destroy the
    // target between posting and delivery.
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(guarded, &recordTarget));
    delete guarded;
    QCoreApplication::sendPostedEvents(CAppServer::MS());
    EXPECT_EQ(g_seen, nullptr);

    // An unprotected target is handed over as posted, dead or alive.
    auto* plain = new Unguarded;
    // Kept for comparing addresses only, as the object is gone by the time of the check.
    QObject* asPosted = plain;
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(plain, &recordTarget));
    delete plain;
    QCoreApplication::sendPostedEvents(CAppServer::MS());
    EXPECT_EQ(g_seen, asPosted);
}

std::string g_text;
void recordText(QObject*, QString* text)
{
    g_text = text->toStdString();
}

TEST_F(AdoptedServer, StringPayloadIsFreedAfterDelivery)
{
    auto* text = new QString(QString::fromLatin1("payload"));
    // A copy shares the text's data until the event has deleted the text.
    const QString probe = *text;
    ASSERT_FALSE(probe.isDetached());
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(nullptr, &recordText, text));
    QCoreApplication::sendPostedEvents(CAppServer::MS());
    EXPECT_EQ(g_text, "payload");
    EXPECT_TRUE(probe.isDetached());
}

TEST_F(AdoptedServer, DispatcherRunsMarshalledCallsAndSwallowsTheRest)
{
    QObject* dispatcher = CAppServer::MS();
    EXPECT_FALSE(dispatcher->event(nullptr));
    // Set again because an earlier test may have left null here, which would hide a call that
    // never ran.
    g_seen = reinterpret_cast<QObject*>(1);
    // An event on the stack is fine for a direct event() call; a posted one must come from the
    // heap, since Qt deletes it.
    TMarshallEvent call(nullptr, &recordTarget);
    EXPECT_FALSE(dispatcher->event(&call));
    EXPECT_EQ(g_seen, nullptr);
    QEvent other(QEvent::User);
    EXPECT_TRUE(dispatcher->event(&other));
}

TEST_F(AdoptedServer, BusyCursorLastsUntilTheEventLoopRuns)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    std::thread([] { CAppServer::PrepareForBusyAction(); }).join();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // not from a worker

    CAppServer::PrepareForBusyAction();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Delivering the dispatcher's posted events is enough to restore the cursor; no full event
    // loop is needed.
    QCoreApplication::sendPostedEvents(CAppServer::MS());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
