/*
 * Turns parameter change notifications into valueChanged signals on the main thread. Notifications
 * and local writes both lead to report, which re-reads the parameter and compares it with the last
 * value seen. Work arriving on another thread is handed over as a posted observer event, so the
 * shared last value and flags are atomics.
 */
#include "CSimpleNotifier.h"

#include <NS_Utilities.h>

CSimpleNotifier::CSimpleNotifier(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CSimpleNotifier::~CSimpleNotifier()
{
    // While this object is still whole: no notification may reach it later.
    disconnectMemAPI();
}

CSimpleNotifier* CSimpleNotifier::Create(IMemAPI& memAPI, QObject* receiver, const QString& namedAddress, int channel,
                                         const char* slot, CSimpleNotifier* notifier, void* data)
{
    CSimpleNotifier* n = notifier ? notifier : new CSimpleNotifier(receiver, nullptr);
    n->m_userData = data;
    // A reused notifier loses all its earlier valueChanged connections, or a second Create would
    // leave the old slot firing too.
    QObject::disconnect(n, &CSimpleNotifier::valueChanged, nullptr, nullptr);
    if (receiver && slot && *slot)
        QObject::connect(n, SIGNAL(valueChanged(int)), receiver, slot);
    n->setNamedAddress(namedAddress);
    memAPI.MAPI_connectProxy(n, channel);
    return n;
}

int CSimpleNotifier::getValue() const
{
    if (!memAPI() || !isConnected())
        return 0;
    return memAPI()->MAPI_getValue(block, param, index, 0, nullptr);
}

void CSimpleNotifier::setValue(int value)
{
    if (!memAPI() || !isConnected())
        return;
    memAPI()->MAPI_setValue(block, param, index, value, 0, 1);
    if (NS_Utilities::mainThreadRunning()) {
        report(true);
    } else {
        // Raised before posting, so the flag is already set when the event is handled.
        m_forceReport.store(true);
        MAPI_postObserverEvent(memAPI(), this);
    }
}

void CSimpleNotifier::connectMemAPI()
{
    TMemProxy::connectMemAPI();
    if (isConnected() && memAPI()) {
        // The value at binding time is the base for "changed".
        m_last.store(getValue());
        m_hasLast.store(true);
    }
}

void CSimpleNotifier::process(const quint8*, int, quint32)
{
    if (!memAPIReady())
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(memAPI(), this);
        return;
    }
    report(false);
}

void CSimpleNotifier::report(bool force)
{
    // While the binding blocks our signals nothing is taken as reported, so
    // the change reaches the receiver with the next report.
    if (!isConnected() || signalsBlocked())
        return;
    // The exchange comes first so that a pending flag is consumed even when force is true.
    force = m_forceReport.exchange(false) || force;
    // Unforced reports collapse: if 5 becomes 6 and then 7 before the first runs, it emits 7 and
    // the next stays silent.
    const int value = getValue();
    const bool changed = !m_hasLast.load() || value != m_last.load();
    m_last.store(value);
    m_hasLast.store(true);
    if (force || changed || m_alwaysUpdate.load())
        emit valueChanged(value);
}
