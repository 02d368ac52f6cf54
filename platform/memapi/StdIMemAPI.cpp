/*
 * Keeps, for one memory API object, the lists of observers by key, the proxies bound to it, its
 * task and the outside pointers it was given, and calls the observers when a key is notified. A
 * proxy is adopted, registers its observers and is later released; each step updates both this
 * object's tables and the proxy's own list of registrars, so that either side can go first. Tables
 * and notifications are guarded by the recursive memory API mutex, with the proxy link mutex taken
 * inside it. The task has a separate creation guard, and state flags are atomics. Shutdown stops
 * the task first, then detaches the proxies, then drops the remaining pointers.
 */
#include "StdIMemAPI.h"

#include "MemAPITask.h"
#include "ProxyLife.h"
#include "TMemProxy.h"
#include "TObserverProxy.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHash>
#include <QMdiArea>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QWidget>

#include <mutex>

std::mutex& proxyLinkMutex()
{
    // A function-local static is built on the first call, even when threads race for it, and gives
    // the whole process one mutex, shared by every memory API object.
    static std::mutex mutex;
    return mutex;
}

// --- TMemAPIMutex ---

class TMemAPIMutex::Impl {
public:
    // Recursive, because public operations call one another with the lock held: releaseProxy, for
    // instance, locks and then calls forgetObserver, which locks again.
    std::recursive_mutex mutex;
};

TMemAPIMutex::TMemAPIMutex() : m_impl(new Impl) {}

TMemAPIMutex::~TMemAPIMutex()
{
    delete m_impl;
}

void TMemAPIMutex::lock()
{
    m_impl->mutex.lock();
    // m_depth is changed only by the holder, so it needs no atomic. Two nested locks take it to 2,
    // and only the first of them stores the owner id.
    if (m_depth++ == 0)
        m_owner.store(QThread::currentThreadId(), std::memory_order_release);
}

// Does not wait. When the calling thread already holds the mutex, success adds a nesting level
// that needs its own unlock.
bool TMemAPIMutex::tryLock()
{
    if (!m_impl->mutex.try_lock())
        return false;
    if (m_depth++ == 0)
        m_owner.store(QThread::currentThreadId(), std::memory_order_release);
    return true;
}

bool TMemAPIMutex::unlock()
{
    // Only the holder can find its own id here: no other thread stores it.
    if (!heldByCurrentThread())
        return false;
    // After two nested locks the first unlock takes the depth from 2 to 1 and keeps the owner. The
    // second reaches 0 and is the outermost one. The owner is cleared before the real unlock,
    // since afterwards the null could overwrite the id of the next holder.
    const bool outermost = --m_depth == 0;
    if (outermost)
        m_owner.store(nullptr, std::memory_order_release);
    m_impl->mutex.unlock();
    // The hook runs with the mutex already free. A hook that locks and unlocks this mutex makes an
    // outermost unlock of its own and so is entered again.
    if (outermost) {
        if (ReleaseHook hook = m_hook.load(std::memory_order_acquire))
            hook(m_hookContext.load(std::memory_order_acquire));
    }
    return true;
}

void TMemAPIMutex::setReleaseHook(ReleaseHook hook, void* context)
{
    if (!hook)
        m_hook.store(nullptr, std::memory_order_release);
    // The context is stored before a new hook, so an unlock that loads the hook also sees its
    // context. When clearing, the hook is set to null first and the context follows.
    m_hookContext.store(context, std::memory_order_release);
    if (hook)
        m_hook.store(hook, std::memory_order_release);
}

bool TMemAPIMutex::heldByCurrentThread() const
{
    return m_owner.load(std::memory_order_acquire) == QThread::currentThreadId();
}

// --- TObserverProxy ---

bool TObserverProxy::contains(const TMemProxyBasic* observer) const
{
    // The list holds non-const pointers, so the const is cast away for the comparison alone; the
    // observer is not touched.
    return m_observers.contains(const_cast<TMemProxyBasic*>(observer));
}

void TObserverProxy::refresh(quint32 extra)
{
    // Goes through the owner instead of walking the list here, so the lock, the suspension count
    // and the check for observers that left during the round all apply.
    m_owner->notifyObservers(m_key, extra);
}

// --- StdIMemAPI ---

class StdIMemAPIData {
public:
    // Starts at 1 for the creator, who therefore owes one Release without having called AddRef.
    QAtomicInt refCount{1};
    // Shared with the GUI-thread deliveries still posted when this goes.
    std::shared_ptr<TMemAPIMutex> mutex = std::make_shared<TMemAPIMutex>();

    // A QPointer turns null by itself when the document is destroyed, so users test it before each
    // use. The main port and services below are plain pointers, which this object does not delete.
    QPointer<QObject> document;
    TMIDIProxyInOut* mainPort = nullptr;
    // Read without the lock (MAPI_prefs), set under it.
    std::atomic<IPrefsQuery*> prefs{nullptr};
    IClientServices* services = nullptr;
    QPointer<QWidget> workspace;

    // A key has an entry only while its list has observers; the code that removes the last one
    // also deletes the record and erases the key.
    QHash<quint32, TObserverProxy*> observers;
    // The proxies whose memory API this is (`adoptProxy`), registered or
    // not: this object clears their pointer when it goes.
    QSet<TMemProxyBasic*> bound;

    // Readable without a lock once set. Creation and closing are serialised by taskCreation, and
    // taskClosed, once true, is not reset.
    std::atomic<MemAPITask*> task{nullptr};
    std::mutex taskCreation;
    bool taskClosed = false;

    std::atomic<bool> closingDown{false};
    std::atomic<bool> online{false};
    std::atomic<bool> ignoreIntermediate{false};
    // A count, not a flag: two suspends need two resumes before notifications run again.
    std::atomic<int> suspended{0};

    QList<StdIMemAPI::TWindowControl> windowControls;
    QList<StdIMemAPI::TUndoStep> undo;
    QElapsedTimer blinkClock;
};

namespace {

// Error pointers are optional throughout, so callers may pass null when they don't want the code.
void setErr(int* err, int code)
{
    if (err)
        *err = code;
}

// Looks the key up afresh on each call, because an observer that was just called may have caused
// the record to be deleted.
bool isRegistered(const QHash<quint32, TObserverProxy*>& observers, quint32 key, TMemProxyBasic* observer)
{
    auto it = observers.constFind(key);
    return it != observers.constEnd() && it.value()->contains(observer);
}

} // namespace

StdIMemAPI::StdIMemAPI() : d(new StdIMemAPIData)
{
    d->blinkClock.start();
}

StdIMemAPI::~StdIMemAPI()
{
    // After a last Release or a terminate that stopped the task, there is none left and this
    // returns at once.
    if (!stopTask(10000))
        qWarning("memory API destroyed while its task thread still runs");
    // Must come before d is deleted: it works on the tables in d, and it clears the pointers to
    // this object that proxies hold.
    forgetAllObservers();
    delete d;
}

HRESULT StdIMemAPI::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // Both ids yield the same IMemAPI pointer, with a reference added that the caller must
    // release. For another id the out pointer is set to null.
    if (iid == IID_IUnknown || iid == IID_IMemAPI) {
        *out = static_cast<IMemAPI*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG StdIMemAPI::AddRef()
{
    return static_cast<ULONG>(d->refCount.fetchAndAddOrdered(1) + 1);
}

ULONG StdIMemAPI::Release()
{
    // fetchAndSub returns the old count, hence the second subtraction: from 2 it gives 1 and the
    // object stays, from 1 it gives 0 and the shutdown begins.
    const int count = d->refCount.fetchAndSubOrdered(1) - 1;
    if (count == 0) {
        if (!stopTask(taskStopTimeoutMs())) {
            qWarning("memory task did not end within %d ms: the memory API and everything its task can reach "
                     "are kept allocated",
                     taskStopTimeoutMs());
            return 0;
        }
        delete this;
    }
    return static_cast<ULONG>(count);
}

TMemAPIMutex& StdIMemAPI::mutex()
{
    return *d->mutex;
}

std::shared_ptr<TMemAPIMutex> StdIMemAPI::sharedMutex() const
{
    return d->mutex;
}

void StdIMemAPI::setDocument(QObject* document)
{
    Locker lock(this);
    d->document = document;
}

// --- operations the framework leaves to the core: plain defaults ---

HRESULT StdIMemAPI::MAPI_stringList(int, QStringList*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_translateErrorCode(HRESULT, QString*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_forceRecursiveUpdate(QObject*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_associateEditor(QObject*, int) { return E_NOTIMPL; }
QObject* StdIMemAPI::MAPI_getAssociatedEditor(int) { return nullptr; }
HRESULT StdIMemAPI::MAPI_sendWindowControl(const char*, int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_performUndoRedo(bool) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_pushUndoObject(void*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_flushUndoBuffers() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_startRecall(int, quint8, quint32, void*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_recallItems(int*, BSTR*, quint32*, quint8*, quint32*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_cancelRecall() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved23() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved24() { return E_NOTIMPL; }
// 0 equals S_OK, so this and the other reserved operations answering 0 report success while doing
// nothing, unlike those that answer E_NOTIMPL.
HRESULT StdIMemAPI::MAPI_reserved28() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved29() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved30() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved48() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved60() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved61() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved68() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved70() { return 0; }
HRESULT StdIMemAPI::MAPI_reserved72() { return 0; }
HRESULT StdIMemAPI::MAPI_sendMIDI(const quint8*, quint32) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_receiveMIDI(const quint8*, quint32, quint8, bool) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_testBlockFlag(short, short, int, quint32) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_valueText(short, int, QString*, QPixmap*, int, int, short, short) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved66(int*, int, int, int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reserved67(int*, int, int, int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_lookupNamedAddress(TNamedAddressEntry*) { return E_NOTIMPL; }
bool StdIMemAPI::MAPI_paramInfo(int, int, int, void*) { return false; }
HRESULT StdIMemAPI::MAPI_serviceFrequentTasks() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_notify(const GUID&) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_saveViaStream(QDataStream&) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_loadViaStream(QDataStream&) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_parameterState(int, int, int, bool*, bool*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_saveToIStream(IStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_loadFromIStream(IStream*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_receivePortMIDI(int, const quint8*, quint32, quint8, bool) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_readSettings() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_getConverterFromInpatch(void**) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_setConverterFromInpatch(void*) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reqMeterData(int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_meterTable(int, const void**) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_reqTimeCodeCounter() { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_fsNotifier(QObject**) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_runInGuiThread(quint32) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_connectProxy(TMemProxy*, int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_connectEditor(QObject*, int) { return E_NOTIMPL; }
HRESULT StdIMemAPI::MAPI_setValue(int, int, int, int, quint32, int) { return E_NOTIMPL; }
quint32 StdIMemAPI::MAPI_byteAt(int, const quint8*) { return 0; }
HRESULT StdIMemAPI::MAPI_blockParamAddress(int, int, quint8*) { return E_NOTIMPL; }

short StdIMemAPI::MAPI_numBlocks(int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_blockParamCount(short, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

short StdIMemAPI::MAPI_blockLimit(short, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_defaultValue(int, int, int, int, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_minValue(int, int, int, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_maxValue(int, int, int, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_getValue(int, int, int, int, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

quint32 StdIMemAPI::MAPI_undoFlags(int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

quint32 StdIMemAPI::MAPI_remoteChangeFlag(int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

quint32 StdIMemAPI::MAPI_internalChangeFlag(int* err)
{
    setErr(err, 0);
    return kInternalChange;
}

HRESULT StdIMemAPI::MAPI_resolveNamedAddress(TAddressList* list, const QString&)
{
    // The list is emptied even though the call fails, so a caller that walks it regardless finds
    // no records instead of leftover values.
    if (list) {
        list->count = 0;
        list->records = nullptr;
    }
    return E_NOTIMPL;
}

int StdIMemAPI::MAPI_reserved63(int, float, int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_sampleRate(int* err)
{
    setErr(err, E_NOTIMPL);
    return 0;
}

int StdIMemAPI::MAPI_mapPart(int, short part, int* err)
{
    setErr(err, E_NOTIMPL);
    // The part comes back unchanged along with the error, so a caller that ignores the error has
    // an identity mapping: part 5 stays 5.
    return part;
}

quint32 StdIMemAPI::MAPI_blockInfo(int, quint8* flags, const quint8** flagList)
{
    if (flags)
        *flags = 0;
    if (flagList)
        *flagList = nullptr;
    return 0;
}

// --- the framework's own operations ---

HRESULT StdIMemAPI::MAPI_registerWindowControl(const char* name, const GUID* addOnId, int id)
{
    if (!name)
        return E_INVALIDARG;
    Locker lock(this);
    // A missing add-on id is stored as GUID_NULL. Names are not compared, so registering the same
    // one twice gives two entries.
    d->windowControls.append({QString::fromUtf8(name), addOnId ? *addOnId : GUID_NULL, id});
    return S_OK;
}

QList<StdIMemAPI::TWindowControl> StdIMemAPI::windowControls() const
{
    Locker lock(const_cast<StdIMemAPI*>(this));
    // Returns the list by value; later registrations do not change what the caller holds.
    return d->windowControls;
}

HRESULT StdIMemAPI::MAPI_save4undo(TMemProxy* proxy)
{
    if (!proxy || !proxy->isConnected())
        return E_INVALIDARG;
    Locker lock(this);
    // A virtual call, so the value recorded is that of the derived class. The lock is held across
    // reading and appending, which keeps the steps in the order their values were read.
    const int value = MAPI_getValue(proxy->block, proxy->param, proxy->index, 0, nullptr);
    d->undo.append({proxy->observerKey(), value});
    // Oldest steps go first: with a depth of 256, the 257th append removes the step at the front.
    while (d->undo.size() > kUndoDepth)
        d->undo.removeFirst();
    return S_OK;
}

QList<StdIMemAPI::TUndoStep> StdIMemAPI::undoSteps() const
{
    Locker lock(const_cast<StdIMemAPI*>(this));
    return d->undo;
}

bool StdIMemAPI::MAPI_ignoreIntermediateChanges()
{
    return d->ignoreIntermediate.load();
}

HRESULT StdIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore)
{
    d->ignoreIntermediate.store(ignore);
    return S_OK;
}

// Two uses in one: a non-zero argument announces the shutdown, which is not taken back here, while
// 0 asks, with S_OK meaning it was announced and E_FAIL that it was not.
HRESULT StdIMemAPI::MAPI_closingDown(int announce)
{
    if (announce) {
        d->closingDown.store(true);
        return S_OK;
    }
    return d->closingDown.load() ? S_OK : E_FAIL;
}

bool StdIMemAPI::isClosingDown() const
{
    return d->closingDown.load();
}

QObject* StdIMemAPI::MAPI_qself()
{
    return d->document.data();
}

bool StdIMemAPI::MAPI_online()
{
    return d->online.load();
}

HRESULT StdIMemAPI::MAPI_setOnline(bool online)
{
    d->online.store(online);
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_registerObserver(TMemProxyBasic* observer, quint32 key, TObserverProxy** record)
{
    if (record)
        *record = nullptr;
    if (!observer)
        return E_POINTER;
    Locker lock(this);
    // The reference points into the hash, so a missing key first gets a null entry, and the
    // assignment below fills that same entry.
    TObserverProxy*& list = d->observers[key];
    if (!list)
        list = new TObserverProxy(this, key);
    // Handed out before the duplicate check, so a caller answered with S_FALSE has the record too.
    // The record is deleted with its last observer and must not be kept beyond that.
    if (record)
        *record = list;
    if (list->m_observers.contains(observer))
        return S_FALSE;
    list->m_observers.append(observer);
    std::lock_guard<std::mutex> link(proxyLinkMutex());
    // One entry is added per registration, plus one from adoptProxy. A proxy that is adopted and
    // registered at two keys lists this object three times.
    observer->m_registrars.append(this);
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_unregisterObserver(TMemProxyBasic* observer, quint32 key)
{
    if (!observer)
        return E_POINTER;
    Locker lock(this);
    auto it = d->observers.find(key);
    // The short circuit matters: removeOne runs only when the key exists, and its false result
    // covers an observer that is not in the list.
    if (it == d->observers.end() || !it.value()->m_observers.removeOne(observer))
        return S_FALSE;
    if (it.value()->m_observers.isEmpty()) {
        delete it.value();
        d->observers.erase(it);
    }
    std::lock_guard<std::mutex> link(proxyLinkMutex());
    // Removes a single entry, matching the single registration undone here; entries for other keys
    // and for the binding must stay so that the proxy can still find this object.
    observer->m_registrars.removeOne(this);
    return S_OK;
}

TObserverProxy* StdIMemAPI::MAPI_findObserver(quint32 key)
{
    // The lock covers the lookup only. A caller that goes on to use the record should hold the
    // memory API lock around both, or another thread may remove the last observer and delete it.
    // The lookup itself adds no key.
    Locker lock(this);
    return d->observers.value(key, nullptr);
}

void StdIMemAPI::forgetObserver(TMemProxyBasic* observer)
{
    Locker lock(this);
    d->bound.remove(observer);
    // The observer may sit under several keys, so all lists are searched. erase returns the next
    // valid iterator, which is why the loop advances by hand only when nothing was erased.
    for (auto it = d->observers.begin(); it != d->observers.end();) {
        it.value()->m_observers.removeAll(observer);
        if (it.value()->m_observers.isEmpty()) {
            delete it.value();
            it = d->observers.erase(it);
        } else {
            ++it;
        }
    }
    std::lock_guard<std::mutex> link(proxyLinkMutex());
    // All entries go at once, since neither a registration nor the binding is left.
    observer->m_registrars.removeAll(this);
}

void StdIMemAPI::forgetAllObservers()
{
    Locker lock(this);
    // Bound proxies may have no registration, and registered observers may never have been
    // adopted, so both sources are joined; the set keeps each one once.
    QSet<TMemProxyBasic*> known = d->bound;
    for (TObserverProxy* list : std::as_const(d->observers))
        for (TMemProxyBasic* observer : std::as_const(list->m_observers))
            known.insert(observer);
    {
        std::lock_guard<std::mutex> link(proxyLinkMutex());
        for (TMemProxyBasic* observer : std::as_const(known))
            observer->m_registrars.removeAll(this);
    }
    // A control that outlives this object must not call it again, bound to
    // a parameter or not.
    for (TMemProxyBasic* observer : std::as_const(known)) {
        TMemProxy* proxy = dynamic_cast<TMemProxy*>(observer);
        // An observer can be registered here while its memory API is another one; that pointer is
        // left alone. Observers that are not a TMemProxy have no such pointer to clear.
        if (proxy && proxy->memAPI() == this) {
            proxy->setConnected(false);
            proxy->setMemAPI(nullptr);
        }
    }
    d->bound.clear();
    qDeleteAll(d->observers);
    d->observers.clear();
}

void StdIMemAPI::dropPostedDelivery(TMemProxyBasic* proxy)
{
    std::lock_guard<std::recursive_mutex> life(proxy->m_life->mutex);
    // Both steps are needed: the new generation makes a delivery already posted stale, and
    // clearing the flag lets a later memory API post one of its own, which the waiting one would
    // otherwise block.
    ++proxy->m_life->generation;
    proxy->m_life->posted.store(false);
}

void StdIMemAPI::handOverProxy(TMemProxy* proxy, IMemAPI* next)
{
    if (!proxy)
        return;
    IMemAPI* old = proxy->memAPI();
    // With no old memory API there is nothing to leave, and moving to the same one keeps the
    // registrations as they are.
    if (!old || old == next)
        return;
    if (auto* framework = dynamic_cast<StdIMemAPI*>(old)) {
        framework->releaseProxy(proxy);
        return;
    }
    // Another implementation of the interface: its lock and its own
    // unregistering are all there is to go by.
    old->MAPI_lock(true);
    // The proxy still points at the old memory API here, and must, because its disconnect has to
    // reach that object. The pointer is cleared only after the delivery is dropped.
    if (proxy->isConnected())
        proxy->disconnectMemAPI();
    dropPostedDelivery(proxy);
    proxy->setConnected(false);
    proxy->setMemAPI(nullptr);
    old->MAPI_lock(false);
}

void StdIMemAPI::handOverEditor(QObject* editor, IMemAPI* next)
{
    if (!editor)
        return;
    // Works on a copy of the child list and goes depth first, children before the parent. Children
    // that are not proxies are still descended into, since proxies may lie deeper; the cast then
    // gives null, which handOverProxy ignores.
    const QObjectList children = editor->children();
    for (QObject* child : children)
        handOverEditor(child, next);
    handOverProxy(dynamic_cast<TMemProxy*>(editor), next);
}

void StdIMemAPI::adoptProxy(TMemProxy* proxy)
{
    if (!proxy)
        return;
    Locker lock(this);
    proxy->setMemAPI(this);
    // Adopting twice only sets the pointer again. A second registrar entry for the same binding
    // would outlive a set that holds the proxy once.
    if (d->bound.contains(proxy))
        return;
    d->bound.insert(proxy);
    // The proxy's destructor finds this object through the same list as
    // its registrations, and forgets its binding with them.
    std::lock_guard<std::mutex> link(proxyLinkMutex());
    proxy->m_registrars.append(this);
}

void StdIMemAPI::releaseProxy(TMemProxy* proxy)
{
    if (!proxy)
        return;
    Locker lock(this);
    // Checked under the lock, as the proxy may have left or moved between the caller's decision
    // and this point.
    if (proxy->memAPI() != this)
        return;
    // Its own way first (a control may have registered more than its key),
    // then whatever is left.
    if (proxy->isConnected())
        proxy->disconnectMemAPI();
    // Takes out remaining registrations and the binding itself. Everything up to the last line
    // runs under one lock, so a notification sees the proxy either fully attached or gone.
    forgetObserver(proxy);
    dropPostedDelivery(proxy);
    proxy->setConnected(false);
    proxy->setMemAPI(nullptr);
}

void StdIMemAPI::notifyObservers(quint32 key, quint32 extra)
{
    // Held for the whole round, so another thread cannot unregister an observer while it is being
    // called; changes during the round come from the observers themselves, on this thread.
    Locker lock(this);
    // A notification that arrives while suspended is dropped, not queued. Whoever resumes has to
    // refresh if observers are to catch up.
    if (d->suspended.load() > 0)
        return;
    auto it = d->observers.constFind(key);
    if (it == d->observers.constEnd())
        return;
    // An observer may unregister itself or others while it is called.
    const QList<TMemProxyBasic*> round = it.value()->m_observers;
    for (TMemProxyBasic* observer : round) {
        // With A, B and C in the copied list, if A unregisters B then B is skipped and C is still
        // called. An observer added during the round is not in the copy and waits for the next
        // one.
        if (isRegistered(d->observers, key, observer))
            observer->process(nullptr, 0, extra);
    }
}

void StdIMemAPI::refreshAllObservers(quint32 extra)
{
    Locker lock(this);
    if (d->suspended.load() > 0)
        return;
    // Keys and lists are copied before the first call, because a registration made by an observer
    // could invalidate iterators into the hash. An observer registered at two keys is called
    // twice, once for each.
    QList<QPair<quint32, QList<TMemProxyBasic*>>> round;
    round.reserve(d->observers.size());
    for (auto it = d->observers.constBegin(); it != d->observers.constEnd(); ++it)
        round.append({it.key(), it.value()->m_observers});
    for (const auto& entry : round) {
        for (TMemProxyBasic* observer : entry.second) {
            if (isRegistered(d->observers, entry.first, observer))
                observer->process(nullptr, 0, extra);
        }
    }
}

HRESULT StdIMemAPI::MAPI_lock(bool lock)
{
    if (lock) {
        d->mutex->lock();
        return S_OK;
    }
    return d->mutex->unlock() ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI::MAPI_tryLock()
{
    // S_FALSE counts as success for the SUCCEEDED macro, so callers must compare with S_OK to know
    // whether they hold the lock.
    return d->mutex->tryLock() ? S_OK : S_FALSE;
}

HRESULT StdIMemAPI::MAPI_suspendNotifications(bool suspend)
{
    if (suspend) {
        d->suspended.fetch_add(1);
    } else {
        int n = d->suspended.load();
        // Lowers the count without going below 0, so an unmatched resume has no effect. A failed
        // exchange reloads n, and the loop tests it again: if another thread took it from 1 to 0
        // meanwhile, this one stops.
        while (n > 0 && !d->suspended.compare_exchange_weak(n, n - 1)) {
        }
    }
    return S_OK;
}

bool StdIMemAPI::MAPI_suspended()
{
    return d->suspended.load() > 0;
}

MemAPITask* StdIMemAPI::MAPI_task(int* err)
{
    setErr(err, 0);
    // The usual path once the task exists: no lock is taken. The acquire pairs with the release
    // store below, so the caller sees a fully built task.
    if (MemAPITask* task = d->task.load(std::memory_order_acquire))
        return task;
    std::lock_guard<std::mutex> guard(d->taskCreation);
    // Looked up again under the guard, since another thread may have created the task while this
    // one waited. Once stopTask has closed creation the result is null, although err still says 0.
    MemAPITask* task = d->task.load(std::memory_order_acquire);
    if (task || d->taskClosed)
        return task;
    task = createTask();
    if (task) {
        // Started before it is published, so no caller is handed a task that is not yet started.
        // When createTask gives null nothing is stored, and the next call tries again.
        task->start();
        d->task.store(task, std::memory_order_release);
    }
    return task;
}

MemAPITask* StdIMemAPI::existingTask() const
{
    return d->task.load(std::memory_order_acquire);
}

bool StdIMemAPI::stopTask(int timeoutMs)
{
    MemAPITask* task = nullptr;
    {
        std::lock_guard<std::mutex> guard(d->taskCreation);
        // Closed under the guard, so a creation in progress finishes first and its task is seen
        // here, and a later MAPI_task cannot start another. The guard is released before the wait.
        d->taskClosed = true;
        task = d->task.load(std::memory_order_acquire);
    }
    if (!task)
        return true;
    // On a timeout the pointer stays in place, so existingTask still finds the running task and
    // stopTask can be called again.
    if (!task->stopAndWait(timeoutMs))
        return false;
    d->task.store(nullptr, std::memory_order_release);
    delete task;
    return true;
}

MemAPITask* StdIMemAPI::createTask()
{
    return nullptr;
}

int StdIMemAPI::MAPI_blocked()
{
    return 0;
}

HRESULT StdIMemAPI::MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                         IClientServices* services)
{
    Locker lock(this);
    // Null services leave the earlier ones in place, whereas a null port or null prefs replaces
    // what was stored. Services are kept even when the pair is then refused.
    if (services)
        d->services = services;
    switch (pair) {
    case 0:
        d->mainPort = port;
        d->prefs.store(prefs, std::memory_order_release);
        return S_OK;
    case 1:
        d->prefs.store(prefs, std::memory_order_release);
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

TMIDIProxyInOut* StdIMemAPI::MAPI_midiPort(int pair)
{
    Locker lock(this);
    return pair == 0 ? d->mainPort : nullptr;
}

int StdIMemAPI::MAPI_numMIDIPorts()
{
    return 1;
}

IClientServices* StdIMemAPI::MAPI_cs()
{
    Locker lock(this);
    return d->services;
}

// Without the lock: a transfer's progress asks for the preferences on the
// sending thread while the GUI thread may hold the lock for as long as a
// window takes to open, and that window may be waiting for the progress.
IPrefsQuery* StdIMemAPI::MAPI_prefs()
{
    return d->prefs.load(std::memory_order_acquire);
}

HRESULT StdIMemAPI::MAPI_setWorkspace(QWidget* workspace)
{
    Locker lock(this);
    d->workspace = workspace;
    return S_OK;
}

QMdiArea* StdIMemAPI::MAPI_workspace(int)
{
    Locker lock(this);
    // Null when no workspace was set, when it has been destroyed, or when the widget is not a
    // QMdiArea.
    return qobject_cast<QMdiArea*>(d->workspace.data());
}

HRESULT StdIMemAPI::MAPI_blinkingTimer(bool* phase, int)
{
    if (!phase)
        return E_POINTER;
    *phase = (d->blinkClock.elapsed() / 500) % 2 == 0;
    return S_OK;
}

HRESULT StdIMemAPI::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, int connect)
{
    QObject* document = d->document.data();
    if (!document || !receiver || !signal || !slot)
        return E_FAIL;
    // The names are signatures as made by SIGNAL and SLOT. Qt does not merge repeated connections,
    // so connecting twice runs the slot twice per signal; the disconnect here removes all matching
    // ones and fails when there are none.
    const bool ok = connect ? static_cast<bool>(QObject::connect(document, signal, receiver, slot, Qt::DirectConnection))
                            : QObject::disconnect(document, signal, receiver, slot);
    return ok ? S_OK : E_FAIL;
}

// The mirror of MAPI_signalSlot: here the document is the receiver and the other object emits.
HRESULT StdIMemAPI::MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, int connect)
{
    QObject* document = d->document.data();
    if (!document || !sender || !signal || !slot)
        return E_FAIL;
    const bool ok = connect ? static_cast<bool>(QObject::connect(sender, signal, document, slot, Qt::DirectConnection))
                            : QObject::disconnect(sender, signal, document, slot);
    return ok ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI::initialize()
{
    return S_OK;
}

HRESULT StdIMemAPI::terminate()
{
    // Done before the lock is taken, so that a task thread needing the memory API lock to finish
    // can still get it.
    if (!stopTask(10000))
        qWarning("memory task did not stop within 10 s");
    forgetAllObservers();
    // Taken after forgetAllObservers has released its own lock. The pointers are cleared last, so
    // a proxy being detached can still reach the document and services through this object.
    Locker lock(this);
    d->document = nullptr;
    d->mainPort = nullptr;
    d->prefs.store(nullptr, std::memory_order_release);
    d->services = nullptr;
    d->workspace = nullptr;
    return S_OK;
}
