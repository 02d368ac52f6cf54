#pragma once

// The widget tests' memory API (tests/common/MapMemAPI.h) with what the
// controls of this folder need besides: string lists by table id, the
// parameters by name, changes made elsewhere, and a count of the writes
// the controls themselves asked for.

#include "MapMemAPI.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QStringList>
#include <QThread>

class Widgets2Core : public MapMemAPI {
public:
    struct Address {
        int high = 0;
        int middle = 0;
        int low = 0;
    };

    QMap<int, QStringList> stringLists;

    ~Widgets2Core() override { terminate(); }

    void add(const QString& name, int high, int low, int min, int max, int value, int defaultValue = 0)
    {
        addParameter(name, high, 0, low, min, max, value);
        setDefault(high, 0, low, defaultValue);
        m_addresses.insert(name, {high, 0, low});
    }
    int value(const QString& name)
    {
        const Address a = m_addresses.value(name);
        return stored(a.high, a.middle, a.low);
    }
    // A change made elsewhere (another window, the instrument): stored and
    // reported to the observers, but not counted as a control's write.
    void change(const QString& name, int v)
    {
        const Address a = m_addresses.value(name);
        ++m_external;
        MAPI_setValue(a.high, a.low, a.middle, v, 0, 1);
        port().clear();
    }
    // A value received from the instrument, in its range or not, reported
    // to the observers.
    void receive(const QString& name, int v)
    {
        const Address a = m_addresses.value(name);
        storeUnchecked(a.high, a.middle, a.low, v);
        reportChange(a.high, a.middle, a.low, 0);
    }
    // Writes the controls asked for since the last reset.
    int asked() const { return setValueCalls() - m_external - m_base; }
    void resetCounts()
    {
        m_base = setValueCalls() - m_external;
        port().clear();
    }
    // The value of the last change that reached the port, -1 when none.
    int lastSent() const
    {
        const auto changes = const_cast<Widgets2Core*>(this)->port().changes();
        return changes.isEmpty() ? -1 : changes.last().value;
    }
    int sentCount() const { return const_cast<Widgets2Core*>(this)->port().count(); }

    // Binds a control as the core does: named address, then the proxy
    // connected with its silent counter raised.
    void bind(TMemProxy& proxy, const QString& name)
    {
        proxy.setNamedAddress(name);
        TMemSilentHelper silent(proxy.silentCounter(), 0);
        MAPI_connectProxy(&proxy, 0);
    }

    HRESULT MAPI_stringList(int tableId, QStringList* labels) override
    {
        if (!labels || !stringLists.contains(tableId))
            return E_FAIL;
        *labels = stringLists.value(tableId);
        return S_OK;
    }

private:
    QMap<QString, Address> m_addresses;
    int m_external = 0;
    int m_base = 0;
};

// Runs the GUI thread's events, deferred deletions included, until pred
// holds or ms have passed.
template <class Pred>
bool waitUntil(Pred pred, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}
