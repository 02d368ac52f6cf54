#include "TMIDITransport.h"

#include "ComHelpers.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

#include <semaphore.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

Q_LOGGING_CATEGORY(lcTransport, "corliss.transport", QtWarningMsg)

namespace {

std::atomic<int> s_transportsCreated{0};

// How often an idle push thread looks at its stop bit.
constexpr int kPushPollMs = 100;

} // namespace

// An auto-reset event. Setting it from a driver callback takes no lock: a
// flag keeps the semaphore at one pending wake-up at most.
class TMIDIWakeEvent {
public:
    explicit TMIDIWakeEvent(const QString& name) : m_name(name)
    {
        sem_init(&m_sem, 0, 0);
        set(); // created signalled
    }
    ~TMIDIWakeEvent() { sem_destroy(&m_sem); }

    void set()
    {
        if (!m_signalled.exchange(true))
            sem_post(&m_sem);
    }
    // True when the event was set within the time; it is then reset.
    bool wait(int ms)
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        ts.tv_sec += ms / 1000;
        ts.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        if (ts.tv_nsec >= 1000000000L) {
            ts.tv_sec += 1;
            ts.tv_nsec -= 1000000000L;
        }
        int r;
        do {
            r = sem_clockwait(&m_sem, CLOCK_MONOTONIC, &ts);
        } while (r != 0 && errno == EINTR);
        if (r != 0)
            return false;
        // Cleared before the waiter drains, so that input written after this
        // point sets the event again.
        m_signalled = false;
        return true;
    }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    sem_t m_sem;
    std::atomic<bool> m_signalled{false};
};

// ---------------------------------------------------------------- push thread

TMIDIEventPushThread::TMIDIEventPushThread(TMIDITransport* transport) : m_transport(transport) {}

void TMIDIEventPushThread::run()
{
    TMIDITransport* transport = m_transport;
    TMIDIReaderRefConInterface* reader = transport;
    while (!m_stop) {
        if (transport->m_wakeEvent->wait(kPushPollMs) && !m_stop) {
            transport->m_delivering = this;
            reader->read(0, nullptr, true, false);
            transport->m_delivering = nullptr;
            if (transport->m_destroyAfterDelivery) {
                // This thread is retired by the destructor and touches
                // nothing of the transport afterwards.
                delete transport;
                return;
            }
        }
    }
}

namespace {

// Push threads told to stop from their own thread: they end by themselves
// and are deleted here once they have, by whoever comes next.
QMutex s_retiredLock;
QList<QThread*>* s_retired = nullptr;

void retire(QThread* thread)
{
    QMutexLocker lock(&s_retiredLock);
    if (!s_retired)
        s_retired = new QList<QThread*>;
    s_retired->append(thread);
}

void reapRetired()
{
    QList<QThread*> ended;
    {
        QMutexLocker lock(&s_retiredLock);
        if (!s_retired)
            return;
        for (auto it = s_retired->begin(); it != s_retired->end();) {
            QThread* t = *it;
            if (t != QThread::currentThread() && t->isFinished()) {
                ended.append(t);
                it = s_retired->erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QThread* t : ended) {
        t->wait();
        delete t;
    }
}

struct RetiredAtExit {
    ~RetiredAtExit()
    {
        QMutexLocker lock(&s_retiredLock);
        if (!s_retired)
            return;
        // Threads still running at exit stay; the ended ones are freed.
        for (QThread* t : std::as_const(*s_retired)) {
            if (t->isFinished() && t->wait(0))
                delete t;
        }
        delete s_retired;
        s_retired = nullptr;
    }
} s_retiredAtExit;

} // namespace

// ---------------------------------------------------------------- transport

TMIDITransport::TMIDITransport(IMIDIPortAccessor* accessor)
    : m_accessor(accessor), m_observers(new Observers),
      m_wakeEvent(new TMIDIWakeEvent(QStringLiteral("kivo.framework.transport - (%1) - ").arg(++s_transportsCreated)))
{
}

TMIDITransport::~TMIDITransport()
{
    stopPusherThread();
    delete m_wakeEvent;
    delete m_observers->pending;
    delete m_observers->partialChannel;
    delete m_observers;
}

int TMIDITransport::AddRef()
{
    return ++m_refCount;
}

int TMIDITransport::Release()
{
    const int count = --m_refCount;
    if (count == 0) {
        m_terminate = true;
        // Inside a delivery on the push thread the caller's stack still
        // runs this transport's reader: it is destroyed once that returns.
        if (QThread::currentThread() == m_delivering.load())
            m_destroyAfterDelivery = true;
        else
            delete this;
    }
    return count;
}

void TMIDITransport::terminate()
{
    m_terminate = true;
}

bool TMIDITransport::valid() const
{
    return true;
}

void TMIDITransport::registerMIDIobserver(TMIDIReaderRefConInterface* observer)
{
    if (!observer)
        return;
    QMutexLocker lock(&m_readMutex);
    if (!m_observers->list.contains(observer))
        m_observers->list.append(observer);
}

void TMIDITransport::doEvent(const TMIDIEvent& event)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(event.constData());
    for (TMIDIReaderRefConInterface* observer : m_observers->list)
        observer->read(static_cast<int>(event.size()), bytes, true, false);
}

void TMIDITransport::deliver(int length, const unsigned char* bytes, bool pieces)
{
    for (TMIDIReaderRefConInterface* observer : m_observers->list) {
        if (m_terminate)
            break;
        observer->read(length, bytes, pieces, false);
    }
}

namespace {

bool isChannelStatus(unsigned char b)
{
    return b >= 0x80 && b <= 0xEF;
}

// Where the message that starts at `from` ends (one past it): before the
// next status byte, or just after an F7. A driver may hand over several
// messages in one buffer; each is received on its own.
int messageEnd(const unsigned char* bytes, int from, int length)
{
    if (bytes[from] == 0xF7 || bytes[from] >= 0xF8)
        return from + 1; // system real-time messages are one byte long
    int i = from + 1;
    // Data bytes, eight at a time, up to the first byte with its high bit.
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (uint64_t word; i + 8 <= length; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if (word & kHighBits)
            break;
    }
    for (; i < length; ++i) {
        if (bytes[i] == 0xF7)
            return i + 1;
        if (bytes[i] >= 0x80)
            return i;
    }
    return length;
}

} // namespace

int TMIDITransport::read(int length, const unsigned char* bytes, bool pieces, bool)
{
    QMutexLocker lock(&m_readMutex);
    if (m_terminate || length <= 0 || !bytes)
        return length;
    for (int from = 0; from < length && !m_terminate;) {
        const int end = messageEnd(bytes, from, length);
        receiveMessage(end - from, bytes + from, pieces, end == length);
        from = end;
    }
    return length;
}

void TMIDITransport::receiveMessage(int length, const unsigned char* bytes, bool pieces, bool lastInBuffer)
{
    const unsigned char first = bytes[0];
    TMIDIEvent*& pending = m_observers->pending;
    TMIDIEvent*& partial = m_observers->partialChannel;

    // A channel message cut off at the end of a buffer is completed by the
    // data bytes that begin the next one.
    if (partial) {
        if (first < 0x80) {
            partial->append(reinterpret_cast<const char*>(bytes), length);
            if (partial->size() < midi_msg_length(static_cast<unsigned char>(partial->at(0))) && lastInBuffer)
                return;
            TMIDIEvent* whole = partial;
            partial = nullptr;
            deliver(static_cast<int>(whole->size()), reinterpret_cast<const unsigned char*>(whole->constData()), true);
            delete whole;
            return;
        }
        delete partial; // a new status byte: the fragment stays incomplete
        partial = nullptr;
    }

    if (isChannelStatus(first)) {
        if (length < midi_msg_length(first) && lastInBuffer) {
            partial = new (std::nothrow) TMIDIEvent(reinterpret_cast<const char*>(bytes), length);
            return;
        }
        deliver(length, bytes, true);
        return;
    }
    // System real-time bytes may come between the bytes of a
    // system-exclusive message; they are no part of it.
    if (pending && first >= 0xF8)
        return;

    const bool ends = bytes[length - 1] == 0xF7;
    // A new status while a system-exclusive message is unfinished: the
    // unfinished one is incomplete and is dropped, not merged.
    if (pending && first >= 0x80 && first != 0xF7) {
        qCDebug(lcTransport) << "dropping an unfinished system-exclusive message of" << pending->size() << "bytes";
        delete pending;
        pending = nullptr;
    }
    const bool starts = !pending && (!pieces || first == 0xF0);
    if (starts) {
        if (ends) {
            deliver(length, bytes, pieces);
            return;
        }
        pending = new (std::nothrow) TMIDIEvent(reinterpret_cast<const char*>(bytes), length);
        return;
    }
    if (!pending)
        return; // a continuation without its start
    // A message that never ends must not grow without bound: far beyond any
    // dump the instrument sends, it is given up.
    if (pending->size() + length > kMaxPendingSysEx) {
        qCWarning(lcTransport) << "dropping a system-exclusive message longer than" << kMaxPendingSysEx << "bytes";
        delete pending;
        pending = nullptr;
        return;
    }
    pending->append(reinterpret_cast<const char*>(bytes), length);
    if (ends) {
        TMIDIEvent* whole = pending;
        pending = nullptr;
        deliver(static_cast<int>(whole->size()), reinterpret_cast<const unsigned char*>(whole->constData()), pieces);
        delete whole;
    }
}

void TMIDITransport::signalWakeEvent()
{
    m_wakeEvent->set();
}

void TMIDITransport::startPusherThread()
{
    reapRetired();
    if (m_pushThread)
        return;
    m_pushThread = new TMIDIEventPushThread(this);
    m_pushThread->start(QThread::TimeCriticalPriority);
}

void TMIDITransport::stopPusherThread()
{
    m_wakeEvent->set();
    if (!m_pushThread) {
        reapRetired();
        return;
    }
    m_pushThread->requestStop();
    m_wakeEvent->set();
    if (QThread::currentThread() == m_pushThread) {
        retire(m_pushThread);
        m_pushThread = nullptr;
        return;
    }
    if (!m_pushThread->wait(QDeadlineTimer(5000))) {
        // An observer is stuck; the thread cannot be deleted while it runs.
        qCWarning(lcTransport) << "MIDI push thread does not stop; waiting for it";
        m_pushThread->wait();
    }
    delete m_pushThread;
    m_pushThread = nullptr;
    reapRetired();
}

int TMIDITransport::midi_msg_length(unsigned char status)
{
    switch (status >> 4) {
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xE:
        return 3;
    case 0xC:
    case 0xD:
        return 2;
    case 0xF:
        switch (status) {
        case 0xF2:
            return 3;
        case 0xF1:
        case 0xF3:
            return 2;
        default:
            return 1;
        }
    default:
        return 1; // a data byte
    }
}

// ---------------------------------------------------------------- port naming

QString TMIDITransport::descriptorText(const QUuid& id, bool output) const
{
    if (!m_accessor)
        return QString();
    return m_accessor->plugs(output).value(id);
}

QString TMIDITransport::friendlyName(const QUuid& id)
{
    QString text = descriptorText(id, true);
    if (text.isEmpty())
        text = descriptorText(id, false);
    QString name = text.section(QLatin1Char(';'), 1);
    name.remove(QLatin1String("<[Inp]>"));
    name.remove(QLatin1String("<[Out]>"));
    return name.isEmpty() ? id.toString() : name;
}

int TMIDITransport::getInpDescriptorPort(const QUuid& id)
{
    return descriptorText(id, false).section(QLatin1Char(';'), 0, 0).toInt();
}

int TMIDITransport::getOutDescriptorPort(const QUuid& id)
{
    return descriptorText(id, true).section(QLatin1Char(';'), 0, 0).toInt();
}

void TMIDITransport::MIDIPorts(IMIDIPortAccessor* accessor, bool output, TMIDIPortList* list)
{
    if (!accessor || !list || list->count > 0 || list->entries)
        return;
    const TSystemMIDIMap table = accessor->plugs(output);
    const int count = accessor->numberOfPlugs(output);
    if (count <= 0 || table.isEmpty())
        return;
    auto* entries = static_cast<TMIDIPortEntry*>(CoTaskMemAlloc(sizeof(TMIDIPortEntry) * size_t(count)));
    if (!entries)
        return;

    QStringList texts;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        texts.append(it.value() + QLatin1String("<;>") + it.key().toString(QUuid::WithBraces));
    std::sort(texts.begin(), texts.end());

    int n = 0;
    for (const QString& text : std::as_const(texts)) {
        if (n >= count)
            break;
        const QString port = text.section(QLatin1String("<;>"), 0, 0);
        const QString idText = text.section(QLatin1String("<;>"), 1);
        TMIDIPortEntry& e = entries[n];
        e.index = port.section(QLatin1Char(';'), 0, 0).toInt();
        e.id = guidFromQUuid(QUuid::fromString(idText));
        e.name = CreateOLEString(port.section(QLatin1Char(';'), 1, 1));
        ++n;
    }
    list->count = n;
    list->entries = entries;
}
