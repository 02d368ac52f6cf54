#pragma once

// Lets the image controls of one window share decoded data by key: the
// window inherits TCacheServer next to its widget class, and each control
// uses the closest such ancestor. Entries belong to the server and stay for
// its lifetime.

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
