#pragma once

// Sharing of control data among the image controls of one window. A window
// takes part by deriving from TCacheServer besides its widget class; a
// control finds the nearest such ancestor and hands its data over by key.
// The server owns what enters its map; entries are never removed here.

#include <corliss_export.h>

#include <QMap>
#include <QMutex>
#include <QString>

class QWidget;

class CORLISS_EXPORT TCachedData {
public:
    TCachedData();
    virtual ~TCachedData();

    int refCount = 0;
    QString key;
};

class CORLISS_EXPORT TCacheServer {
public:
    // The data already kept under the key (the given data is then deleted),
    // or the given data, entered under the key. Either way its reference
    // count rises by one. Null data gives null.
    TCachedData* shareData(const QString& key, TCachedData* data);

    // The nearest ancestor of `widget` (its parent first) that is a cache
    // server, with that ancestor as a widget; null when there is none.
    static TCacheServer* nearest(const QWidget* widget, QWidget** serverWidget = nullptr);

protected:
    QMutex m_mutex;
    QMap<QString, TCachedData*> m_map;
};

// Made and deleted once by the component server while it starts up.
class CORLISS_EXPORT CDummy {
public:
    CDummy();
    int m_value;
};
