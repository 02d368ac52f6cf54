/*
 * Runs a recall as a queue of steps driven by timer ticks, posted events and progress reports.
 * startRecall fills the queue; an upload first waits for an identity reply or its time-out, while
 * a download requests its first step at once. onSendProgressChanged marks a step done in
 * m_stepDone, and the next timeOut takes that mark and starts the following step. Between steps,
 * timeOut sends one more piece of an upload, or ends a download whose answer stayed out. Calls
 * come from the GUI thread, the pacing thread and the MIDI side, so timers are reached through
 * posted events from other threads. Endings pass through resetState, where a null m_synth turns
 * late ticks and progress into no-ops.
 */
#include "RecallLogic.h"

#include "CSynthMemory.h"
#include "HalvarIMemAPI.h"
#include "IRecallProgress.h"

#include <NS_Utilities.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <optional>

namespace {

// Set by every start, cleared when a special request timer expires.
std::atomic<bool> g_specialRequestMode{false};

class RecallTimerStartEvent : public QEvent {
public:
    explicit RecallTimerStartEvent(int ms) : QEvent(static_cast<QEvent::Type>(RecallLogic::TimerStartEvent)), interval(ms) {}
    int interval;
};

class RecallSpecialRequestEvent : public QEvent {
public:
    explicit RecallSpecialRequestEvent(recall_feature* f)
        : QEvent(static_cast<QEvent::Type>(RecallLogic::SpecialBulkRequestTimerStartEvent)), step(f)
    {
    }
    // Not owning: the features live until the sequencer is destroyed, so the pointer stays valid
    // even when the recall is cancelled before the event is handled.
    recall_feature* step;
};

class RecallTimerStopEvent : public QEvent {
public:
    explicit RecallTimerStopEvent(QTimer* t)
        : QEvent(static_cast<QEvent::Type>(RecallLogic::TotalRecallTimerStopEvent)), timer(t)
    {
    }
    QTimer* timer;
};

QEvent* plainEvent(RecallLogic::EventType type)
{
    // Allocated on the heap because postEvent takes the event over and deletes it after delivery.
    return new QEvent(static_cast<QEvent::Type>(type));
}

// Makes the zero-terminated UTF-16 buffer the host callback reads. An empty string still gives one
// element, the terminator, which is why report tests for a size above 1 before it passes text on.
QVector<char16_t> toLabel(const QString& s)
{
    QVector<char16_t> v;
    v.reserve(s.size() + 1);
    for (QChar c : s)
        v.append(c.unicode());
    v.append(0);
    return v;
}

} // namespace

// A download step's request is set up and sent under the memory API's
// lock, under which the MIDI thread takes the instrument's answers in: an
// answer that comes at once never meets a request half started.
class RecallRequestLock {
public:
    // The API pointer comes by reference so that it is read under apiLock; passed by value it
    // would be read before the lock is taken, and could miss a detach. Uploads and a null API take
    // no further lock.
    RecallRequestLock(QMutex& apiLock, HalvarIMemAPI* const& api, bool uploading)
    {
        HalvarIMemAPI* target = nullptr;
        {
            QMutexLocker lock(&apiLock);
            target = api;
        }
        if (target && !uploading)
            m_lock.emplace(target);
    }

private:
    std::optional<StdIMemAPI::Locker> m_lock;
};

// --- steps ---

recall_feature::~recall_feature() = default;

// Read at the moment a step executes, so the same step sent again after the special request timer
// has expired goes out with -1 instead of the interval.
int recall_feature::requestArgument(int interval)
{
    return g_specialRequestMode.load() ? interval : -1;
}

bool recall_multi::execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval)
{
    if (!synth)
        return true;
    if (uploading)
        synth->sendMultiBulk(receiver);
    else
        synth->requestMultiBulk(receiver, requestArgument(interval));
    return true;
}

bool recall_current_voice::execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval)
{
    if (!synth)
        return true;
    if (uploading)
        synth->sendCurrentVoice(receiver);
    else
        synth->requestCurrentVoiceBulk(receiver, requestArgument(interval));
    return true;
}

bool recall_voice_bank::execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval)
{
    if (!synth)
        return true;
    // m_bank is the index under which bulkOutItemName gave this bank's name in buildFeatures; the
    // two numberings have to stay the same.
    if (uploading)
        synth->sendUserVoiceBulk(static_cast<int>(m_bank), receiver);
    else
        synth->requestUserVoiceBulk(static_cast<int>(m_bank), receiver, requestArgument(interval));
    return true;
}

bool recall_header::execute(CSynthMemory* synth, bool uploading, QObject*, int)
{
    if (synth && uploading)
        synth->sendBulkHeader();
    return true;
}

bool recall_footer::execute(CSynthMemory* synth, bool uploading, QObject* receiver, int)
{
    if (synth && uploading)
        synth->sendBulkFooter(receiver);
    return true;
}

// Names the bank now being sent, so the step label follows setSubIndex. An index past the last
// bank gives a null string instead of reading outside the list.
QString recall_includefeature::name() const
{
    return m_subIndex < static_cast<unsigned int>(m_names.size()) ? m_names.at(static_cast<int>(m_subIndex))
                                                                   : QString();
}

bool recall_includefeature::setSubIndex(unsigned int index)
{
    // True only on a change: the caller counts a started step for each true, so repeated progress
    // for the same bank must not count again.
    if (index == m_subIndex)
        return false;
    m_subIndex = index;
    return true;
}

void recall_includefeature::setItems(const QList<recall_feature*>& items)
{
    // The feature object is reused by later recalls, so what an earlier one left behind is dropped
    // first. m_names leaves out the header and the footer, which keeps sub-index 0 on the first
    // bank.
    m_queue.clear();
    m_names.clear();
    m_subIndex = 0;
    m_itemCount = 0;
    if (items.isEmpty())
        return;
    m_queue.enqueue(m_header);
    for (recall_feature* f : items) {
        m_queue.enqueue(f);
        m_names.append(f->name());
        ++m_itemCount;
    }
    m_queue.enqueue(m_footer);
}

bool recall_includefeature::execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval)
{
    if (!uploading || !synth)
        return true;
    // Everything is queued in the bulk engine at once.
    while (!m_queue.isEmpty())
        m_queue.dequeue()->execute(synth, uploading, receiver, interval);
    return true;
}

// --- timer thread ---

CustomRecallTimerThread::~CustomRecallTimerThread()
{
    // A QThread must not be destroyed while it runs, so the end of run is waited for here, for at
    // most five seconds.
    stopAndWait(5000);
}

void CustomRecallTimerThread::setInterval(unsigned int ms)
{
    QMutexLocker lock(&m_mutex);
    m_interval = ms;
}

void CustomRecallTimerThread::setStop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = true;
}

// Can be called from the pacing thread itself, when a tick starts the next step. m_active is true
// then, so the call just withdraws a pending stop and returns before the wait, which a thread
// cannot do for itself.
void CustomRecallTimerThread::startTicks(unsigned int ms)
{
    {
        QMutexLocker lock(&m_mutex);
        m_interval = ms;
        m_stop = false;
        // A thread that has not yet decided to end keeps ticking.
        if (m_active)
            return;
        // Set under the same lock in which run clears it, so a stop and a new start cannot both
        // believe that the other has the thread. The wait below is needed because start does
        // nothing while the old run is still returning.
        m_active = true;
    }
    // A thread that has decided to end is past its last tick.
    wait(QDeadlineTimer(1000));
    start();
}

bool CustomRecallTimerThread::stopAndWait(int timeoutMs)
{
    setStop();
    return wait(QDeadlineTimer(timeoutMs));
}

void CustomRecallTimerThread::run()
{
    unsigned int interval = 5;
    {
        QMutexLocker lock(&m_mutex);
        interval = m_interval;
    }
    for (;;) {
        QThread::msleep(interval);
        {
            QMutexLocker lock(&m_mutex);
            if (m_stop) {
                m_active = false;
                return;
            }
        }
        // Called with m_mutex free: the tick can come back into setStop or startTicks, which lock
        // it. The interval is read again afterwards, so a setInterval made meanwhile counts from
        // the next sleep.
        m_owner->timeOut();
        QMutexLocker lock(&m_mutex);
        interval = m_interval;
        if (m_stop) {
            m_active = false;
            return;
        }
    }
}

// --- the sequencer ---

RecallLogic::RecallLogic()
    : m_requestTimer(new QTimer(this))
    , m_timerThread(new CustomRecallTimerThread(this))
    , m_specialTimer(new QTimer(this))
    , m_identityTimer(new QTimer(this))
{
    // Single shot, so each further tick must be asked for explicitly; the timers are children of
    // this object and move with it to the GUI thread below.
    m_requestTimer->setSingleShot(true);
    m_specialTimer->setSingleShot(true);
    m_identityTimer->setSingleShot(true);
    connect(m_requestTimer, &QTimer::timeout, this, &RecallLogic::timeOut);
    connect(m_specialTimer, &QTimer::timeout, this, &RecallLogic::specialBulkRequestTimeouted);
    connect(m_identityTimer, &QTimer::timeout, this, &RecallLogic::identityReplyTimeOut);
    connect(this, &RecallLogic::identityReplyChecked, this, &RecallLogic::timeOut);
    // Timers and posted events run on the GUI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());
}

RecallLogic::~RecallLogic()
{
    endRecall();
    // Waited for before the features are deleted, since a last tick may still be executing one of
    // them. The thread has no QObject parent and so is deleted by hand.
    m_timerThread->stopAndWait(5000);
    delete m_timerThread;
    qDeleteAll(m_features);
    m_features.clear();
}

bool RecallLogic::specialRequestMode()
{
    return g_specialRequestMode.load();
}

const char* RecallLogic::recallItems()
{
    // Kept in a member because the returned pointer refers to its buffer, which must outlive the
    // call.
    if (m_itemList.isEmpty())
        m_itemList = QByteArrayLiteral(
            "All;Current;Normal User 1;Normal User 2;Drum User;Plug-in 1 User;Plug-in 2 User;Plug-in 3 User");
    return m_itemList.constData();
}

void RecallLogic::buildFeatures(CSynthMemory* synth)
{
    // Built once and kept for later recalls, which look the steps up by name. The header and the
    // footer are made before the composite step that holds pointers to them.
    if (!m_features.isEmpty())
        return;
    m_features.append(new recall_multi);
    m_features.append(new recall_current_voice);
    if (!synth)
        return;
    QString name;
    for (unsigned int i = 0; synth->bulkOutItemName(static_cast<int>(i), name); ++i)
        m_features.append(new recall_voice_bank(name, i));
    auto* header = new recall_header;
    auto* footer = new recall_footer;
    m_features.append(header);
    m_features.append(footer);
    m_features.append(new recall_includefeature(header, footer));
    m_lastPercent = 0;
}

QString RecallLogic::completionLabel() const
{
    QString s;
    for (char16_t c : m_completionLabel)
        if (c)
            s.append(QChar(c));
    return s;
}

void RecallLogic::endRecall()
{
    m_timerThread->setStop();
    {
        QMutexLocker lock(&m_queueLock);
        m_queue.clear();
    }
    if (CSynthMemory* synth = m_synth.load())
        synth->stopBulkRequest();
    // Sent for failed and cancelled recalls too, as long as a step had started, so the signal
    // tells that a recall ended and not that it succeeded. It has to precede resetState, which
    // clears the three flags it carries.
    if (m_startedSteps > 0)
        emit recallComplete(m_uploading, m_docDirty, m_currentBufferDirty);
    resetState();
}

bool RecallLogic::startRecall(unsigned int itemMask, HalvarIMemAPI* memApi, bool uploading,
                              IRecallProgress* callback, int interval)
{
    static const char* const kItems[] = {"Current",        "Normal User 1",  "Normal User 2", "Drum User",
                                         "Plug-in 1 User", "Plug-in 2 User", "Plug-in 3 User"};
    {
        QMutexLocker lock(&m_apiLock);
        m_memApi = memApi;
    }
    CSynthMemory* synth = memApi ? memApi->synth() : nullptr;
    buildFeatures(synth);
    // Ends a recall still running, before the new queue and counters are set up. Its signal, if
    // any, still carries the old recall's flags.
    endRecall();

    QString label = uploading ? tr("Completed upload of ") : tr("Completed download of ");
    // The digits before the signatures are the ones Qt's SLOT and SIGNAL macros add. resetState
    // repeats this call with 0 as the last argument, so the two signature pairs must be changed
    // together.
    if (m_memApi)
        m_memApi->MAPI_slotSignal("1OnRecallComplete(bool,bool,bool)", this, "2recallComplete(bool,bool,bool)", 1);

    quint64 generation = 0;
    {
        QMutexLocker lock(&m_queueLock);
        QStringList names;
        if (itemMask == 0) {
            names << QStringLiteral("All");
        } else {
            // Bit n selects kItems[n]: mask 6 has bits 1 and 2 set and picks "Normal User 1" and
            // "Normal User 2". A name without a matching feature is skipped below and does not
            // count as a step.
            for (int bit = 0; bit < 7; ++bit)
                if (itemMask & (1u << bit))
                    names << QString::fromLatin1(kItems[bit]);
        }
        QList<recall_feature*> includes;
        for (const QString& n : names) {
            recall_feature* found = nullptr;
            for (recall_feature* f : m_features)
                if (f->featureName() == n) {
                    found = f;
                    break;
                }
            if (!found)
                continue;
            // Upload banks are gathered into one composite step, while downloads request each bank
            // separately. m_totalSteps counts the banks either way: mask 6 on upload gives a total
            // of 2 but a single queue entry.
            if (uploading && found->isIncludable())
                includes.append(found);
            else
                m_queue.enqueue(found);
            ++m_totalSteps;
        }
        if (itemMask == 0) {
            label += QStringLiteral("All");
        } else {
            // Collected before the composite is queued, because its name is that of its current
            // bank and would add a duplicate to the list.
            QStringList parts;
            for (recall_feature* f : m_queue)
                parts << f->name();
            for (recall_feature* f : includes)
                parts << f->name();
            label += parts.join(QStringLiteral(", "));
        }
        if (!includes.isEmpty()) {
            for (recall_feature* f : m_features)
                if (f->featureName() == QLatin1String("multiple_includefeature")) {
                    static_cast<recall_includefeature*>(f)->setItems(includes);
                    m_queue.enqueue(f);
                    break;
                }
        }
        m_completionLabel = toLabel(label);
        m_startedSteps = 0;
        m_callback = callback;
        m_uploading = uploading;
        // The configured value is kept apart because an identity time-out may raise m_interval,
        // and a late reply then restores it.
        m_interval = m_configuredInterval = interval < 0 ? 0 : interval;
        g_specialRequestMode.store(true);
        m_synth.store(synth);
    }
    {
        QMutexLocker lock(&m_doneMutex);
        // Taken after endRecall has counted the previous ending and before the first step starts,
        // so even a recall that ends at once is noticed by the wait below.
        generation = m_endCount;
    }

    if (uploading) {
        m_identityPending = 1;
        // Makes the first timeOut, which the settled identity check triggers, start a step instead
        // of trying to send data.
        m_stepDone.store(true);
        QCoreApplication::postEvent(this, plainEvent(IdentityRequestEvent));
    } else {
        runNextFeature(m_interval);
        QCoreApplication::postEvent(this, new RecallTimerStartEvent(kReceiveTimeoutMs));
    }

    if (!NS_Utilities::mainThreadRunning()) {
        // The caller returns once the recall has ended; the GUI thread's
        // event loop keeps it going meanwhile.
        QMutexLocker lock(&m_doneMutex);
        while (m_endCount == generation)
            m_done.wait(&m_doneMutex, QDeadlineTimer(200));
    }
    return true;
}

void RecallLogic::cancelRecall()
{
    endRecall();
}

void RecallLogic::detach()
{
    endRecall();
    m_timerThread->stopAndWait(5000);
    QMutexLocker lock(&m_apiLock);
    m_memApi = nullptr;
}

void RecallLogic::runNextFeature(int interval)
{
    // Before the queue's lock: the MIDI thread holds the memory API's lock
    // when its progress reaches this object.
    RecallRequestLock request(m_apiLock, m_memApi, m_uploading);
    QMutexLocker lock(&m_queueLock);
    // Reached when a tick follows the last finished step. resetState is called directly here,
    // since endRecall would lock m_queueLock a second time and block.
    if (m_queue.isEmpty()) {
        report(100, m_completionLabel);
        emit recallComplete(m_uploading, m_docDirty, m_currentBufferDirty);
        resetState();
        return;
    }
    recall_feature* step = m_queue.dequeue();
    ++m_startedSteps;
    setStepLabel(step->name());
    m_currentStep = step;
    if (m_uploading || !g_specialRequestMode.load())
        step->execute(m_synth.load(), m_uploading, this, interval);
    else
        QCoreApplication::postEvent(this, new RecallSpecialRequestEvent(step));
    // Marked when the step starts, not when its data has arrived, so a download broken off halfway
    // still reports the document or the edit buffer as changed.
    if (!m_uploading) {
        if (step->name() == QLatin1String("Current"))
            m_currentBufferDirty = true;
        else
            m_docDirty = true;
    }
}

void RecallLogic::setStepLabel(const QString& name)
{
    m_stepLabel = toLabel((m_uploading ? tr("Uploading ") : tr("Downloading ")) + name);
}

void RecallLogic::report(int done, const QVector<char16_t>& label)
{
    if (m_callback)
        m_callback->progress(0, done, 100, label.size() > 1 ? label.constData() : nullptr);
}

void RecallLogic::reportText(int done, const QString& text)
{
    report(done, toLabel(text));
}

void RecallLogic::resetState()
{
    // Just asks the thread to stop without waiting, because this function can itself run on the
    // pacing thread.
    m_timerThread->setStop();
    m_callback = nullptr;
    m_synth.store(nullptr);
    m_uploading = false;
    m_docDirty = false;
    m_currentBufferDirty = false;
    m_stepDone.store(false);
    m_interval = m_configuredInterval = 5;
    m_totalSteps = 0;
    m_startedSteps = 0;
    m_currentStep = nullptr;
    m_identityPending = 0;
    stopTimer(m_requestTimer);
    stopTimer(m_specialTimer);
    stopTimer(m_identityTimer);
    QCoreApplication::postEvent(this, plainEvent(GuiUpdateEvent));
    m_stepLabel.clear();
    m_completionLabel.clear();
    if (m_memApi)
        m_memApi->MAPI_slotSignal("1OnRecallComplete(bool,bool,bool)", this, "2recallComplete(bool,bool,bool)", 0);
    // Counted last, so a caller blocked in startRecall wakes to a state already cleared.
    QMutexLocker lock(&m_doneMutex);
    ++m_endCount;
    m_done.wakeAll();
}

void RecallLogic::stopTimer(QTimer* timer)
{
    if (NS_Utilities::mainThreadRunning()) {
        if (timer->isActive())
            timer->stop();
        return;
    }
    // A QTimer may be stopped only from the thread it lives in, so other threads post the request.
    QCoreApplication::postEvent(this, new RecallTimerStopEvent(timer));
}

void RecallLogic::startRequestTimer(int ms)
{
    if (NS_Utilities::mainThreadRunning()) {
        m_requestTimer->stop();
        if (ms >= 0)
            m_requestTimer->start(ms);
        return;
    }
    QCoreApplication::postEvent(this, new RecallTimerStartEvent(ms));
}

void RecallLogic::customEvent(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case TimerStartEvent: {
        const int ms = static_cast<RecallTimerStartEvent*>(event)->interval;
        m_requestTimer->stop();
        if (ms >= 0)
            m_requestTimer->start(ms);
        break;
    }
    case GuiUpdateEvent: {
        // Held during the whole refresh, so detach cannot return while observers are still being
        // notified.
        QMutexLocker lock(&m_apiLock);
        if (m_memApi)
            m_memApi->notifyAllObservers();
        break;
    }
    case IdentityRequestEvent:
        if (CSynthMemory* synth = m_synth.load()) {
            {
                // The flag is cleared and the timer started before the request goes out, so an
                // immediate reply finds both ready. The lock is released first because the reply
                // handler takes it as well.
                QMutexLocker lock(&m_identityLock);
                m_identitySettled = false;
            }
            m_identityTimer->start(kIdentityTimeoutMs);
            synth->requestIdentity(this);
        }
        break;
    case SpecialBulkRequestTimerStartEvent: {
        recall_feature* step = static_cast<RecallSpecialRequestEvent*>(event)->step;
        // A recall that ended meanwhile leaves nothing to request.
        if (m_synth.load() && step == m_currentStep) {
            m_specialTimer->start(kSpecialRequestTimeoutMs);
            RecallRequestLock request(m_apiLock, m_memApi, m_uploading);
            step->execute(m_synth.load(), m_uploading, this, m_interval);
        }
        break;
    }
    case TotalRecallTimerStopEvent: {
        QTimer* timer = static_cast<RecallTimerStopEvent*>(event)->timer;
        if (timer && timer->isActive())
            timer->stop();
        break;
    }
    default:
        QObject::customEvent(event);
        break;
    }
}

void RecallLogic::onRcvProgressChanged(int percent)
{
    onSendProgressChanged(percent, 0);
}

void RecallLogic::onSendProgressChanged(int percent, int subIndex)
{
    // Progress that arrives after the recall has ended is dropped.
    if (!m_synth.load())
        return;
    if (m_currentStep && m_currentStep->setSubIndex(static_cast<unsigned int>(subIndex))) {
        ++m_startedSteps;
        setStepLabel(m_currentStep->name());
    }
    int overall = 100;
    // Finished steps count 100 each and the current one its percent. With 2 steps, the second at
    // 50 percent gives (200 + 50 - 100) / 2 = 75. The cap is for a composite whose sub-index moves
    // past its last bank: 3 started steps at 100 percent would give 150.
    if (m_totalSteps > 0)
        overall = qMin(100, (m_startedSteps * 100 + percent - 100) / m_totalSteps);
    if (m_callback && overall != m_lastPercent) {
        m_lastPercent = overall;
        report(overall, m_stepLabel);
    }
    const bool queueEmpty = m_queue.isEmpty();
    // A composite is finished only when its sub-index has reached the item count: with two banks,
    // 100 percent at index 0 or 1 keeps it going, and index 2 ends it.
    const bool finishing =
        percent >= 100 && !(m_currentStep && m_currentStep->isComposite() && m_currentStep->hasMoreSubItems());
    const int receiveTimeout = percent < 100 || !queueEmpty ? kReceiveTimeoutMs : 0;
    // The last step's zero time-out, which completes the recall at once, is
    // posted only once the step is marked done below: a tick that came
    // first would take the finished recall for a receive time-out.
    if (!m_uploading && !(finishing && receiveTimeout == 0))
        QCoreApplication::postEvent(this, new RecallTimerStartEvent(receiveTimeout));
    if (!finishing)
        return;
    if (CSynthMemory* synth = m_synth.load())
        synth->stopBulkRequest();
    m_stepDone.store(true);
    if (!m_uploading && receiveTimeout == 0)
        QCoreApplication::postEvent(this, new RecallTimerStartEvent(0));
    // This tick finds m_stepDone set and starts the next step; a download with steps left pauses
    // for 2000 ms first. In an upload the pacing thread may take the mark sooner.
    QCoreApplication::postEvent(this, new RecallTimerStartEvent(m_uploading ? 100 : (!queueEmpty ? 2000 : 100)));
}

void RecallLogic::timeOut()
{
    CSynthMemory* synth = m_synth.load();
    if (!synth)
        return;
    // Taken at once, so the timer thread and the GUI thread never both
    // start the same next step.
    if (m_stepDone.exchange(false)) {
        runNextFeature(m_interval);
        // The call may have found the queue empty and completed the recall, in which case no timer
        // may be started again.
        if (!m_synth.load())
            return;
        if (!m_uploading) {
            // Every download step has its receive time-out, not only the
            // first: an instrument that stops answering ends the recall.
            startRequestTimer(kReceiveTimeoutMs);
            return;
        }
        // From 20 ms upwards the GUI timer paces the sending, started again after each message;
        // shorter intervals, such as the default 5, use the pacing thread.
        if (m_interval >= 20)
            startRequestTimer(m_interval);
        else
            m_timerThread->startTicks(static_cast<unsigned int>(m_interval));
        return;
    }
    if (m_uploading) {
        const bool sent = synth->bulkSendStep();
        if (sent) {
            if (!m_stepDone.load() && m_interval >= 20)
                startRequestTimer(m_interval);
        } else {
            m_timerThread->setStop();
        }
        return;
    }
    // A download step's request timer ran out without a finished step.
    IRecallProgress* callback = m_callback;
    if (callback) {
        // Reported before endRecall, which drops the callback pointer.
        reportText(0, tr("Receiving timed out!"));
        callback->failed(0, kReceiveTimeoutCode);
    }
    endRecall();
}

void RecallLogic::onRcvIdentityReply()
{
    QMutexLocker lock(&m_identityLock);
    // Whichever comes first, reply or time-out, settles the check, so the first step is triggered
    // once.
    if (!m_identitySettled) {
        m_identitySettled = true;
        m_identityPending = 0;
        stopTimer(m_identityTimer);
        lock.unlock();
        emit identityReplyChecked();
        return;
    }
    // A reply after the time-out shows that the instrument does answer, so the slower pace is
    // taken back: with 5 configured, the time-out made it 15 and this returns it to 5.
    m_interval = m_configuredInterval;
    m_timerThread->setInterval(static_cast<unsigned int>(m_interval));
}

void RecallLogic::identityReplyTimeOut()
{
    QMutexLocker lock(&m_identityLock);
    if (m_identitySettled)
        return;
    m_identitySettled = true;
    m_identityPending = 0;
    if (m_interval < 15) {
        m_interval = 15;
        m_timerThread->setInterval(15);
    }
    // Released before the signal, because on the GUI thread timeOut runs inside the emit and would
    // start a whole step with the lock held.
    lock.unlock();
    emit identityReplyChecked();
}

void RecallLogic::onRcvBulk()
{
    // Incoming bulk data shows that the special request was understood, so the plain one is not
    // sent.
    stopTimer(m_specialTimer);
}

void RecallLogic::OnRcvErrorOccured(int errorcode)
{
    if (errorcode == 0 || m_uploading || !m_synth.load())
        return;
    const char* text = errorcode == 1 ? "Bulk Data Checksum Error!"
        : errorcode == 2              ? "Bulk Data Byte Count Error!"
        : errorcode == 3              ? "Bulk Data Number Error!"
                                      : "";
    IRecallProgress* callback = m_callback;
    if (callback) {
        reportText(0, QCoreApplication::translate("@default", text));
        callback->failed(0, E_FAIL);
    }
    endRecall();
}

void RecallLogic::onSendErrorOccurred(int lostMessages)
{
    // Heard on the sending thread: the recall ends on its own thread, as
    // the other failures do.
    QMetaObject::invokeMethod(
        this,
        [this, lostMessages] {
            // Checked inside the queued call, since the recall may have ended between the error
            // and its delivery.
            if (!m_synth.load())
                return;
            IRecallProgress* callback = m_callback;
            if (callback) {
                reportText(0, lostMessages == 1
                                  ? QCoreApplication::translate("@default", "Transmit failed: 1 message not sent")
                                  : QCoreApplication::translate("@default", "Transmit failed: %1 messages not sent")
                                        .arg(lostMessages));
                callback->failed(0, E_FAIL);
            }
            endRecall();
        },
        Qt::QueuedConnection);
}

void RecallLogic::specialBulkRequestTimeouted()
{
    // Cleared before the step is executed again, so that this request carries -1. The mode stays
    // off until the next startRecall, and later steps of this recall are requested directly. The
    // special request gets 4000 ms of the 8000 ms receive time-out, which leaves the plain one
    // about 4000 ms to bring progress.
    g_specialRequestMode.store(false);
    RecallRequestLock request(m_apiLock, m_memApi, m_uploading);
    if (m_currentStep && m_synth.load())
        m_currentStep->execute(m_synth.load(), m_uploading, this, m_interval);
}
