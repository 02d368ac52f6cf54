#include "ForeignX11Link.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QList>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The application's own connection, or null when it does not run on X.
xcb_connection_t* applicationConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
struct Freed {
    Reply* p;
    explicit Freed(Reply* r) : p(r) {}
    ~Freed() { std::free(p); }
    Reply* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_generic_error_t* error = nullptr;
    Freed reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), &error));
    std::free(error);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t netWmStateFocused = XCB_ATOM_NONE;
};

const Atoms& atomsOf(xcb_connection_t* c)
{
    static Atoms atoms;
    if (atoms.connection != c) {
        atoms.connection = c;
        atoms.wmState = atom(c, "WM_STATE");
        atoms.netWmState = atom(c, "_NET_WM_STATE");
        atoms.netWmStateFocused = atom(c, "_NET_WM_STATE_FOCUSED");
    }
    return atoms;
}

bool hasProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return false;
    xcb_generic_error_t* error = nullptr;
    Freed reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), &error));
    std::free(error);
    return reply && reply->type != XCB_ATOM_NONE;
}

// 1 when a window manager marks the window focused, 0 when not, -1 when
// the window cannot be read.
int focusedState(xcb_connection_t* c, xcb_window_t w)
{
    const Atoms& a = atomsOf(c);
    if (a.netWmState == XCB_ATOM_NONE)
        return -1;
    xcb_generic_error_t* error = nullptr;
    Freed reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, a.netWmState, XCB_ATOM_ATOM, 0, 64), &error));
    std::free(error);
    if (!reply)
        return -1;
    if (reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return 0;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.p));
    const int n = xcb_get_property_value_length(reply.p) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < n; ++i)
        if (states[i] == a.netWmStateFocused)
            return 1;
    return 0;
}

// Our client's event mask on a window, or -1 when the window is gone.
qint64 ownEventMask(xcb_connection_t* c, xcb_window_t w)
{
    xcb_generic_error_t* error = nullptr;
    Freed reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error));
    std::free(error);
    return reply ? qint64(reply->your_event_mask) : -1;
}

void setOwnEventMask(xcb_connection_t* c, xcb_window_t w, uint32_t mask)
{
    // Checked, so that a window its owner destroyed meanwhile costs no
    // error report on the application's connection.
    const uint32_t values[] = {mask};
    std::free(xcb_request_check(c, xcb_change_window_attributes_checked(c, w, XCB_CW_EVENT_MASK, values)));
}

constexpr uint32_t kWatchedEvents = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

// The foreign top-level windows watched in this process. Several wrappers
// may sit in one; the last that took it hears of its activation.
class Watcher : public QAbstractNativeEventFilter
{
public:
    struct Watched {
        uint32_t added = 0; // the event bits this library selected there
        int focused = -1;   // the window manager's focused mark as last seen
        QList<ForeignX11Link*> links;
    };

    static Watcher& instance()
    {
        static Watcher watcher;
        return watcher;
    }

    void add(xcb_connection_t* c, xcb_window_t w, ForeignX11Link* link)
    {
        auto it = m_windows.find(w);
        if (it == m_windows.end()) {
            Watched watched;
            const qint64 mask = ownEventMask(c, w);
            if (mask >= 0) {
                watched.added = kWatchedEvents & ~uint32_t(mask);
                if (watched.added)
                    setOwnEventMask(c, w, uint32_t(mask) | watched.added);
            }
            watched.focused = focusedState(c, w);
            it = m_windows.insert(w, watched);
        }
        it->links.removeAll(link);
        it->links.append(link);
        if (!m_installed) {
            m_connection = c;
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_installed = true;
        }
        xcb_flush(c);
    }

    void remove(xcb_window_t w, ForeignX11Link* link)
    {
        auto it = m_windows.find(w);
        if (it == m_windows.end())
            return;
        it->links.removeAll(link);
        if (!it->links.isEmpty())
            return;
        const uint32_t added = it->added;
        m_windows.erase(it);
        xcb_connection_t* c = applicationConnection();
        if (c && c == m_connection && added) {
            // Only what we added goes: the bits the application had
            // selected there itself stay.
            const qint64 mask = ownEventMask(c, w);
            if (mask >= 0)
                setOwnEventMask(c, w, uint32_t(mask) & ~added);
        }
        if (m_windows.isEmpty() && m_installed) {
            if (QCoreApplication* app = QCoreApplication::instance())
                app->removeNativeEventFilter(this);
            m_installed = false;
            m_connection = nullptr;
        }
        if (c)
            xcb_flush(c);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_windows.isEmpty() || type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            auto* f = reinterpret_cast<xcb_focus_in_event_t*>(event);
            // A grab (an open menu) takes the keyboard for a while without
            // changing the active window; focus moving inside the window,
            // or following the pointer, says nothing about it either.
            if (f->mode == XCB_NOTIFY_MODE_GRAB || f->mode == XCB_NOTIFY_MODE_UNGRAB)
                return false;
            if (f->detail == XCB_NOTIFY_DETAIL_INFERIOR || f->detail == XCB_NOTIFY_DETAIL_POINTER ||
                f->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || f->detail == XCB_NOTIFY_DETAIL_NONE)
                return false;
            if (ForeignX11Link* link = reporter(f->event))
                link->deliver(kind == XCB_FOCUS_IN);
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
            auto it = m_windows.find(p->window);
            if (it == m_windows.end() || !m_connection || p->atom != atomsOf(m_connection).netWmState)
                return false;
            const int now = focusedState(m_connection, p->window);
            if (now < 0 || now == it->focused)
                return false;
            it->focused = now;
            if (ForeignX11Link* link = reporter(p->window))
                link->deliver(now == 1);
        }
        // Never consumed: the window may be one the application knows too.
        return false;
    }

private:
    ForeignX11Link* reporter(xcb_window_t w) const
    {
        auto it = m_windows.constFind(w);
        return it == m_windows.constEnd() || it->links.isEmpty() ? nullptr : it->links.last();
    }

    QHash<xcb_window_t, Watched> m_windows;
    xcb_connection_t* m_connection = nullptr;
    bool m_installed = false;
};

} // namespace

std::unique_ptr<ForeignX11Link> ForeignX11Link::attach(quintptr parent, Report report)
{
    xcb_connection_t* c = applicationConnection();
    if (!c || !parent)
        return nullptr;
    const xcb_atom_t wmState = atomsOf(c).wmState;
    // Climb to the host's top-level: the window that a window manager
    // manages (it carries WM_STATE), or the last one below the root.
    auto w = xcb_window_t(parent);
    xcb_window_t root = XCB_WINDOW_NONE;
    for (int depth = 0; depth < 64; ++depth) {
        xcb_generic_error_t* error = nullptr;
        Freed tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), &error));
        std::free(error);
        if (!tree)
            return nullptr;
        root = tree->root;
        const xcb_window_t up = tree->parent;
        if (w == root)
            return nullptr; // the desktop itself is no host's window
        if (up == XCB_WINDOW_NONE || up == root || hasProperty(c, w, wmState))
            break;
        w = up;
    }
    std::unique_ptr<ForeignX11Link> link(new ForeignX11Link(quint32(parent), w, root, std::move(report)));
    Watcher::instance().add(c, w, link.get());
    return link;
}

ForeignX11Link::~ForeignX11Link()
{
    Watcher::instance().remove(m_topLevel, this);
}

bool ForeignX11Link::sendKey(const QKeyEvent& key)
{
    xcb_connection_t* c = applicationConnection();
    const quint32 code = key.nativeScanCode();
    if (!c || code < 8 || code > 255)
        return false;
    const bool press = key.type() == QEvent::KeyPress;
    xcb_key_press_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = xcb_keycode_t(code);
    e.time = XCB_CURRENT_TIME;
    e.root = m_root;
    e.event = m_parent;
    e.child = XCB_WINDOW_NONE;
    e.state = uint16_t(key.nativeModifiers());
    e.same_screen = 1;
    // Delivered as a key typed in the foreign parent would be: to whoever
    // listens for keys there, or further up its ancestors.
    const uint32_t mask = press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 1, m_parent, mask, reinterpret_cast<const char*>(&e));
    xcb_discard_reply(c, sent.sequence);
    xcb_flush(c);
    return true;
}

#else // no X in this Qt

std::unique_ptr<ForeignX11Link> ForeignX11Link::attach(quintptr, Report)
{
    return nullptr;
}

ForeignX11Link::~ForeignX11Link() = default;

bool ForeignX11Link::sendKey(const QKeyEvent&)
{
    return false;
}

#endif

ForeignX11Link::ForeignX11Link(quint32 parent, quint32 topLevel, quint32 root, Report report)
    : m_parent(parent), m_topLevel(topLevel), m_root(root), m_report(std::move(report))
{
}

void ForeignX11Link::deliver(bool active)
{
    if (m_report)
        m_report(active);
}
