#pragma once

// What the wrapper needs of the X window system when its parent is a window
// of another toolkit: the foreign top-level's activation, seen through the
// application's own connection to the X server, and keys sent on to the
// foreign window as X key events. Private to this library.

#include <QtGlobal>

#include <functional>
#include <memory>

class QKeyEvent;

class ForeignX11Link
{
public:
    // Called with true when the foreign top-level becomes the active
    // window, false when it stops being it.
    using Report = std::function<void(bool active)>;

    // Watches the top-level window above (or at) `parent`. Null when the
    // application does not run on X or the window does not exist.
    static std::unique_ptr<ForeignX11Link> attach(quintptr parent, Report report);
    ~ForeignX11Link();

    ForeignX11Link(const ForeignX11Link&) = delete;
    ForeignX11Link& operator=(const ForeignX11Link&) = delete;

    // Sends the key as the X server would have delivered it to the foreign
    // parent; false for a key without an X key code (made up in-process).
    bool sendKey(const QKeyEvent& key);

    // The window whose activation is watched.
    quint32 watchedWindow() const { return m_topLevel; }

    // For the process-wide event filter.
    void deliver(bool active);

private:
    ForeignX11Link(quint32 parent, quint32 topLevel, quint32 root, Report report);

    quint32 m_parent;
    quint32 m_topLevel;
    quint32 m_root;
    Report m_report;
};
