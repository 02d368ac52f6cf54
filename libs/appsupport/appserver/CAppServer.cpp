#include "CAppServer.h"

#include <NS_Utilities.h>

#include <QApplication>
#include <QCursor>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>

QRecursiveMutex CAppServer::s_lock;
QAtomicPointer<QObject> CAppServer::s_marshallDispatcher;

namespace {

// How long the application server waits for its own GUI thread to bring up
// or take down its application before it gives up and says so.
constexpr auto kGuiThreadWait = std::chrono::seconds(30);

CAppServer* s_instance = nullptr; // guarded by s_lock

// The GUI thread this library started, and the state of its application.
// Plain standard primitives: the waiting thread must not become known to
// Qt before the application exists, or Qt would take it for the main one.
struct OwnGuiThread {
    std::mutex lock;
    std::condition_variable changed;
    QApplication* app = nullptr;
    bool running = false; // between the start of the thread and the end of its application
    std::thread* thread = nullptr;
};

OwnGuiThread& own()
{
    static OwnGuiThread* o = new OwnGuiThread; // lives as long as the process: the thread may outlive statics
    return *o;
}

void guiThreadMain()
{
    int argc = 0;
    auto* app = new QApplication(argc, nullptr);
    {
        std::lock_guard<std::mutex> g(own().lock);
        own().app = app;
    }
    own().changed.notify_all();
    app->exec();
    {
        // Forgotten before it goes: a quit from another thread, made under
        // the lock, never reaches an application being destroyed.
        std::lock_guard<std::mutex> g(own().lock);
        own().app = nullptr;
    }
    delete app;
    {
        std::lock_guard<std::mutex> g(own().lock);
        own().running = false;
    }
    own().changed.notify_all();
}

// Waits until the application of the previous own GUI thread is gone, then
// forgets that thread.
void forgetFinishedGuiThread()
{
    std::unique_lock<std::mutex> g(own().lock);
    if (!own().thread)
        return;
    if (!own().changed.wait_for(g, kGuiThreadWait, [] { return !own().running; })) {
        qCritical("CAppServer: the previous GUI thread did not end; starting anew beside it");
        own().thread->detach();
    } else {
        own().thread->join(); // it has only to return
    }
    delete own().thread;
    own().thread = nullptr;
}

void endOwnGuiThread();

void startGuiThread()
{
    std::unique_lock<std::mutex> g(own().lock);
    own().running = true;
    own().thread = new std::thread(guiThreadMain);
    if (!own().changed.wait_for(g, kGuiThreadWait, [] { return own().app != nullptr || !own().running; }))
        qCritical("CAppServer: the GUI thread did not bring up its application in time");
    std::atexit(endOwnGuiThread);
}

// At exit, or when this library unloads: the GUI thread it started is told
// to quit and joined before the statics it relies on are destroyed. From the
// GUI thread itself there is nothing to wait for. It runs from an exit
// handler registered once the application exists, so it comes before the
// destruction of the statics that the application made.
void endOwnGuiThread()
{
    std::thread* thread = nullptr;
    {
        std::unique_lock<std::mutex> g(own().lock);
        if (!own().thread || own().thread->get_id() == std::this_thread::get_id())
            return;
        // Quitting is safe from any thread; it is repeated because a quit
        // that comes before the event loop has started is not kept.
        const auto limit = std::chrono::steady_clock::now() + kGuiThreadWait;
        while (own().running) {
            if (own().app)
                own().app->quit();
            if (std::chrono::steady_clock::now() >= limit) {
                qCritical("CAppServer: the GUI thread did not end at exit");
                return;
            }
            own().changed.wait_for(g, std::chrono::milliseconds(50), [] { return !own().running; });
        }
        thread = own().thread;
        own().thread = nullptr;
    }
    thread->join(); // it has only to return
    delete thread;
}

void deleteDispatcher()
{
    delete CAppServer::s_marshallDispatcher.fetchAndStoreOrdered(nullptr);
}

void restoreCursor(QObject*)
{
    QApplication::restoreOverrideCursor();
}

} // namespace

CMarshallDispatcher::CMarshallDispatcher()
    : QObject(nullptr)
{
}

bool CMarshallDispatcher::event(QEvent* e)
{
    if (!e)
        return false;
    if (TMarshallEvent::isMarshallType(e->type())) {
        static_cast<TMarshallEvent*>(e)->process();
        return false;
    }
    return true;
}

CAppServer::CAppServer()
    : m_useCount(1)
{
    forgetFinishedGuiThread();

    QMutexLocker guard(&s_lock);
    if (!QCoreApplication::instance())
        startGuiThread();

    if (!s_marshallDispatcher.loadAcquire() && QCoreApplication::instance()) {
        auto* dispatcher = new CMarshallDispatcher;
        // Posted events are delivered on the thread of their receiver.
        dispatcher->moveToThread(QCoreApplication::instance()->thread());
        s_marshallDispatcher.storeRelease(dispatcher);
        qAddPostRoutine(deleteDispatcher);
    }
}

CAppServer::~CAppServer() = default;

CAppServer& CAppServer::Instance()
{
    QMutexLocker guard(&s_lock);
    if (s_instance)
        s_instance->use();
    else
        s_instance = new CAppServer;
    return *s_instance;
}

void CAppServer::release()
{
    QMutexLocker guard(&s_lock);
    if (m_useCount.fetchAndAddOrdered(-1) - 1 != 0 || !NS_Utilities::mainThreadRunning())
        return;
    if (s_instance == this)
        s_instance = nullptr;
    {
        std::lock_guard<std::mutex> g(own().lock);
        // Only the application this library started is ever quit.
        if (own().app && own().app == QCoreApplication::instance())
            own().app->quit();
    }
    delete this;
}

void CAppServer::use()
{
    m_useCount.fetchAndAddOrdered(1);
}

long CAppServer::usageCount() const
{
    return m_useCount.loadAcquire();
}

QApplication& CAppServer::app()
{
    return *qApp;
}

QObject* CAppServer::MS()
{
    return s_marshallDispatcher.loadAcquire();
}

QObject* CAppServer::ms()
{
    return MS();
}

void CAppServer::PrepareForBusyAction()
{
    if (!NS_Utilities::mainThreadRunning() || QCoreApplication::closingDown())
        return;
    QObject* dispatcher = MS();
    if (!dispatcher)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::postEvent(dispatcher, new TMarshallEvent(nullptr, &restoreCursor));
}
