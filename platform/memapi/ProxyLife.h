#pragma once

// Private to the framework: what a posted observer event holds of its
// proxy, so that a proxy destroyed before the event runs is not called.

#include <QtGlobal>

#include <atomic>
#include <mutex>

class TMemProxyBasic;

struct TProxyLife {
    explicit TProxyLife(TMemProxyBasic* proxy) : target(proxy) {}
    // Held while the GUI thread delivers, while a delivery is posted, while
    // the proxy leaves its memory API, and by the proxy's destructor. Taken
    // under the memory API's lock, never the other way round.
    std::recursive_mutex mutex;
    TMemProxyBasic* target;
    // One delivery waiting at most.
    std::atomic<bool> posted{false};
    // Raised (under the mutex) when the proxy leaves its memory API: a
    // delivery posted before that belongs to the old one and is dropped.
    quint64 generation = 0;
};

// Guards every proxy's list of the memory APIs it is registered with. A
// leaf lock: nothing else is taken while it is held.
std::mutex& proxyLinkMutex();
