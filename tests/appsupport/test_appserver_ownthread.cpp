// The application server in a process without a Qt application, as in a
// host that does not use Qt: it starts a GUI thread of its own. This program
// never creates a QApplication itself.

#include "CAppServer.h"
#include "marshall_stress.h"

#include <QApplication>
#include <QCursor>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <string>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kWaitMs = 10000;

// Runs `f` on the GUI thread and waits for it, with a time limit.
bool onGuiThread(std::function<void()> f)
{
    struct Call {
        std::function<void()> f;
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
    };
    static Call* current = nullptr;
    Call call;
    call.f = std::move(f);
    current = &call;
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(nullptr, [](QObject*) {
                                    Call* c = current;
                                    c->f();
                                    // Under the lock: the waiter may return and
                                    // destroy the call as soon as it sees it finished.
                                    std::lock_guard<std::mutex> g(c->lock);
                                    c->finished = true;
                                    c->done.notify_all();
                                }));
    std::unique_lock<std::mutex> g(call.lock);
    return call.done.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return call.finished; });
}

void waitOnCondition(const std::function<bool()>& done, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool applicationGone()
{
    bool gone = false;
    waitOnCondition([&] { return gone = QCoreApplication::instance() == nullptr; }, kWaitMs);
    return gone;
}

// Ends every use on the GUI thread, which ends the server's own application.
bool shutDown()
{
    CAppServer& s = CAppServer::Instance();
    const bool posted = onGuiThread([&s] {
        for (long n = s.usageCount(); n > 0; --n)
            s.release();
    });
    return posted && applicationGone();
}

// No GUI thread may outlive the tests: the process ends cleanly without it.
class ShutDownAtExit : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (QCoreApplication::instance()) {
            EXPECT_TRUE(shutDown());
        }
    }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new ShutDownAtExit);

TEST(OwnGuiThread, FirstInstanceReturnsWithTheApplicationRunning)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    CAppServer& server = CAppServer::Instance();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(&server.app(), qApp);
    QThread* gui = QCoreApplication::instance()->thread();
    EXPECT_NE(gui, QThread::currentThread());
    ASSERT_NE(CAppServer::MS(), nullptr);
    EXPECT_EQ(CAppServer::MS()->thread(), gui);

    QThread* ranOn = nullptr;
    ASSERT_TRUE(onGuiThread([&] { ranOn = QThread::currentThread(); }));
    EXPECT_EQ(ranOn, gui);
    server.release();
}

TEST(OwnGuiThread, FourThreadsMarshallCallsOfEveryKind)
{
    CAppServer::Instance();
    const MarshallStressResult r = runMarshallStress(10000, waitOnCondition);
    EXPECT_EQ(r.delivered, r.expected);
    EXPECT_EQ(r.errors, 0) << r.firstError.toStdString();
}

TEST(OwnGuiThread, LastReleaseOffTheGuiThreadKeepsEverything)
{
    CAppServer& server = CAppServer::Instance();
    for (long n = server.usageCount(); n > 0; --n)
        server.release();
    EXPECT_EQ(server.usageCount(), 0);
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    CAppServer& again = CAppServer::Instance();
    EXPECT_EQ(&again, &server);
    EXPECT_EQ(again.usageCount(), 1);
}

TEST(OwnGuiThread, LastReleaseOnTheGuiThreadEndsItAndANewInstanceStartsAfresh)
{
    CAppServer::Instance();
    QCoreApplication* first = QCoreApplication::instance();
    ASSERT_TRUE(shutDown());
    EXPECT_EQ(CAppServer::MS(), nullptr); // went with the application

    CAppServer& server = CAppServer::Instance();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    ASSERT_NE(CAppServer::MS(), nullptr);
    EXPECT_EQ(server.usageCount(), 1);
    bool ran = false;
    ASSERT_TRUE(onGuiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
    (void)first;
}

TEST(OwnGuiThread, BusyCursorOnlyFromTheGuiThread)
{
    CAppServer::Instance();
    CAppServer::PrepareForBusyAction(); // from this thread: nothing
    bool noCursor = false;
    ASSERT_TRUE(onGuiThread([&] { noCursor = QApplication::overrideCursor() == nullptr; }));
    EXPECT_TRUE(noCursor);

    Qt::CursorShape during = Qt::ArrowCursor;
    ASSERT_TRUE(onGuiThread([&] {
        CAppServer::PrepareForBusyAction();
        if (QApplication::overrideCursor())
            during = QApplication::overrideCursor()->shape();
    }));
    EXPECT_EQ(during, Qt::WaitCursor);
    // The restore was posted behind the busy action; it has run by the time
    // a later call comes through.
    ASSERT_TRUE(onGuiThread([&] { noCursor = QApplication::overrideCursor() == nullptr; }));
    EXPECT_TRUE(noCursor);
}

// A process that returns from main while the own GUI thread runs: the
// thread is told to quit and joined at exit, so its application is
// destroyed on it before the process ends.
TEST(OwnGuiThread, AtExitTheThreadIsEndedAndJoined)
{
    const QByteArray bin = qgetenv("CORLISS_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty());
    const std::string command = bin.toStdString() + "/appserver_exit_probe";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, probe))
        output.append(buffer, n);
    const int status = pclose(probe);
    EXPECT_EQ(output, "main returns\napplication destroyed\n");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
