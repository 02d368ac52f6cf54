// Preloaded into the tests of the ThreadSanitizer build. The system's Qt is
// not built with the sanitizer: its recursive mutexes, read/write locks and
// semaphores sleep on futexes, its wait conditions unlock a QMutex inside
// the library, its threads end without a join and its event queue hands
// events over under a lock of its own. The sanitizer sees none of that and
// reports the data those primitives guard as races. Each of them is wrapped
// here and tells the sanitizer what it guarantees: a lock, an unlock, or an
// acquire and a release on the object. (QMutex annotates itself through
// Qt's inline code in our instrumented libraries.) The way QProcess starts
// its children is mended here too, which the sanitizer mistakes for a fork
// of this very process.
//
// The library links neither Qt nor the sanitizer runtime: it finds both at
// run time, so a process without them (ctest, cmake, a shell) that inherits
// the preload only passes its calls on.

#include <QDeadlineTimer>
#include <QEvent>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

using SyncFn = void (*)(void*);

SyncFn tsanFn(const char* name)
{
    return reinterpret_cast<SyncFn>(dlsym(RTLD_DEFAULT, name));
}

void acquire(const void* addr)
{
    static const SyncFn fn = tsanFn("__tsan_acquire");
    if (fn && addr)
        fn(const_cast<void*>(addr));
}

void release(const void* addr)
{
    static const SyncFn fn = tsanFn("__tsan_release");
    if (fn && addr)
        fn(const_cast<void*>(addr));
}

using MutexFn = void (*)(void*, unsigned);
using MutexLockedFn = void (*)(void*, unsigned, int);
using MutexUnlockFn = int (*)(void*, unsigned);

void mutexPreLock(void* m, unsigned flags)
{
    static const auto fn = reinterpret_cast<MutexFn>(dlsym(RTLD_DEFAULT, "__tsan_mutex_pre_lock"));
    if (fn)
        fn(m, flags);
}

void mutexPostLock(void* m, unsigned flags)
{
    static const auto fn = reinterpret_cast<MutexLockedFn>(dlsym(RTLD_DEFAULT, "__tsan_mutex_post_lock"));
    if (fn)
        fn(m, flags, 0);
}

void mutexPreUnlock(void* m)
{
    static const auto fn = reinterpret_cast<MutexUnlockFn>(dlsym(RTLD_DEFAULT, "__tsan_mutex_pre_unlock"));
    if (fn)
        fn(m, 0);
}

void mutexPostUnlock(void* m)
{
    static const auto fn = reinterpret_cast<MutexFn>(dlsym(RTLD_DEFAULT, "__tsan_mutex_post_unlock"));
    if (fn)
        fn(m, 0);
}

// Whether the code at a return address is instrumented: Qt's own inline
// mutex code in Qt's libraries is not, and annotates nothing.
bool fromInstrumentedCode(const void* returnAddress)
{
    Dl_info info;
    if (!dladdr(returnAddress, &info) || !info.dli_fname)
        return false;
    return !std::strstr(info.dli_fname, "libQt6");
}

// The next definition of a symbol after this library: Qt's or the
// sanitizer's. A missing one is a broken installation: stop at once.
template <typename F>
F next(const char* mangled)
{
    void* p = dlsym(RTLD_NEXT, mangled);
    if (!p)
        abort();
    return reinterpret_cast<F>(p);
}

// Queued slot calls: the event of a queued connection is made inside Qt,
// so its delivery is ordered after the emissions of signals as a whole.
char g_metaCalls;
// The posted-event queues, which Qt changes under a lock of its own.
char g_postQueue;

// ---- events ------------------------------------------------------------------

// Qt's hook into every event delivery: the receiver acquires what its
// poster released.
bool onEventNotify(void** data)
{
    const auto* event = static_cast<const QEvent*>(data[1]);
    acquire(&g_postQueue);
    release(&g_postQueue);
    acquire(data[0]);
    acquire(event);
    if (event && event->type() == QEvent::MetaCall)
        acquire(&g_metaCalls);
    return false; // the event is delivered as usual
}

void hookEvents()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using Register = bool (*)(int, bool (*)(void**));
        auto reg = reinterpret_cast<Register>(
            dlsym(RTLD_DEFAULT, "_ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE"));
        if (reg)
            reg(QInternal::EventNotifyCallback, onEventNotify);
    });
}

// ---- threads -------------------------------------------------------------------

// A QThread being started on this thread: its pthread start routine is
// wrapped so that the end of the thread is a release on the QThread.
thread_local const void* t_startingQThread = nullptr;

// QThreads started through this library: running, or ended and released.
std::mutex g_threadsLock;
auto* g_running = new std::unordered_set<const void*>;
auto* g_ended = new std::unordered_set<const void*>;

struct Start {
    void* (*routine)(void*);
    void* arg;
};

void* wrappedStart(void* p)
{
    const Start s = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    void* result = s.routine(s.arg);
    release(s.arg);
    std::lock_guard<std::mutex> g(g_threadsLock);
    g_running->erase(s.arg);
    g_ended->insert(s.arg);
    return result;
}

// Qt marks a thread finished just before its start routine returns: the
// waiter that saw it finished waits the few instructions until the wrapper
// has released, then acquires.
void acquireThreadEnd(const void* thread)
{
    for (int i = 0; i < 20000; ++i) {
        {
            std::lock_guard<std::mutex> g(g_threadsLock);
            if (g_ended->count(thread)) {
                acquire(thread);
                return;
            }
            if (!g_running->count(thread))
                return; // not started through here
        }
        const timespec pause{0, 100000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*), void* arg)
{
    static const auto real = next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>("pthread_create");
    if (!t_startingQThread || t_startingQThread != arg)
        return real(thread, attr, routine, arg);
    {
        std::lock_guard<std::mutex> g(g_threadsLock);
        g_ended->erase(arg); // a QThread started again, or a new one in the same place
        g_running->insert(arg);
    }
    auto* s = new Start{routine, arg};
    const int rc = real(thread, attr, wrappedStart, s);
    if (rc != 0) {
        delete s;
        std::lock_guard<std::mutex> g(g_threadsLock);
        g_running->erase(arg);
    }
    return rc;
}

// clone(): QProcess starts its children with a clone that shares this
// process's memory and stops the caller until the child execs (vfork's
// way). The sanitizer takes every clone for a fork and does the child's
// part of one in the child, which here is this very process's memory: the
// process is then taken for a forked child of itself, its other threads
// for gone, and every thread it starts afterwards ends it. The sanitizer
// makes a plain fork of vfork for that reason; such a clone is made a
// plain fork the same way (the child has its own copy of the memory and
// only execs).
int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto real = next<Clone>("clone");
    // The optional arguments, passed on as they came; the flags say which
    // of them the call reads.
    va_list more;
    va_start(more, arg);
    void* parentTid = va_arg(more, void*);
    void* tls = va_arg(more, void*);
    void* childTid = va_arg(more, void*);
    va_end(more);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return real(fn, stack, flags, arg, parentTid, tls, childTid);
}

// QThread::start(Priority)
void _ZN7QThread5startENS_8PriorityE(void* self, int priority)
{
    static const auto real = next<void (*)(void*, int)>("_ZN7QThread5startENS_8PriorityE");
    hookEvents();
    t_startingQThread = self;
    real(self, priority);
    t_startingQThread = nullptr;
}

// QThread::wait(QDeadlineTimer): the timer is forwarded as bytes of its
// layout (checked below).
struct DeadlineBytes {
    int64_t t1;
    uint32_t t2;
    int type;
};
static_assert(sizeof(DeadlineBytes) == sizeof(QDeadlineTimer));
bool _ZN7QThread4waitE14QDeadlineTimer(void* self, DeadlineBytes deadline)
{
    static const auto real = next<bool (*)(void*, DeadlineBytes)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(self, deadline);
    if (ended)
        acquireThreadEnd(self);
    return ended;
}

// QThread::isFinished() const
bool _ZNK7QThread10isFinishedEv(const void* self)
{
    static const auto real = next<bool (*)(const void*)>("_ZNK7QThread10isFinishedEv");
    const bool finished = real(self);
    if (finished)
        acquireThreadEnd(self);
    return finished;
}

// ---- mutexes -------------------------------------------------------------------
// QMutex annotates itself in our (instrumented) code through Qt's inline
// functions; QRecursiveMutex locks out of line and is annotated here.

// QRecursiveMutex::tryLock(int); lock() is tryLock(-1).
bool _ZN15QRecursiveMutex7tryLockEi(void* self, int timeout)
{
    static const auto real = next<bool (*)(void*, int)>("_ZN15QRecursiveMutex7tryLockEi");
    unsigned flags = __tsan_mutex_write_reentrant | (timeout < 0 ? 0u : unsigned(__tsan_mutex_try_lock));
    mutexPreLock(self, flags);
    const bool locked = real(self, timeout);
    if (!locked)
        flags |= __tsan_mutex_try_lock_failed;
    mutexPostLock(self, flags);
    return locked;
}

// QRecursiveMutex::unlock()
void _ZN15QRecursiveMutex6unlockEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN15QRecursiveMutex6unlockEv");
    mutexPreUnlock(self);
    real(self);
    mutexPostUnlock(self);
}

// ---- read/write locks ----------------------------------------------------------

#define CORLISS_TSAN_LOCK(mangled)                                                                 \
    bool mangled(void* self)                                                                       \
    {                                                                                              \
        static const auto real = next<bool (*)(void*)>(#mangled);                                  \
        const bool locked = real(self);                                                            \
        if (locked)                                                                                \
            acquire(self);                                                                         \
        return locked;                                                                             \
    }
#define CORLISS_TSAN_TIMED_LOCK(mangled)                                                           \
    bool mangled(void* self, int timeout)                                                          \
    {                                                                                              \
        static const auto real = next<bool (*)(void*, int)>(#mangled);                             \
        const bool locked = real(self, timeout);                                                   \
        if (locked)                                                                                \
            acquire(self);                                                                         \
        return locked;                                                                             \
    }

void _ZN14QReadWriteLock11lockForReadEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN14QReadWriteLock11lockForReadEv");
    real(self);
    acquire(self);
}

void _ZN14QReadWriteLock12lockForWriteEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN14QReadWriteLock12lockForWriteEv");
    real(self);
    acquire(self);
}

CORLISS_TSAN_LOCK(_ZN14QReadWriteLock14tryLockForReadEv)
CORLISS_TSAN_LOCK(_ZN14QReadWriteLock15tryLockForWriteEv)
CORLISS_TSAN_TIMED_LOCK(_ZN14QReadWriteLock14tryLockForReadEi)
CORLISS_TSAN_TIMED_LOCK(_ZN14QReadWriteLock15tryLockForWriteEi)

void _ZN14QReadWriteLock6unlockEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN14QReadWriteLock6unlockEv");
    release(self);
    real(self);
}

// ---- semaphores ----------------------------------------------------------------

void _ZN10QSemaphore7acquireEi(void* self, int n)
{
    static const auto real = next<void (*)(void*, int)>("_ZN10QSemaphore7acquireEi");
    real(self, n);
    acquire(self);
}

CORLISS_TSAN_TIMED_LOCK(_ZN10QSemaphore10tryAcquireEi)

bool _ZN10QSemaphore10tryAcquireEii(void* self, int n, int timeout)
{
    static const auto real = next<bool (*)(void*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool got = real(self, n, timeout);
    if (got)
        acquire(self);
    return got;
}

void _ZN10QSemaphore7releaseEi(void* self, int n)
{
    static const auto real = next<void (*)(void*, int)>("_ZN10QSemaphore7releaseEi");
    release(self);
    real(self, n);
}

// ---- wait conditions -----------------------------------------------------------
// wait() unlocks the mutex inside Qt and locks it again before it returns;
// a wake is a release that the woken waiter acquires.

bool _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(void* self, void* mutex, DeadlineBytes deadline)
{
    static const auto real = next<bool (*)(void*, void*, DeadlineBytes)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    // The mutex is unlocked while the thread waits, and locked again; only
    // our code's locking of it is known to the sanitizer.
    const bool annotated = fromInstrumentedCode(__builtin_return_address(0));
    if (annotated) {
        mutexPreUnlock(mutex);
        mutexPostUnlock(mutex);
    }
    const bool woken = real(self, mutex, deadline);
    if (annotated) {
        mutexPreLock(mutex, 0);
        mutexPostLock(mutex, 0);
    }
    acquire(self);
    return woken;
}

bool _ZN14QWaitCondition4waitEP6QMutexm(void* self, void* mutex, unsigned long ms)
{
    static const auto real = next<bool (*)(void*, void*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    // The mutex is unlocked while the thread waits, and locked again; only
    // our code's locking of it is known to the sanitizer.
    const bool annotated = fromInstrumentedCode(__builtin_return_address(0));
    if (annotated) {
        mutexPreUnlock(mutex);
        mutexPostUnlock(mutex);
    }
    const bool woken = real(self, mutex, ms);
    if (annotated) {
        mutexPreLock(mutex, 0);
        mutexPostLock(mutex, 0);
    }
    acquire(self);
    return woken;
}

bool _ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer(void* self, void* lock, DeadlineBytes deadline)
{
    static const auto real = next<bool (*)(void*, void*, DeadlineBytes)>("_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    release(lock);
    const bool woken = real(self, lock, deadline);
    acquire(lock);
    acquire(self);
    return woken;
}

bool _ZN14QWaitCondition4waitEP14QReadWriteLockm(void* self, void* lock, unsigned long ms)
{
    static const auto real = next<bool (*)(void*, void*, unsigned long)>("_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    release(lock);
    const bool woken = real(self, lock, ms);
    acquire(lock);
    acquire(self);
    return woken;
}

void _ZN14QWaitCondition7wakeOneEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN14QWaitCondition7wakeOneEv");
    release(self);
    real(self);
}

void _ZN14QWaitCondition7wakeAllEv(void* self)
{
    static const auto real = next<void (*)(void*)>("_ZN14QWaitCondition7wakeAllEv");
    release(self);
    real(self);
}

// ---- posted events and queued calls ----------------------------------------------

// QCoreApplication::postEvent(QObject*, QEvent*, int)
void _ZN16QCoreApplication9postEventEP7QObjectP6QEventi(void* receiver, void* event, int priority)
{
    static const auto real = next<void (*)(void*, void*, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    hookEvents();
    release(event);
    release(receiver);
    acquire(&g_postQueue);
    real(receiver, event, priority);
    release(&g_postQueue);
}

// QMetaObject::invokeMethodImpl(QObject*, QSlotObjectBase*, ConnectionType, void*)
bool _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    void* object, void* slot, int type, void* ret)
{
    static const auto real = next<bool (*)(void*, void*, int, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    hookEvents();
    release(object);
    release(&g_metaCalls);
    return real(object, slot, type, ret);
}

// QMetaObject::activate: the three forms a signal of moc's code calls.
void _ZN11QMetaObject8activateEP7QObjectPKS_iPPv(void* sender, const void* meta, int index, void** argv)
{
    static const auto real = next<void (*)(void*, const void*, int, void**)>("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    hookEvents();
    release(&g_metaCalls);
    real(sender, meta, index, argv);
}

void _ZN11QMetaObject8activateEP7QObjectiPPv(void* sender, int index, void** argv)
{
    static const auto real = next<void (*)(void*, int, void**)>("_ZN11QMetaObject8activateEP7QObjectiPPv");
    hookEvents();
    release(&g_metaCalls);
    real(sender, index, argv);
}

void _ZN11QMetaObject8activateEP7QObjectiiPPv(void* sender, int offset, int index, void** argv)
{
    static const auto real = next<void (*)(void*, int, int, void**)>("_ZN11QMetaObject8activateEP7QObjectiiPPv");
    hookEvents();
    release(&g_metaCalls);
    real(sender, offset, index, argv);
}

} // extern "C"
