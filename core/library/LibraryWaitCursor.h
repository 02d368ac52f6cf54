#pragma once

// The wait cursor while a library file operation touches every voice; only
// where a GUI application runs, and on its thread.

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

class LibraryWaitCursor {
public:
    LibraryWaitCursor()
    {
        QCoreApplication* app = QCoreApplication::instance();
        m_on = qobject_cast<QGuiApplication*>(app) && QThread::currentThread() == app->thread();
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~LibraryWaitCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    LibraryWaitCursor(const LibraryWaitCursor&) = delete;
    LibraryWaitCursor& operator=(const LibraryWaitCursor&) = delete;

private:
    bool m_on = false;
};
