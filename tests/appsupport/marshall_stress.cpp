/*
 * Posts marshalled calls of six kinds from four threads at once and checks on the GUI thread that
 * they arrive in order with their payloads intact. runMarshallStress() resets the shared state,
 * holds a GUI thread other than its own at a gate, joins the posting threads, opens the gate and
 * waits for the count. Each thread has its own target and second object, whose deletion is posted
 * between its calls, so later calls must see null. All state is global, so two runs must not
 * overlap.
 */
#include "marshall_stress.h"

#include "CAppServer.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;

// Filled before the posting starts and read on the GUI thread afterwards;
// the queue of posted events orders the two.
struct Plan {
    int calls = 0;
    QObject* targets[kThreads] = {};
    QObject* others[kThreads] = {};
    int otherDiesAt = 0;  // calls from here on see a null second object
    int targetDiesAt = 0; // and from here on a null target
};

Plan g_plan;
int g_next[kThreads];           // GUI thread only
std::atomic<long> g_delivered{0};
std::atomic<long> g_errors{0};
std::mutex g_errorLock;
QString g_firstError;

void fail(const QString& what)
{
    // fetch_add returns the count before the addition, so only the first failure sees 0 and stores
    // its text; later ones are just counted.
    if (g_errors.fetch_add(1) == 0) {
        std::lock_guard<std::mutex> g(g_errorLock);
        g_firstError = what;
    }
}

int kindOf(int seq)
{
    // Sender and receiver both derive the kind from the call's number, so no kind has to be sent
    // along. This relies on the six kinds having consecutive values from kNoArgument on: call 7
    // has the same kind as call 1.
    return TMarshallEvent::kNoArgument + seq % 6;
}

// Every call: on the GUI thread, the next one of its thread, of the kind
// that call was posted as, with the target alive exactly while it should be.
template <int T>
void arrive(int kind, QObject* target, int seq)
{
    // The counter moves on with every arrival, whatever the payload says, so one lost call shows
    // up as a mismatch in those that follow.
    const int expectSeq = g_next[T]++;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        fail(QStringLiteral("thread %1 call %2 ran off the GUI thread").arg(T).arg(expectSeq));
    // Handlers whose payload carries no number pass -1. For them the order is checked by the kind
    // alone.
    if (seq >= 0 && seq != expectSeq)
        fail(QStringLiteral("thread %1: call %2 arrived in place of %3").arg(T).arg(seq).arg(expectSeq));
    if (kind != kindOf(expectSeq))
        fail(QStringLiteral("thread %1 call %2: kind %3").arg(T).arg(expectSeq).arg(kind));
    const bool alive = expectSeq < g_plan.targetDiesAt;
    if ((target != nullptr) != alive || (target && target != g_plan.targets[T]))
        fail(QStringLiteral("thread %1 call %2: target %3").arg(T).arg(expectSeq).arg(target ? "set" : "null"));
    g_delivered.fetch_add(1);
}

template <int T>
void onNone(QObject* target)
{
    arrive<T>(TMarshallEvent::kNoArgument, target, -1);
}

template <int T>
void onInt(QObject* target, int seq)
{
    arrive<T>(TMarshallEvent::kInt, target, seq);
}

template <int T>
void onUnsigned(QObject* target, unsigned int value)
{
    // The sender adds the call's number to 0x80000000, so call 2 travels as 0x80000002 and would
    // come out wrong if the value were passed through a narrower type.
    if (value < 0x80000000u)
        fail(QStringLiteral("unsigned payload lost its top bit"));
    arrive<T>(TMarshallEvent::kUnsigned, target, static_cast<int>(value - 0x80000000u));
}

template <int T>
void onObject(QObject* target, QObject* other)
{
    // Read without stepping the counter, because arrive() does that at the end; stepping it here
    // as well would skip a call.
    const int seq = g_next[T];
    const bool alive = seq < g_plan.otherDiesAt;
    if ((other != nullptr) != alive || (other && other != g_plan.others[T]))
        fail(QStringLiteral("thread %1 call %2: second object %3").arg(T).arg(seq).arg(other ? "set" : "null"));
    arrive<T>(TMarshallEvent::kObject, target, -1);
}

template <int T>
void onThree(QObject* target, int seq, int minus, int thread)
{
    // Three different values show whether the arguments were swapped: call 4 of thread 2 has to
    // arrive as 4, -4, 2.
    if (minus != -seq || thread != T)
        fail(QStringLiteral("three ints garbled"));
    arrive<T>(TMarshallEvent::kThreeInts, target, seq);
}

template <int T>
void onString(QObject* target, QString* text)
{
    bool ok = false;
    const int seq = text ? text->toInt(&ok) : -1;
    if (!ok)
        fail(QStringLiteral("string payload lost"));
    arrive<T>(TMarshallEvent::kString, target, seq);
}

void destroy(QObject* victim)
{
    delete victim;
}

// A target has to be alive while a call to it is made; the deaths are meant
// to happen between posting and delivery. So a GUI thread of its own waits at
// this gate until every call is posted.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
} g_gate;

void waitAtGate(QObject*)
{
    std::unique_lock<std::mutex> g(g_gate.lock);
    // The time limit keeps a stuck posting thread from blocking the GUI thread for good; running
    // into it is recorded as an error.
    if (!g_gate.opened.wait_for(g, std::chrono::seconds(20), [] { return g_gate.open; }))
        fail(QStringLiteral("the posting threads did not finish"));
}

template <int T>
void postAll()
{
    QObject* dispatcher = CAppServer::MS();
    for (int seq = 0; seq < g_plan.calls; ++seq) {
        // Posted just ahead of call number otherDiesAt, so that call is the first to find the
        // object gone. Events from one thread to one receiver at equal priority keep their order.
        if (seq == g_plan.otherDiesAt)
            QCoreApplication::postEvent(dispatcher, new TMarshallEvent(g_plan.others[T], &destroy));
        if (seq == g_plan.targetDiesAt)
            QCoreApplication::postEvent(dispatcher, new TMarshallEvent(g_plan.targets[T], &destroy));
        QObject* target = g_plan.targets[T];
        TMarshallEvent* e = nullptr;
        switch (kindOf(seq)) {
        case TMarshallEvent::kNoArgument:
            e = new TMarshallEvent(target, &onNone<T>);
            break;
        case TMarshallEvent::kInt:
            e = new TMarshallEvent(target, &onInt<T>, seq);
            break;
        case TMarshallEvent::kUnsigned:
            e = new TMarshallEvent(target, &onUnsigned<T>, 0x80000000u + static_cast<unsigned int>(seq));
            break;
        case TMarshallEvent::kObject:
            e = new TMarshallEvent(target, &onObject<T>, g_plan.others[T]);
            break;
        case TMarshallEvent::kThreeInts:
            e = new TMarshallEvent(target, &onThree<T>, seq, -seq, T);
            break;
        default:
            e = new TMarshallEvent(target, &onString<T>, new QString(QString::number(seq)));
            break;
        }
        QCoreApplication::postEvent(dispatcher, e);
    }
}

} // namespace

MarshallStressResult runMarshallStress(int callsPerThread,
                                       const std::function<void(const std::function<bool()>& done, int ms)>& waitUntil)
{
    g_plan = Plan();
    g_plan.calls = callsPerThread;
    // With 30 calls per thread the second object dies before call 10 and the target before call
    // 20, so a third of the calls sees both alive, a third only the target, and a third neither.
    g_plan.otherDiesAt = callsPerThread / 3;
    g_plan.targetDiesAt = callsPerThread * 2 / 3;
    QThread* gui = QCoreApplication::instance()->thread();
    for (int t = 0; t < kThreads; ++t) {
        g_next[t] = 0;
        // They die on the GUI thread, so they live there.
        g_plan.targets[t] = new QObject;
        g_plan.targets[t]->moveToThread(gui);
        g_plan.others[t] = new QObject;
        g_plan.others[t]->moveToThread(gui);
    }
    g_delivered = 0;
    g_errors = 0;
    g_firstError.clear();

    // When the caller is itself the GUI thread no gate is posted: it is blocked in join() below
    // and delivers nothing until waitUntil runs, so everything is posted before the first deletion
    // anyway.
    const bool guiElsewhere = gui != QThread::currentThread();
    g_gate.open = false;
    if (guiElsewhere)
        QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(nullptr, &waitAtGate));

    std::vector<std::thread> posters;
    // The thread number is a template argument, fixed at compile time, so there is one line for
    // each of the kThreads threads.
    posters.emplace_back(&postAll<0>);
    posters.emplace_back(&postAll<1>);
    posters.emplace_back(&postAll<2>);
    posters.emplace_back(&postAll<3>);
    for (auto& p : posters)
        p.join();
    {
        std::lock_guard<std::mutex> g(g_gate.lock);
        g_gate.open = true;
    }
    g_gate.opened.notify_all();

    MarshallStressResult r;
    r.expected = static_cast<long>(kThreads) * callsPerThread;
    // waitUntil is the caller's, since only the caller knows whether it has to run the event loop
    // itself or can just sleep. If the time runs out, delivered stays below expected in the
    // result.
    waitUntil([&] { return g_delivered.load() >= r.expected; }, 20000);
    r.delivered = g_delivered.load();
    r.errors = g_errors.load();
    std::lock_guard<std::mutex> g(g_errorLock);
    r.firstError = g_firstError;
    return r;
}
