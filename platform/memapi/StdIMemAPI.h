#pragma once

// The base implementation of the memory API: its recursive mutex, the
// observer registry (one observer list per packed address), the memory
// task's creation and lookup, the document object, the main port, the
// host's preferences and client services, the workspace, and the signal
// connections to the document by name.
//
// Operations the framework does not define answer a plain default
// (E_NOTIMPL, 0, false or null); the core's memory-API object overrides
// what it implements.
//
// Locks: the memory-API mutex guards the registry and every notification.
// The task lookup (`MAPI_task` once the task exists, `existingTask`) takes
// no lock at all, and creating the task takes only a creation guard of its
// own, so a caller that holds another lock (the pending set's) can always
// reach the task while a second thread holds the memory-API mutex and waits
// for that lock.

#include "IMemAPI.h"

#include <corliss_export.h>

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class StdIMemAPIData;

// A recursive mutex that knows its owner, so an unlock from a thread that
// does not hold it is refused instead of corrupting the lock.
class CORLISS_EXPORT TMemAPIMutex {
public:
    TMemAPIMutex();
    ~TMemAPIMutex();
    TMemAPIMutex(const TMemAPIMutex&) = delete;
    TMemAPIMutex& operator=(const TMemAPIMutex&) = delete;

    void lock();
    bool tryLock();
    bool try_lock() { return tryLock(); }
    // false, and nothing changes, when the calling thread does not hold it.
    bool unlock();
    bool heldByCurrentThread() const;
    // Nesting depth of the holding thread (0 when free); only meaningful
    // on the holding thread.
    int depth() const { return m_depth; }

    // Called on the releasing thread right after each outermost unlock:
    // work that must not be done under the mutex (sending to a device,
    // waking the memory task) runs there. Set before other threads use the
    // mutex, cleared before the context goes.
    using ReleaseHook = void (*)(void* context);
    void setReleaseHook(ReleaseHook hook, void* context);

private:
    class Impl;
    Impl* m_impl;
    std::atomic<void*> m_owner{nullptr};
    int m_depth = 0;
    std::atomic<ReleaseHook> m_hook{nullptr};
    std::atomic<void*> m_hookContext{nullptr};
};

class CORLISS_EXPORT StdIMemAPI : public IMemAPI {
public:
    // Holds the memory-API mutex for a scope.
    class Locker {
    public:
        explicit Locker(StdIMemAPI* api) : m_mutex(api->mutex()) { m_mutex.lock(); }
        ~Locker() { m_mutex.unlock(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        TMemAPIMutex& m_mutex;
    };

    struct TWindowControl {
        QString name;
        GUID addOnId;
        int id;
    };

    struct TUndoStep {
        quint32 key;
        int value;
    };
    static constexpr int kUndoDepth = 256;

    StdIMemAPI();
    ~StdIMemAPI() override;

    // IUnknown: a count that starts at 1; the last Release stops the task
    // and deletes. A task that does not end in time still reaches this
    // object and what it owns: then nothing is freed.
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT MAPI_stringList(int tableId, QStringList* labels) override;
    HRESULT MAPI_translateErrorCode(HRESULT code, QString* text) override;
    HRESULT MAPI_forceRecursiveUpdate(QObject* object) override;
    HRESULT MAPI_associateEditor(QObject* editor, int kind) override;
    QObject* MAPI_getAssociatedEditor(int kind) override;
    HRESULT MAPI_registerWindowControl(const char* name, const GUID* addOnId, int id) override;
    HRESULT MAPI_sendWindowControl(const char* name, int command) override;
    HRESULT MAPI_performUndoRedo(bool redo) override;
    // Records the proxy's parameter and its current value as an undo step.
    HRESULT MAPI_save4undo(TMemProxy* proxy) override;
    HRESULT MAPI_pushUndoObject(void* object) override;
    HRESULT MAPI_flushUndoBuffers() override;
    HRESULT MAPI_startRecall(int ignored, quint8 mode, quint32 item, void* callback) override;
    HRESULT MAPI_recallItems(int* first, BSTR* items, quint32* a, quint8* b, quint32* portCount) override;
    HRESULT MAPI_cancelRecall() override;
    bool MAPI_ignoreIntermediateChanges() override;
    HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    HRESULT MAPI_closingDown(int announce) override;
    QObject* MAPI_qself() override;
    bool MAPI_online() override;
    HRESULT MAPI_setOnline(bool online) override;
    HRESULT MAPI_reserved23() override;
    HRESULT MAPI_reserved24() override;
    short MAPI_numBlocks(int* err) override;
    int MAPI_blockParamCount(short block, int* err) override;
    short MAPI_blockLimit(short block, int* err) override;
    HRESULT MAPI_reserved28() override;
    HRESULT MAPI_reserved29() override;
    HRESULT MAPI_reserved30() override;
    // S_OK, S_FALSE when the observer is already registered at the key,
    // E_POINTER for a null observer.
    HRESULT MAPI_registerObserver(TMemProxyBasic* observer, quint32 key, TObserverProxy** record) override;
    // S_OK, S_FALSE when it was not registered there.
    HRESULT MAPI_unregisterObserver(TMemProxyBasic* observer, quint32 key) override;
    // The observer list of the key, null when the key has none.
    TObserverProxy* MAPI_findObserver(quint32 key) override;
    int MAPI_defaultValue(int block, int param, int channel, int kind, int* err) override;
    int MAPI_minValue(int block, int param, int channel, int* err) override;
    int MAPI_maxValue(int block, int param, int channel, int* err) override;
    int MAPI_getValue(int block, int param, int channel, int ignored, int* err) override;
    HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int notify) override;
    quint32 MAPI_undoFlags(int* err) override;
    quint32 MAPI_remoteChangeFlag(int* err) override;
    quint32 MAPI_internalChangeFlag(int* err) override;
    HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& namedAddress) override;
    HRESULT MAPI_connectProxy(TMemProxy* proxy, int channel) override;
    HRESULT MAPI_connectEditor(QObject* editor, int channel) override;
    // S_OK; unlocking from a thread that does not hold the mutex: E_FAIL.
    HRESULT MAPI_lock(bool lock) override;
    HRESULT MAPI_tryLock() override;
    // Nests: notifications stay suspended until every true is matched.
    HRESULT MAPI_suspendNotifications(bool suspend) override;
    HRESULT MAPI_reserved48() override;
    // The task, created and started on the first call through `createTask`.
    MemAPITask* MAPI_task(int* err) override;
    // 0: writes reach the observers through the pending set only.
    int MAPI_blocked() override;
    HRESULT MAPI_sendMIDI(const quint8* data, quint32 length) override;
    HRESULT MAPI_receiveMIDI(const quint8* data, quint32 length, quint8 addF0, bool remote) override;
    // The framework's part: keeps the services (when given); pair 0 keeps
    // the main port and the preferences, pair 1 the preferences; another
    // pair answers E_INVALIDARG.
    HRESULT MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                 IClientServices* services) override;
    HRESULT MAPI_setWorkspace(QWidget* workspace) override;
    QMdiArea* MAPI_workspace(int which) override;
    TMIDIProxyInOut* MAPI_midiPort(int pair) override;
    int MAPI_numMIDIPorts() override;
    IClientServices* MAPI_cs() override;
    IPrefsQuery* MAPI_prefs() override;
    HRESULT MAPI_reserved60() override;
    HRESULT MAPI_reserved61() override;
    HRESULT MAPI_testBlockFlag(short block, short index, int ignored, quint32 mask) override;
    int MAPI_reserved63(int tableId, float number, int* err) override;
    HRESULT MAPI_valueText(short channel, int table, QString* text, QPixmap* image, int value, int flag, short block,
                           short param) override;
    int MAPI_sampleRate(int* err) override;
    HRESULT MAPI_reserved66(int* value, int block, int param, int position) override;
    HRESULT MAPI_reserved67(int* position, int block, int param, int value) override;
    HRESULT MAPI_reserved68() override;
    HRESULT MAPI_lookupNamedAddress(TNamedAddressEntry* entries) override;
    HRESULT MAPI_reserved70() override;
    // The phase of a 500 ms on / 500 ms off blink clock.
    HRESULT MAPI_blinkingTimer(bool* phase, int which) override;
    HRESULT MAPI_reserved72() override;
    bool MAPI_paramInfo(int block, int param, int channel, void* info) override;
    // Direct connections: the slot runs on the thread that emits. E_FAIL
    // without a document, receiver or signature, or when Qt refuses.
    HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, int connect) override;
    HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, int connect) override;
    HRESULT MAPI_serviceFrequentTasks() override;
    HRESULT MAPI_notify(const GUID& event) override;
    HRESULT MAPI_saveViaStream(QDataStream& stream) override;
    HRESULT MAPI_loadViaStream(QDataStream& stream) override;
    HRESULT MAPI_parameterState(int block, int param, int channel, bool* available, bool* editable) override;
    HRESULT MAPI_saveToIStream(IStream* stream) override;
    HRESULT MAPI_loadFromIStream(IStream* stream) override;
    HRESULT MAPI_receivePortMIDI(int port, const quint8* data, quint32 length, quint8 addF0, bool remote) override;
    HRESULT MAPI_readSettings() override;
    HRESULT MAPI_getConverterFromInpatch(void** converter) override;
    HRESULT MAPI_setConverterFromInpatch(void* converter) override;
    HRESULT MAPI_reqMeterData(int kind) override;
    HRESULT MAPI_meterTable(int kind, const void** table) override;
    HRESULT MAPI_reqTimeCodeCounter() override;
    HRESULT MAPI_fsNotifier(QObject** notifier) override;
    HRESULT MAPI_runInGuiThread(quint32 code) override;
    bool MAPI_suspended() override;
    HRESULT initialize() override;
    // Stops the task, forgets every observer and every outside pointer.
    HRESULT terminate() override;
    int MAPI_mapPart(int ignored, short part, int* err) override;
    quint32 MAPI_blockInfo(int block, quint8* flags, const quint8** flagList) override;
    quint32 MAPI_byteAt(int index, const quint8* bytes) override;
    HRESULT MAPI_blockParamAddress(int block, int n, quint8 address[3]) override;

    // --- framework services for the core and the tests ---

    TMemAPIMutex& mutex();
    // The same mutex, for what may outlive this object and must still take
    // it first (an observer delivery posted to the GUI thread).
    std::shared_ptr<TMemAPIMutex> sharedMutex() const;
    void setDocument(QObject* document);

    // Under the memory-API mutex and unless notifications are suspended:
    // `process` (null, 0, extra) on every observer registered at the key,
    // on the calling thread. Observers that unregister (or are destroyed)
    // during the round are not called after that.
    void notifyObservers(quint32 key, quint32 extra);
    // The same for every key of the registry.
    void refreshAllObservers(quint32 extra);

    // Binding a proxy to this memory API. A `MAPI_connectProxy` first has
    // the proxy leave any other memory API (`handOverProxy`, called without
    // this API's lock: the old API's lock is taken alone, so no two memory
    // APIs' locks are ever nested), then, under this API's lock, takes it
    // (`adoptProxy`). A `MAPI_connectEditor` hands over the whole window
    // first (`handOverEditor`), before it takes its own lock.
    //
    // Leaving runs under the old API's lock, which its notifications hold
    // while they call observers: once it is done, no notification of the
    // old API is running on the proxy or can reach it, and a delivery the
    // old API posted for it to the GUI thread is dropped. The proxy is then
    // unconnected and has no memory API, so the old API's task never reads
    // the pointer the new API writes.
    static void handOverProxy(TMemProxy* proxy, IMemAPI* next);
    static void handOverEditor(QObject* editor, IMemAPI* next);
    void adoptProxy(TMemProxy* proxy);
    // The proxy leaves this memory API (see above); nothing when it belongs
    // to another.
    void releaseProxy(TMemProxy* proxy);

    // The task once it exists, without any lock; null before.
    MemAPITask* existingTask() const;
    // Closes task creation, stops the task and deletes it once its thread
    // has ended within timeoutMs. false: still running; it is then kept.
    bool stopTask(int timeoutMs);

    bool isClosingDown() const;
    QList<TWindowControl> windowControls() const;
    QList<TUndoStep> undoSteps() const;

protected:
    // Makes the memory task on first use; null: no task. Runs under the
    // creation guard only, never under the memory-API mutex, and must not
    // take that mutex.
    virtual MemAPITask* createTask();
    // How long the last Release waits for the task to end.
    virtual int taskStopTimeoutMs() const { return 10000; }

private:
    friend class TMemProxyBasic;
    void forgetObserver(TMemProxyBasic* observer);
    void forgetAllObservers();
    // A delivery posted for the proxy to the GUI thread is not made.
    static void dropPostedDelivery(TMemProxyBasic* proxy);

    StdIMemAPIData* d;
};
