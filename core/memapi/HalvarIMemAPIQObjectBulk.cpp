// Bulk transfers started by the dialogs: requests with their time-out, the
// identity check before a bank send, the pacing of outgoing dumps (a GUI
// timer from 20 ms on, a sleeping thread below), the instrument's MIDI thru
// during a transfer, and the events that carry progress, completion and
// other work from the MIDI and timer threads to the GUI thread.

#include "HalvarIMemAPIQObject.h"

#include "CLibraryFile.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPI.h"
#include "LibraryWaitCursor.h"
#include "NS_Utilities.h"
#include "SharedSettings.h"

#include <IClientServices.h>
#include <IPrefsQuery.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

// The bank of the running user-voice request, for the cancelling second call.
std::atomic<int> g_requestBank{0};

// Selects both the call made on the memory and the slot the time-out runs; runRequest takes
// whatever is not one of the first two as a user request.
enum RequestKind { kPresetRequest, kMultiRequest, kUserRequest };

class WindowOpenMessage : public QEvent {
public:
    WindowOpenMessage(int type, int a, int b, int c) : QEvent(QEvent::Type(type)), a(a), b(b), c(c) {}
    int a, b, c;
};

// A receive's completion, with the number of the transfer it ended.
class ReceiveCompleted : public QEvent {
public:
    explicit ReceiveCompleted(int transfer)
        : QEvent(QEvent::Type(HalvarIMemAPIQObject::kReceiveCompletedEvent)), transfer(transfer)
    {
    }
    int transfer;
};

// Carries the arguments of OnRecallComplete to the GUI thread, where customEvent calls the same
// method again with them.
class RecallCompleted : public QEvent {
public:
    RecallCompleted(bool uploading, bool docDirty, bool editBufferDirty)
        : QEvent(QEvent::Type(HalvarIMemAPIQObject::kRecallCompletedEvent)), uploading(uploading),
          docDirty(docDirty), editBufferDirty(editBufferDirty)
    {
    }
    bool uploading, docDirty, editBufferDirty;
};

// The timer is held by QPointer because it may be deleted between posting and delivery;
// customEvent then finds null and skips it.
class HalvarQObjTimerStartEvent : public QEvent {
public:
    HalvarQObjTimerStartEvent(QTimer* timer, int ms)
        : QEvent(QEvent::Type(HalvarIMemAPIQObject::kTimerStartEvent)), timer(timer), ms(ms)
    {
    }
    QPointer<QTimer> timer;
    int ms;
};

class HalvarQObjTimerStopEvent : public QEvent {
public:
    explicit HalvarQObjTimerStopEvent(QTimer* timer)
        : QEvent(QEvent::Type(HalvarIMemAPIQObject::kTimerStopEvent)), timer(timer)
    {
    }
    QPointer<QTimer> timer;
};

} // namespace

// ---- the send thread ------------------------------------------------------------

CustomBulkTimerThread::CustomBulkTimerThread(HalvarIMemAPIQObject* document) : m_document(document) {}

// A QThread must not be destroyed while it runs, hence the wait. The loop looks at the stop flag
// once per round, after its sleep and send step, so this can block for about one interval.
CustomBulkTimerThread::~CustomBulkTimerThread()
{
    setStop();
    wait();
}

void CustomBulkTimerThread::setInterval(int ms)
{
    QMutexLocker lock(&m_mutex);
    // A negative value would turn into an enormous sleep when run() casts it to unsigned long, so
    // it is raised to 0.
    m_interval = std::max(ms, 0);
}

int CustomBulkTimerThread::interval() const
{
    QMutexLocker lock(&m_mutex);
    return m_interval;
}

// Only raises a flag. One more message may still go out before the loop reads it, and a kick that
// comes first takes the stop back.
void CustomBulkTimerThread::setStop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = 1;
}

bool CustomBulkTimerThread::stopRequested() const
{
    QMutexLocker lock(&m_mutex);
    return m_stop != 0;
}

void CustomBulkTimerThread::kick(int ms)
{
    {
        QMutexLocker lock(&m_mutex);
        m_interval = std::max(ms, 0);
        // The thread can get here itself, through RequestBulkSendTimer, and must not wait for its
        // own end. For a running loop it is enough to withdraw a stop not yet acted on; the new
        // interval counts from the next sleep.
        if (m_active || QThread::currentThread() == this) {
            m_stop = 0;
            return;
        }
        // Set before the lock is released, so that a second caller arriving before the thread is
        // up takes the branch above instead of starting it again.
        m_active = true;
    }
    // A run that already left its loop ends at once.
    wait();
    start();
}

// Sleeps first and sends afterwards, so even the first message of a send waits one interval. The
// loop ends only through m_stop, whether raised here or by another thread.
void CustomBulkTimerThread::run()
{
    int ms = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_stop = 0;
        m_active = true;
        ms = m_interval;
    }
    for (;;) {
        QThread::msleep(static_cast<unsigned long>(ms));
        const bool sent = m_document->threadSendStep();
        // Nothing left to send ends the thread, but only while it is the chosen pacer; otherwise
        // RequestBulkSendTimer has already raised the stop.
        if (!sent && m_document->sendThreadInUse())
            setStop();
        // A slower send took over while this step was under way. The message just sent must be
        // followed by a start of the GUI timer, or the remaining ones would have nobody to send
        // them.
        if (sent && !m_document->sendThreadInUse())
            m_document->RequestBulkSendTimer();
        // The stop is tested and m_active cleared under one lock. A kick therefore comes either
        // before, and the loop goes on, or after, and kick waits for this run and starts a new
        // one.
        QMutexLocker lock(&m_mutex);
        ms = m_interval;
        if (m_stop) {
            m_active = false;
            break;
        }
    }
}

// Without a memory this answers false, which the loop treats like an empty queue.
bool HalvarIMemAPIQObject::threadSendStep()
{
    CSynthMemory* synth = memory();
    return synth && synth->bulkSendStep();
}

// ---- timers from any thread -----------------------------------------------------

void HalvarIMemAPIQObject::startTimer(QTimer* timer, int ms)
{
    if (!timer)
        return;
    // A QTimer may be started and stopped only in the thread it lives in, so other threads post
    // the work to the document.
    if (NS_Utilities::mainThreadRunning()) {
        timer->stop();
        // One shot per start: bulkTimer has to ask again after each message, and a request times
        // out once.
        timer->setSingleShot(true);
        timer->start(ms);
        return;
    }
    QCoreApplication::postEvent(this, new HalvarQObjTimerStartEvent(timer, ms));
}

void HalvarIMemAPIQObject::stopTimer(QTimer* timer)
{
    if (!timer || !timer->isActive())
        return;
    if (NS_Utilities::mainThreadRunning()) {
        timer->stop();
        return;
    }
    QCoreApplication::postEvent(this, new HalvarQObjTimerStopEvent(timer));
}

// A negative preference counts as 0. The result also decides who paces a bank send: 30 goes to the
// GUI timer, 10 to the thread.
int HalvarIMemAPIQObject::getTransmitInterval()
{
    HalvarIMemAPI* s = server();
    IPrefsQuery* prefs = s ? s->MAPI_prefs() : nullptr;
    if (!prefs)
        return 30;
    return std::max(prefs->value(HalvarIMemAPI::kPrefTransmitInterval).toInt(), 0);
}

void HalvarIMemAPIQObject::TurnOffThruPort(bool off)
{
    HalvarIMemAPI* s = server();
    CSynthMemory* synth = memory();
    IPrefsQuery* prefs = s ? s->MAPI_prefs() : nullptr;
    if (!synth || !prefs)
        return;
    void* host = nullptr;
    // A successful call hands over a reference to the host object, which the Release below gives
    // back once the thru port is set.
    if (prefs->hostPreferences(&host) < 0 || !host)
        return;
    auto* unknown = static_cast<IUnknown*>(host);
    synth->setThruPort(unknown, off);
    unknown->Release();
}

// ---- requests -------------------------------------------------------------------

int HalvarIMemAPIQObject::requestState() const
{
    QMutexLocker lock(&m_mutex);
    return m_requestState;
}

// 0 means no answer yet, also while a check is under way; 2 means the time-out came, 3 that the
// instrument replied.
int HalvarIMemAPIQObject::identityState() const
{
    QMutexLocker lock(&m_mutex);
    return m_identityState;
}

// Removes whatever is connected to the timer's timeout. The three kinds of request share this
// timer, and a connection left over from one kind would repeat it when another times out.
void HalvarIMemAPIQObject::disconnectRequestTimer()
{
    disconnect(m_requestTimer, &QTimer::timeout, nullptr, nullptr);
}

// The first call sends the request, sets the state to 1 and arms the timer. A call that finds 1,
// from the time-out or from a user, sends it again with -1 in place of the interval, returns the
// state to 0 and disarms the timer. So requestMultiBulk left unanswered runs a second time after
// 4000 ms and then rests.
void HalvarIMemAPIQObject::runRequest(int kind, int bank)
{
    HalvarIMemAPI* s = server();
    CSynthMemory* synth = memory();
    if (!s || !synth)
        return;
    // Thru stays off when this method returns; stopBulkRequest switches it back.
    TurnOffThruPort(true);
    int state = 0;
    {
        QMutexLocker lock(&m_mutex);
        state = m_requestState;
    }
    // The instrument's answers are taken in on the MIDI thread under the
    // memory API's lock. Holding it while a request is set up and sent keeps
    // an answer that comes at once from meeting a request half started.
    if (state == 0) {
        const int interval = getTransmitInterval();
        // Kept because the repeat arrives without a bank. After requestUserVoiceBulk(2) the
        // time-out calls with -1, the state is 1, and the 2 stored here is what gets requested.
        if (kind == kUserRequest)
            g_requestBank.store(bank);
        {
            StdIMemAPI::Locker midiIn(s);
            // Counted before the request goes out, so that progress reported by its answer already
            // belongs to the new number.
            transferStarting();
            if (kind == kPresetRequest)
                synth->requestPresetVoiceBulk(this, interval);
            else if (kind == kMultiRequest)
                synth->requestMultiBulk(this, interval);
            else
                synth->requestUserVoiceBulk(bank, this, interval);
        }
        {
            QMutexLocker lock(&m_mutex);
            m_requestState = 1;
        }
        // The time-out asks again in the ordinary form.
        disconnectRequestTimer();
        if (kind == kPresetRequest)
            connect(m_requestTimer, &QTimer::timeout, this, &HalvarIMemAPIQObject::requestPresetVoiceBulk);
        else if (kind == kMultiRequest)
            connect(m_requestTimer, &QTimer::timeout, this, &HalvarIMemAPIQObject::requestMultiBulk);
        else
            connect(m_requestTimer, &QTimer::timeout, this, &HalvarIMemAPIQObject::specialBulkRequestTimeOuted);
        startTimer(m_requestTimer, kRequestTimeoutMs);
        return;
    }
    {
        StdIMemAPI::Locker midiIn(s);
        transferStarting();
        if (kind == kPresetRequest)
            synth->requestPresetVoiceBulk(this, -1);
        else if (kind == kMultiRequest)
            synth->requestMultiBulk(this, -1);
        else
            synth->requestUserVoiceBulk(g_requestBank.load(), this, -1);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_requestState = 0;
    }
    stopTimer(m_requestTimer);
    disconnectRequestTimer();
}

void HalvarIMemAPIQObject::requestPresetVoiceBulk()
{
    runRequest(kPresetRequest, 0);
}

void HalvarIMemAPIQObject::requestMultiBulk()
{
    runRequest(kMultiRequest, 0);
}

void HalvarIMemAPIQObject::requestUserVoiceBulk(int bank)
{
    runRequest(kUserRequest, bank);
}

// The timeout signal has no bank to give. The -1 is not used while the request is still running,
// since the repeat reads the stored bank.
void HalvarIMemAPIQObject::specialBulkRequestTimeOuted()
{
    requestUserVoiceBulk(-1);
}

// Ends the waiting, not the transfer: the time-out is disarmed and the next request starts from
// state 0, while the memory goes on receiving and thru is left alone.
void HalvarIMemAPIQObject::onRcvBulk()
{
    stopTimer(m_requestTimer);
    {
        QMutexLocker lock(&m_mutex);
        m_requestState = 0;
    }
    disconnectRequestTimer();
}

void HalvarIMemAPIQObject::onRcvProgressChanged(int percent)
{
    // Taken before the dialogs hear of the 100, so a transfer they start on
    // it is never taken for this one.
    const int transfer = m_transfer.loadAcquire();
    emit bulkProgressChanged(percent);
    // Values below 100 go to the dialogs and nothing more. Completion writes preferences and
    // refreshes windows, so it is moved to the GUI thread.
    if (percent < 100 || !server())
        return;
    if (NS_Utilities::mainThreadRunning())
        onReceiveCompleted(transfer);
    else
        QCoreApplication::postEvent(this, new ReceiveCompleted(transfer));
}

void HalvarIMemAPIQObject::transferStarting()
{
    // The number is only ever compared for equality. If transfer 5 shows 100 and a dialog starts 6
    // on it, the completion still carries 5 and leaves 6 running.
    m_transfer.fetchAndAddOrdered(1);
}

void HalvarIMemAPIQObject::onReceiveCompleted(int transfer)
{
    HalvarIMemAPI* s = server();
    if (!s)
        return;
    CSynthMemory* synth = memory();
    if (IPrefsQuery* prefs = s->MAPI_prefs(); prefs && synth)
        prefs->setValue(HalvarIMemAPI::kPrefPresetsLoaded, synth->controller()->presetsLoaded() ? 1 : 0);
    DSL_setDocumentDirty(true);
    {
        // The braces limit the cursor object to the work of the signal's receivers; it is gone
        // before the stop and the refresh below.
        LibraryWaitCursor cursor;
        emit voiceLibraryModified();
    }
    // A transfer started since (Start pressed again the moment this one
    // showed 100) is not this completion's to stop.
    if (transfer == m_transfer.loadAcquire())
        stopBulkRequest();
    NotifyAll();
}

// Passes the error on and changes nothing itself: request state, timers and thru stay as they are.
void HalvarIMemAPIQObject::OnRcvErrorOccured(int error)
{
    emit bulkRcvErrorOccurred(error);
}

// The library counts as changed however little had arrived, because the transfer is stopped
// without asking how far it got.
void HalvarIMemAPIQObject::cancelBulkReceive()
{
    stopBulkRequest();
    LibraryWaitCursor cursor;
    markLibraryChanged();
    emit voiceLibraryModified();
}

// Shared end of receives and sends, for completion, cancel and error alike. It resets the identity
// check and the request together. The pacing timer and thread are not touched; they run out by
// themselves once bulkSendStep has nothing to send.
void HalvarIMemAPIQObject::stopBulkRequest()
{
    {
        // This mutex is not recursive. stopTimer and disconnectRequestTimer may be called here
        // because they do not lock it; requestState() or identityState() in this block would hang.
        QMutexLocker lock(&m_mutex);
        stopTimer(m_identityTimer);
        m_identityState = 0;
        disconnect(this, &HalvarIMemAPIQObject::identityReplyChecked, nullptr, nullptr);
        stopTimer(m_requestTimer);
        m_requestState = 0;
        disconnectRequestTimer();
    }
    if (CSynthMemory* synth = memory())
        synth->stopBulkRequest();
    TurnOffThruPort(false);
}

// ---- sending --------------------------------------------------------------------

void HalvarIMemAPIQObject::sendUserVoiceBulk(int bank)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    transferStarting();
    int state = 0;
    {
        // Runs twice for one send. The first pass finds 0, notes the bank and asks for the
        // instrument's identity; the second comes from identityReplyChecked with that bank and
        // state 2 or 3, and sends. A call made while the check is pending replaces the bank and
        // restarts the time-out, and the unique connection still brings one pass per signal.
        QMutexLocker lock(&m_mutex);
        state = m_identityState;
        if (state == 0)
            m_bankAwaitingIdentity = bank;
    }
    if (state == 0) {
        // Is an instrument there? Its reply, or the time-out, comes back here.
        connect(this, &HalvarIMemAPIQObject::identityReplyChecked, this, &HalvarIMemAPIQObject::sendUserVoiceBulk,
                Qt::UniqueConnection);
        synth->requestIdentity(this);
        startTimer(m_identityTimer, kIdentityTimeoutMs);
        return;
    }
    HalvarIMemAPI* s = server();
    const bool prefs = s && s->MAPI_prefs();
    // With a preference of 5 ms, a reply gives 5 and silence gives 15, both paced by the thread.
    // With 40 ms both give 40, paced by the GUI timer.
    if (state == 3)
        m_bulkSendInterval.storeRelease(prefs ? getTransmitInterval() : 30);
    else if (state == 2)
        // Nobody answered: an instrument that cannot reply may still listen,
        // given time.
        m_bulkSendInterval.storeRelease(prefs ? std::max(getTransmitInterval(), 15) : 30);
    {
        QMutexLocker lock(&m_mutex);
        // Back to 0, so the next bank send asks for the identity again.
        m_identityState = 0;
    }
    // Cuts every receiver of this signal, not just the slot connected above, so another object
    // that connects to it loses its connection with each send.
    disconnect(this, &HalvarIMemAPIQObject::identityReplyChecked, nullptr, nullptr);
    // Must precede the send: onSendProgressChanged drops a repeated value, and a 100 left from the
    // previous send would swallow this one's 100 and with it the stop.
    m_lastSendProgress.storeRelease(0);
    synth->sendUserVoiceBulk(bank, this);
    RequestBulkSendTimer();
}

void HalvarIMemAPIQObject::onRcvIdentityReply()
{
    int bank = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_identityState = 3;
        bank = m_bankAwaitingIdentity;
    }
    // Stopped before the signal, or the time-out would later report the same bank a second time.
    stopTimer(m_identityTimer);
    // Emitted with the mutex released, because the connected sendUserVoiceBulk locks it and may
    // run directly inside this call.
    emit identityReplyChecked(bank);
}

// The timer is single-shot and has already run out, so unlike the reply this has nothing to stop.
void HalvarIMemAPIQObject::identityReplyTimeOut()
{
    int bank = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_identityState = 2;
        bank = m_bankAwaitingIdentity;
    }
    emit identityReplyChecked(bank);
}

void HalvarIMemAPIQObject::sendMultiBulk()
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    transferStarting();
    m_lastSendProgress.storeRelease(0);
    synth->sendMultiBulk(this);
    // Interval 0 selects the thread, without a pause between messages. It has to be stored before
    // RequestBulkSendTimer, which reads it to choose the pacer. Unlike a bank send, this one does
    // not check for an instrument first.
    m_bulkSendInterval.storeRelease(0);
    RequestBulkSendTimer();
}

bool HalvarIMemAPIQObject::monitorImportVoice(ImportFile file, short bank, short voice)
{
    CSynthMemory* synth = memory();
    if (!synth || !file)
        return false;
    transferStarting();
    m_lastSendProgress.storeRelease(0);
    // The handle is cast unchecked, so it must really point to a CLibraryFile. When the memory
    // refuses, the pacing is not started.
    if (!synth->monitorImportVoice(static_cast<CLibraryFile*>(file), static_cast<unsigned short>(bank),
                                   static_cast<unsigned short>(voice), this))
        return false;
    m_bulkSendInterval.storeRelease(0);
    RequestBulkSendTimer();
    return true;
}

bool HalvarIMemAPIQObject::monitorVoice(short bank, short voice)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return false;
    transferStarting();
    m_lastSendProgress.storeRelease(0);
    // The casts turn a negative index into a large one, -1 into 65535, so the memory never sees a
    // negative number here.
    if (!synth->monitorVoice(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice), this))
        return false;
    m_bulkSendInterval.storeRelease(0);
    RequestBulkSendTimer();
    return true;
}

// The voice argument is ignored: what sounds is the edit buffer, and of its origin only the
// not-stored flag is looked at.
bool HalvarIMemAPIQObject::monitorEditBuffVoice(short bank, short)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return false;
    short b = 0, v = 0;
    // Starts as true, so the call is refused unless getEditBufferVoice says otherwise.
    bool notStored = true;
    getEditBufferVoice(b, v, notStored);
    if (notStored)
        return false;
    transferStarting();
    m_lastSendProgress.storeRelease(0);
    if (!synth->monitorEditBuffVoice(this, bank))
        return false;
    m_bulkSendInterval.storeRelease(0);
    RequestBulkSendTimer();
    return true;
}

// Chooses who sends the next message: 30 ms arms the GUI timer for one shot, 15 ms wakes the
// thread. Each send calls it once to begin, and on the timer path it is called again after every
// message.
void HalvarIMemAPIQObject::RequestBulkSendTimer()
{
    const int interval = m_bulkSendInterval.loadAcquire();
    if (interval >= kThreadIntervalLimitMs) {
        m_threadInUse.storeRelease(0);
        // A thread left running by a faster send hands over to the timer and
        // ends; left alone it would keep its own pace and never stop.
        if (m_sendThread)
            m_sendThread->setStop();
        startTimer(m_bulkTimer, interval);
        return;
    }
    // Set before the kick, because the loop reads the flag after its first step and would
    // otherwise hand the send to the GUI timer.
    m_threadInUse.storeRelease(1);
    if (m_sendThread)
        m_sendThread->kick(interval);
}

void HalvarIMemAPIQObject::bulkTimer()
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    const bool sent = synth->bulkSendStep();
    // Each message sent arms the next shot; when nothing went out the chain simply ends. If the
    // thread has taken over meanwhile, this late shot does not rearm and only stops the thread
    // when the queue is empty.
    if (sent && !sendThreadInUse())
        RequestBulkSendTimer();
    else if (!sent && sendThreadInUse() && m_sendThread)
        m_sendThread->setStop();
}

void HalvarIMemAPIQObject::onSendProgressChanged(int percent, int)
{
    // Swaps in the new value and compares it with the old in one atomic step, so a repeated
    // percentage is reported once and a repeated 100 does not stop twice.
    if (m_lastSendProgress.fetchAndStoreOrdered(percent) == percent)
        return;
    if (percent == 100)
        stopBulkRequest();
    // The posted event carries no percentage. customEvent asks the memory on delivery, so several
    // events waiting in the queue all show the current figure.
    if (sendThreadInUse())
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kProgressChangeEvent)));
    else
        emit bulkProgressChanged(percent);
}

void HalvarIMemAPIQObject::onSendErrorOccurred(int lostMessages)
{
    m_lastSendProgress.storeRelease(0);
    // The stop happens at once on the calling thread; only the signal to the dialogs waits for the
    // GUI thread.
    stopBulkRequest();
    if (NS_Utilities::mainThreadRunning()) {
        emit bulkSendErrorOccurred(lostMessages);
        return;
    }
    // The document lives on the GUI thread; gone, it hears nothing.
    QMetaObject::invokeMethod(
        this, [this, lostMessages] { emit bulkSendErrorOccurred(lostMessages); }, Qt::QueuedConnection);
}

// ---- recall completion and work for the GUI thread ------------------------------

void HalvarIMemAPIQObject::OnRecallComplete(bool bUploading, bool bDocDirty, bool bEditBufferDirty)
{
    if (!server())
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        QCoreApplication::postEvent(this, new RecallCompleted(bUploading, bDocDirty, bEditBufferDirty));
        return;
    }
    // Only ever set here: a recall that changed nothing leaves a project
    // that was already modified marked as such.
    if (bDocDirty || bEditBufferDirty)
        DSL_setDocumentDirty(true);
    // An upload marks the project at most: library, edit buffer and windows are left as they are,
    // and no refresh follows.
    if (bUploading)
        return;
    if (bDocDirty) {
        markLibraryChanged();
        emit voiceLibraryModified();
    }
    if (bEditBufferDirty) {
        setEditBufferDirty(true);
        CSynthMemory* synth = memory();
        if (!synth)
            return;
        synth->compareMode = false;
        QWidget* toolbar = nullptr;
        // Looks for one particular window. If it exists, the unwanted editors are closed now; if
        // not, m_closePending records that the closing is still owed.
        if (IClientServices* services = clientServices()) {
            const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
            services->findEditorWindow(&dialogs, 11, &toolbar);
        }
        if (toolbar)
            CloseUnwantedEditorWindows();
        else
            m_closePending = true;
        // Fetched again, since closing windows runs other code and the memory may be gone
        // afterwards.
        if (!(synth = memory()))
            return;
        synth->controller()->applyAllInitLinks();
        flush(true);
        // Both signals come after the init links and the full flush, so their receivers read the
        // recalled buffer with compare mode already off.
        emit editBufferLoaded(-2, -2);
        emit enterCompareMode(false);
    }
    NotifyAll();
}

void HalvarIMemAPIQObject::internalOpenGuiWindow(int a, int b, int c)
{
    if (!NS_Utilities::mainThreadRunning()) {
        QCoreApplication::postEvent(this, new WindowOpenMessage(kWindowOpenEvent, a, b, c));
        return;
    }
    // Three times -1 is not a window but a request to mark the document dirty, which thereby also
    // reaches the GUI thread. With fewer than three the values are passed on as given.
    if (a == -1 && b == -1 && c == -1)
        dirty(true);
    else
        emit openGuiWindow(a, b, c);
}

// Unpacks what other threads posted and mostly calls the method that posted it once more, which
// now finds itself on the GUI thread and does the work.
void HalvarIMemAPIQObject::customEvent(QEvent* event)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    switch (static_cast<int>(event->type())) {
    case kWindowOpenEvent: {
        // The cast is not checked, so an event of this type must be a WindowOpenMessage; the
        // recall and timer events below have the same rule for their classes.
        auto* e = static_cast<WindowOpenMessage*>(event);
        internalOpenGuiWindow(e->a, e->b, e->c);
        break;
    }
    case kRemoteFocusEvent:
        internalRemoteControlFocusSlot();
        break;
    case kNotifyAllEvent:
        // Counted down before the refresh rather than after, so that the pending mark does not
        // cover a change that comes while the observers are reading.
        m_notifyPending.fetchAndAddOrdered(-1);
        NotifyAll();
        break;
    case kReceiveCompletedEvent: {
        // A bare event of this type (none of ours) ends the latest transfer,
        // as it always did.
        auto* e = dynamic_cast<ReceiveCompleted*>(event);
        onReceiveCompleted(e ? e->transfer : m_transfer.loadAcquire());
        break;
    }
    case kRecallCompletedEvent: {
        auto* e = static_cast<RecallCompleted*>(event);
        OnRecallComplete(e->uploading, e->docDirty, e->editBufferDirty);
        break;
    }
    case kProgressChangeEvent:
        if (CSynthMemory* synth = memory())
            emit bulkProgressChanged(synth->sendProgress());
        break;
    case kTimerStartEvent: {
        auto* e = static_cast<HalvarQObjTimerStartEvent*>(event);
        // Null if the timer was deleted while the event was queued. Otherwise these are the same
        // steps as in startTimer, and a timer already running begins its time afresh.
        if (e->timer) {
            e->timer->stop();
            e->timer->setSingleShot(true);
            e->timer->start(e->ms);
        }
        break;
    }
    case kTimerStopEvent: {
        auto* e = static_cast<HalvarQObjTimerStopEvent*>(event);
        if (e->timer)
            e->timer->stop();
        break;
    }
    default:
        break;
    }
}
