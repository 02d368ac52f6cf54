#pragma once

// The observers of one packed parameter address. Several controls may bind
// to one parameter (a knob and its text field), so a key holds a list.
// Owned by the memory API's observer registry; valid while the caller holds
// the memory-API lock.

#include <corliss_export.h>

#include <QList>
#include <QtGlobal>

class StdIMemAPI;
class TMemProxyBasic;

class CORLISS_EXPORT TObserverProxy {
public:
    TObserverProxy(const TObserverProxy&) = delete;
    TObserverProxy& operator=(const TObserverProxy&) = delete;

    quint32 key() const { return m_key; }
    int count() const { return m_observers.size(); }
    bool contains(const TMemProxyBasic* observer) const;
    QList<TMemProxyBasic*> observers() const { return m_observers; }
    // Every observer of the key re-reads its parameter: `process` (null, 0,
    // extra) on the calling thread.
    void refresh(quint32 extra = 0);

private:
    friend class StdIMemAPI;
    TObserverProxy(StdIMemAPI* owner, quint32 key) : m_owner(owner), m_key(key) {}

    StdIMemAPI* m_owner;
    quint32 m_key;
    QList<TMemProxyBasic*> m_observers;
};
