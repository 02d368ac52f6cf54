// The foreign window wrapper lent a native window that is no Qt widget. Only
// a window system with foreign windows can hold us in one: under X (a
// virtual display of the program's own, or the one it was given) it works;
// without a display the tests skip.

#include "CForeignWindowWrapper.h"

#include <EventPump.h>
#include <OwnXvfb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ForeignNativeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setGeometry(100, 100, 300, 200);
        host.create();
        std::unique_ptr<QWindow> probe(QWindow::fromWinId(host.winId()));
        if (!probe)
            GTEST_SKIP() << "this window system offers no foreign windows";
    }
    HWND handle() { return reinterpret_cast<HWND>(host.winId()); }
    static QWindow* nativeParentOf(CForeignWindowWrapper& w)
    {
        return w.windowHandle() ? w.windowHandle()->parent() : nullptr;
    }
    QWindow host; // a native window of someone else's: no QWidget stands behind it
};

TEST_F(ForeignNativeWindow, ItsNativeWindowBecomesAChildOfTheForeignOne)
{
    const QPoint pos(5, 6);
    const QSize size(70, 80);
    auto* w = new CForeignWindowWrapper(handle(), &pos, &size, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QWindow* parent = nativeParentOf(*w);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->winId(), host.winId());
    EXPECT_EQ(w->geometry(), QRect(pos, size));
    EXPECT_EQ(w->parentWidget(), nullptr);

    // Taken out, it keeps its parent recorded and can go back.
    w->show();
    w->myRemoveParent();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(nativeParentOf(*w), nullptr);
    w->mySetParent(handle(), &pos, &size, true);
    ASSERT_NE(nativeParentOf(*w), nullptr);
    EXPECT_EQ(nativeParentOf(*w)->winId(), host.winId());

    // No parent: hidden and a window of its own again.
    w->show();
    w->mySetParent(nullptr, nullptr, nullptr, true);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(nativeParentOf(*w), nullptr);
    delete w;
}

TEST_F(ForeignNativeWindow, DestroyedWhileAttachedLeavesTheForeignWindow)
{
    auto* w = new CForeignWindowWrapper(handle(), nullptr, nullptr, nullptr);
    w->show();
    ASSERT_NE(nativeParentOf(*w), nullptr);
    delete w;
    // The foreign window is still there and still takes children.
    auto* again = new CForeignWindowWrapper(handle(), nullptr, nullptr, nullptr);
    EXPECT_NE(nativeParentOf(*again), nullptr);
    delete again;
    EXPECT_TRUE(host.handle() != nullptr);
}

// --- a host of another toolkit: a plain X client of the test's own ---

QWindow* nativeParent(CForeignWindowWrapper& w)
{
    return w.windowHandle() ? w.windowHandle()->parent() : nullptr;
}

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits until the X server has handled every request sent on `c` so far.
void sync(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

uint32_t eventMaskOf(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const uint32_t mask = a ? a->your_event_mask : 0xFFFFFFFFu;
    std::free(a);
    return mask;
}

struct KeySeen {
    uint8_t type;
    uint8_t code;
    uint16_t state;
    xcb_window_t window;
    bool operator==(const KeySeen&) const = default;
};

void PrintTo(const KeySeen& k, std::ostream* os)
{
    *os << (k.type == XCB_KEY_PRESS ? "press " : "release ") << int(k.code) << " state " << k.state;
}

// A top-level window with a child, made over a connection of its own: the
// child is what the host lends the wrapper, as a property page sits inside
// a host's frame. The top-level listens for keys; the child does not.
class PlainXHost {
public:
    PlainXHost()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        root = screen->root;
        top = xcb_generate_id(c);
        const uint32_t topEvents[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                      XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, top, root, 50, 60, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_EVENT_MASK, topEvents);
        child = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, child, top, 10, 20, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_map_window(c, child);
        xcb_map_window(c, top);
        netWmState = atom("_NET_WM_STATE");
        focused = atom("_NET_WM_STATE_FOCUSED");
        maximised = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        sync(c);
        ok = true;
    }
    ~PlainXHost()
    {
        if (ok)
            xcb_destroy_window(c, top);
        xcb_disconnect(c);
    }
    HWND lent() const { return reinterpret_cast<HWND>(quintptr(child)); }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    void focus(xcb_window_t w)
    {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, w, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    // What a window manager does: marks the window's state.
    void setStates(std::vector<xcb_atom_t> states)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, top, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
        xcb_flush(c);
    }
    // The keys the top-level received since the last call.
    std::vector<KeySeen> keys()
    {
        sync(c);
        std::vector<KeySeen> seen;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const uint8_t kind = e->response_type & 0x7f;
            if ((kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) && (e->response_type & 0x80)) {
                auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                seen.push_back({kind, k->detail, k->state, k->event});
            }
            std::free(e);
        }
        return seen;
    }
    std::vector<xcb_window_t> childrenOf(xcb_window_t w)
    {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        std::vector<xcb_window_t> out;
        if (t) {
            const xcb_window_t* k = xcb_query_tree_children(t);
            out.assign(k, k + xcb_query_tree_children_length(t));
        }
        std::free(t);
        return out;
    }
    bool viewable(xcb_window_t w)
    {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return v;
    }

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0, top = 0, child = 0;
    xcb_atom_t netWmState = 0, focused = 0, maximised = 0;
    bool ok = false;
};

struct Report {
    QObject* wrapper;
    int active;
    bool operator==(const Report&) const = default;
};

void PrintTo(const Report& r, std::ostream* os)
{
    *os << r.wrapper << (r.active ? " active" : " inactive");
}
std::vector<Report> g_reports;
void recordActivation(QObject* wrapper, int active)
{
    g_reports.push_back({wrapper, active});
}

class PlainXParent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qtConnection())
            GTEST_SKIP() << "not running on X";
        ASSERT_TRUE(host.ok);
        g_reports.clear();
        ownMaskBefore = eventMaskOf(qtConnection(), host.top);
        hostMaskBefore = eventMaskOf(host.c, host.top);
    }
    // Waits until the reports are `expected`.
    bool reportsBecome(const std::vector<Report>& expected)
    {
        pumpUntil([&] { return g_reports.size() >= expected.size(); });
        EXPECT_EQ(g_reports, expected);
        return g_reports == expected;
    }
    void key(QWidget* w, QEvent::Type type, int key, quint32 code, quint32 modifiers = 0)
    {
        QKeyEvent e(type, key, Qt::NoModifier, code, 0, modifiers);
        QCoreApplication::sendEvent(w, &e);
    }
    // Keys sent by the application are with the X server once it answers it.
    std::vector<KeySeen> keysArrived()
    {
        sync(qtConnection());
        return host.keys();
    }

    PlainXHost host;
    uint32_t ownMaskBefore = 0;
    uint32_t hostMaskBefore = 0;
};

TEST_F(PlainXParent, ActivationOfTheHostsTopLevelIsReported)
{
    auto* w = new CForeignWindowWrapper(host.lent(), nullptr, nullptr, &recordActivation);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    ASSERT_NE(nativeParent(*w), nullptr);

    // The host's top-level (not the lent child) gains and loses the focus.
    host.focus(host.top);
    EXPECT_TRUE(reportsBecome({{w, 1}}));
    host.focus(XCB_NONE);
    EXPECT_TRUE(reportsBecome({{w, 1}, {w, 0}}));

    // A window manager's focused mark: only its coming and going counts.
    g_reports.clear();
    host.setStates({host.focused});
    EXPECT_TRUE(reportsBecome({{w, 1}}));
    host.setStates({host.focused, host.maximised});
    host.setStates({});
    EXPECT_TRUE(reportsBecome({{w, 1}, {w, 0}}));
    host.setStates({host.maximised});
    host.setStates({host.maximised, host.focused});
    EXPECT_TRUE(reportsBecome({{w, 1}, {w, 0}, {w, 1}}));
    delete w;
}

TEST_F(PlainXParent, KeysTypedInTheWrapperReachTheHostAsXKeyEvents)
{
    auto* w = new CForeignWindowWrapper(host.lent(), nullptr, nullptr, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    host.keys();

    const struct {
        QEvent::Type type;
        int key;
        quint32 code;
        quint32 modifiers;
        bool forwarded;
    } cases[] = {
        {QEvent::KeyPress, Qt::Key_A, 38, 0, true},
        {QEvent::KeyRelease, Qt::Key_A, 38, 0, true},
        {QEvent::KeyPress, Qt::Key_A, 38, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL, true},
        // The host moves its selection on the arrows' release.
        {QEvent::KeyPress, Qt::Key_Left, 113, 0, true},
        {QEvent::KeyRelease, Qt::Key_Left, 113, 0, false},
        {QEvent::KeyRelease, Qt::Key_Down, 116, 0, false},
        {QEvent::KeyRelease, Qt::Key_F5, 71, 0, true},
        // Made up in this process, without an X key code: nothing to send.
        {QEvent::KeyPress, Qt::Key_B, 0, 0, false},
    };
    std::vector<KeySeen> expected;
    for (const auto& k : cases) {
        key(w, k.type, k.key, k.code, k.modifiers);
        if (k.forwarded)
            expected.push_back({uint8_t(k.type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE),
                                uint8_t(k.code), uint16_t(k.modifiers), host.child});
    }
    EXPECT_EQ(keysArrived(), expected);

    // Taken out of the host's window, it sends nothing more.
    w->myRemoveParent();
    key(w, QEvent::KeyPress, Qt::Key_A, 38);
    EXPECT_TRUE(keysArrived().empty());
    delete w;
}

TEST_F(PlainXParent, DetachingLeavesTheHostsWindowsAsTheyWere)
{
    // The component server detaches with the style left alone just before
    // it deletes the wrapper: that too takes it out of the host's window.
    enum How { NoParent, NoParentStyleKept, RemoveParent, Delete };
    for (How how : {NoParent, NoParentStyleKept, RemoveParent, Delete}) {
        SCOPED_TRACE(how);
        g_reports.clear();
        auto* w = new CForeignWindowWrapper(host.lent(), nullptr, nullptr, &recordActivation);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        sync(qtConnection());
        ASSERT_EQ(host.childrenOf(host.child).size(), 1u);
        ASSERT_NE(eventMaskOf(qtConnection(), host.top), ownMaskBefore);
        switch (how) {
        case NoParent:
            w->mySetParent(nullptr, nullptr, nullptr, true);
            break;
        case NoParentStyleKept:
            w->mySetParent(nullptr, nullptr, nullptr, false);
            EXPECT_EQ(nativeParent(*w), nullptr);
            break;
        case RemoveParent:
            w->myRemoveParent();
            break;
        case Delete:
            delete w;
            w = nullptr;
            break;
        }
        sync(qtConnection());
        EXPECT_EQ(eventMaskOf(qtConnection(), host.top), ownMaskBefore);
        EXPECT_EQ(eventMaskOf(host.c, host.top), hostMaskBefore);
        EXPECT_TRUE(host.childrenOf(host.child).empty());
        EXPECT_EQ(host.childrenOf(host.top), std::vector<xcb_window_t>{host.child});
        EXPECT_TRUE(host.viewable(host.top));
        EXPECT_TRUE(host.viewable(host.child));

        // Its focus is none of ours any more: a second host's window, watched
        // by another wrapper, is heard of first.
        PlainXHost other;
        ASSERT_TRUE(other.ok);
        CForeignWindowWrapper watcher(other.lent(), nullptr, nullptr, &recordActivation);
        host.focus(host.top);
        sync(host.c);
        other.focus(other.top);
        EXPECT_TRUE(reportsBecome({{&watcher, 1}}));
        host.focus(XCB_NONE);
        EXPECT_TRUE(reportsBecome({{&watcher, 1}, {&watcher, 0}}));
        delete w;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A real X server: the offscreen platform has no foreign windows. The
    // tests move the input focus and read it back, so each program takes an
    // X server of its own where it can; on a display shared with the rest
    // of the suite, another program's window would take the focus midway.
    OwnXvfb xvfb;
    const bool display = xvfb.start() || !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
