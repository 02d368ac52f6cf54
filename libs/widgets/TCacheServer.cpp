/*
 * Shares one cached object per key under a mutex and finds the closest parent widget that is such
 * a server.
 */
#include "TCacheServer.h"

#include <QWidget>

TCachedData::TCachedData() = default;
TCachedData::~TCachedData() = default;

TCachedData* TCacheServer::shareData(const QString& key, TCachedData* data)
{
    if (!data)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    TCachedData* result = data;
    auto it = m_map.constFind(key);
    if (it != m_map.constEnd()) {
        // The key is taken, so the passed object is destroyed: callers must go on with the
        // returned pointer and pass in a fresh object.
        delete data;
        result = it.value();
    } else {
        m_map.insert(key, data);
        data->key = QString();
    }
    ++result->refCount;
    return result;
}

TCacheServer* TCacheServer::nearest(const QWidget* widget, QWidget** serverWidget)
{
    if (serverWidget)
        *serverWidget = nullptr;
    // Starts at the parent, so a widget that is itself a server is skipped.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* server = dynamic_cast<TCacheServer*>(w)) {
            if (serverWidget)
                *serverWidget = w;
            return server;
        }
    }
    return nullptr;
}

CDummy::CDummy() : m_value(0) {}
