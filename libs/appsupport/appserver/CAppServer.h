#pragma once

// One GUI thread for the whole process, whoever made it: the host's Qt
// application if it has one, else a thread of ours that creates one. Other
// threads hand it work as TMarshallEvents posted to its dispatcher.

#include "TMarshallEvent.h"

#include <corliss_export.h>

#include <QAtomicInteger>
#include <QAtomicPointer>
#include <QObject>
#include <QRecursiveMutex>

class QApplication;

// Runs the marshalled calls posted to it; lives on the GUI thread.
class CORLISS_EXPORT CMarshallDispatcher : public QObject
{
    Q_OBJECT
public:
    CMarshallDispatcher();
    bool event(QEvent* e) override;
};

class CORLISS_EXPORT CAppServer
{
public:
    // The current instance with one more use, created on first need.
    static CAppServer& Instance();

    // Drops one use; the last one, on the GUI thread, ends the instance and
    // the GUI thread this library started (an adopted application stays).
    void release();
    void use();
    long usageCount() const;

    QApplication& app();

    // The dispatcher, target of every TMarshallEvent.
    static QObject* MS();
    QObject* ms();

    // Wait cursor until the GUI event loop runs again.
    static void PrepareForBusyAction();

    // Serialises creation, release and the start of the GUI thread.
    static QRecursiveMutex s_lock;
    // Read from any thread, cleared on the GUI thread when the application
    // goes: hence atomic.
    static QAtomicPointer<QObject> s_marshallDispatcher;

    CAppServer(const CAppServer&) = delete;
    CAppServer& operator=(const CAppServer&) = delete;

private:
    CAppServer();
    ~CAppServer();

    QAtomicInteger<qint32> m_useCount;
};
