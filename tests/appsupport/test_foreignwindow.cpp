// The foreign window wrapper lent a Qt widget of the host: an ordinary child
// of it, reporting the activation of the window that holds it and passing
// the keys typed in it on to the host.

#include "CForeignWindowWrapper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The callback is handed only the wrapper and a flag, so what it records has to live outside the
// fixture. Entries stay in call order, and SetUp empties the list so that no test sees reports of
// an earlier one.
std::vector<std::pair<QObject*, int>> g_reports;

void onActivation(QObject* wrapper, int active)
{
    g_reports.emplace_back(wrapper, active);
}

// Asking for the handle has a side effect: winId() gives the widget a native window if it had none
// yet.
HWND handleOf(QWidget& w)
{
    return reinterpret_cast<HWND>(w.winId());
}

// The host's property page: records the keys that reach it.
class HostPage : public QWidget
{
public:
    using QWidget::QWidget;
    std::vector<std::pair<QEvent::Type, int>> keys;

protected:
    // The base class is not called, since it would ignore the key and let it travel on to the
    // parent. Recorded here, a key stops at the page.
    void keyPressEvent(QKeyEvent* e) override { keys.emplace_back(e->type(), e->key()); }
    void keyReleaseEvent(QKeyEvent* e) override { keys.emplace_back(e->type(), e->key()); }
};

class ForeignWindowWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_reports.clear();
        frame.resize(300, 200);
        page = new HostPage(&frame);
        page->setGeometry(10, 10, 200, 150);
    }
    // The wrapper is given a position and a size, here pointers to locals that live until this
    // function returns. Delete-on-close is switched off because the tests delete the wrapper
    // themselves.
    CForeignWindowWrapper* attach()
    {
        // Not the origin, so the first test can tell that a wrapper lent a Qt widget ends up at
        // (0, 0) whatever position was asked for.
        const QPoint pos(20, 30);
        const QSize size(100, 80);
        auto* w = new CForeignWindowWrapper(handleOf(*page), &pos, &size, &onActivation);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    QWidget frame;
    // Owned by frame. A test may delete it early, since a dying widget removes itself from its
    // parent, but the pointer dangles from then on.
    HostPage* page = nullptr;
};

TEST_F(ForeignWindowWrapperTest, BecomesAHiddenChildOfTheLentWidgetAtTheOrigin)
{
    // A QPointer turns null when its object dies, which is how the last check sees that the page
    // took the wrapper with it.
    QPointer<CForeignWindowWrapper> w = attach();
    EXPECT_EQ(w->parentWidget(), page);
    EXPECT_FALSE(w->isWindow());
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(g_reports.empty());
    delete page; // takes its child along
    EXPECT_TRUE(w.isNull());
}

TEST_F(ForeignWindowWrapperTest, ReportsTheActivationOfTheHostWindow)
{
    CForeignWindowWrapper* w = attach();
    struct Case {
        QEvent::Type type;
        int report; // -1: none
    };
    const Case cases[] = {
        {QEvent::WindowActivate, 1}, {QEvent::WindowDeactivate, 0}, {QEvent::FocusIn, 1},
        {QEvent::MouseButtonPress, 1}, {QEvent::Resize, -1},        {QEvent::Show, -1},
    };
    // The events go to frame, the window around the lent page, and not to the page or the wrapper.
    // Each case starts from an empty list, so its one report, or none, is its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_reports.clear();
        if (c.type == QEvent::MouseButtonPress) {
            QMouseEvent e(c.type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&frame, &e);
        } else if (c.type == QEvent::FocusIn) {
            QFocusEvent e(c.type);
            QCoreApplication::sendEvent(&frame, &e);
        } else {
            QEvent e(c.type);
            QCoreApplication::sendEvent(&frame, &e);
        }
        if (c.report < 0) {
            EXPECT_TRUE(g_reports.empty());
        } else {
            ASSERT_EQ(g_reports.size(), 1u);
            EXPECT_EQ(g_reports[0], std::make_pair(static_cast<QObject*>(w), c.report));
        }
    }

    // A real activation of the host's window arrives the same way.
    g_reports.clear();
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Showing and activating may deliver several watched events, for instance an activation and a
    // focus change, so only the last report is fixed and not their number.
    EXPECT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports.back().second, 1);
    delete w;
}

TEST_F(ForeignWindowWrapperTest, ALentWindowWithoutParentIsWatchedItself)
{
    HostPage lonely;
    // Null is accepted for position and size. As lonely has no parent, it is its own window, and
    // the event sent straight to it must be reported.
    auto* w = new CForeignWindowWrapper(handleOf(lonely), nullptr, nullptr, &onActivation);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&lonely, &deactivate);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], std::make_pair(static_cast<QObject*>(w), 0));
    delete w;
}

TEST_F(ForeignWindowWrapperTest, InsideAnMdiAreaItsSubwindowCounts)
{
    QMainWindow mainWindow;
    auto* area = new QMdiArea;
    mainWindow.setCentralWidget(area);
    auto* hostPage = new HostPage;
    QMdiSubWindow* own = area->addSubWindow(hostPage);
    QMdiSubWindow* other = area->addSubWindow(new QWidget);
    mainWindow.resize(400, 300);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // The other subwindow is made active before the wrapper exists, so activating own further down
    // is a real change and not a repeat without events.
    area->setActiveSubWindow(other);

    auto* w = new CForeignWindowWrapper(handleOf(*hostPage), nullptr, nullptr, &onActivation);
    g_reports.clear();
    area->setActiveSubWindow(own);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports.back(), std::make_pair(static_cast<QObject*>(w), 1));
    g_reports.clear();
    area->setActiveSubWindow(other);
    // Deactivation gives exactly one report, while the activation above is only required to end
    // with an active one.
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports.back().second, 0);

    // The frame's activation reaches every subwindow; it is not this one's
    // while another subwindow is the active one.
    g_reports.clear();
    // This window takes the activation away from mainWindow, so that mainWindow can gain it again.
    // The list is not cleared in between: neither the loss nor the return may be reported.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    EXPECT_EQ(area->activeSubWindow(), other);
    EXPECT_TRUE(g_reports.empty());
    delete w;
}

// A press is forwarded for every key tried, arrows included. Only the releases of the four arrows
// are held back, so Left arrives as a press without its release.
TEST_F(ForeignWindowWrapperTest, KeysGoOnToTheHostExceptArrowReleases)
{
    CForeignWindowWrapper* w = attach();
    struct Case {
        QEvent::Type type;
        int key;
        bool forwarded;
    };
    const Case cases[] = {
        {QEvent::KeyPress, Qt::Key_A, true},      {QEvent::KeyRelease, Qt::Key_A, true},
        {QEvent::KeyPress, Qt::Key_Left, true},   {QEvent::KeyRelease, Qt::Key_Left, false},
        {QEvent::KeyRelease, Qt::Key_Up, false},  {QEvent::KeyRelease, Qt::Key_Right, false},
        {QEvent::KeyRelease, Qt::Key_Down, false}, {QEvent::KeyRelease, Qt::Key_F1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        page->keys.clear();
        // Control is held in every case, which shows that a modifier does not stop the forwarding.
        // The page records type and key only, so the modifier itself is not compared.
        QKeyEvent e(c.type, c.key, Qt::ControlModifier);
        QCoreApplication::sendEvent(w, &e);
        EXPECT_TRUE(page->keys.empty()); // posted, not sent
        // Delivers what is queued for the page alone, without running the event loop. The check
        // before it would fail if the wrapper called the page directly.
        QCoreApplication::sendPostedEvents(page);
        if (c.forwarded) {
            ASSERT_EQ(page->keys.size(), 1u);
            EXPECT_EQ(page->keys[0], std::make_pair(c.type, c.key));
        } else {
            EXPECT_TRUE(page->keys.empty());
        }
    }
    delete w;
}

TEST_F(ForeignWindowWrapperTest, DetachingHidesItAndEndsTheReports)
{
    CForeignWindowWrapper* w = attach();
    w->show();
    w->mySetParent(nullptr, nullptr, nullptr, true);
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);

    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&frame, &activate);
    EXPECT_TRUE(g_reports.empty());

    // Attached again, to another widget of the host: the watch follows.
    QWidget otherFrame;
    QWidget* otherPage = new QWidget(&otherFrame);
    w->mySetParent(handleOf(*otherPage), nullptr, nullptr, true);
    EXPECT_EQ(w->parentWidget(), otherPage);
    // The old frame is tried first and must stay silent. The single report after the new frame's
    // event then shows that the watch moved and was not merely added.
    QCoreApplication::sendEvent(&frame, &activate);
    EXPECT_TRUE(g_reports.empty());
    QCoreApplication::sendEvent(&otherFrame, &activate);
    EXPECT_EQ(g_reports.size(), 1u);
    // The wrapper is a child of otherPage by now, so it has to go before otherFrame leaves scope
    // and deletes its children.
    delete w;
}

TEST_F(ForeignWindowWrapperTest, HideTellsTheOwnerFirst)
{
    CForeignWindowWrapper* w = attach();
    // isVisible() is true only while all ancestors are shown too. Without this line the slot would
    // record false even if the signal came in time.
    frame.show();
    w->show();
    std::vector<bool> visibleWhenTold;
    QObject::connect(w, &CForeignWindowWrapper::aboutToHide, [&] { visibleWhenTold.push_back(w->isVisible()); });
    w->hide();
    // One entry, and it is true: the signal comes once per hide, while the wrapper can still be
    // seen.
    EXPECT_EQ(visibleWhenTold, std::vector<bool>{true});
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(ForeignWindowWrapperTest, DestroyedWrapperLeavesNoWatchBehind)
{
    CForeignWindowWrapper* first = attach();
    CForeignWindowWrapper* second = attach();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&frame, &activate);
    ASSERT_EQ(g_reports.size(), 1u); // the window reports to the last wrapper that took it
    EXPECT_EQ(g_reports[0].first, second);
    delete second;
    delete first;
    g_reports.clear();
    // The frame outlives both wrappers and still gets the event. A watch left on it would call
    // back on behalf of a deleted wrapper.
    QCoreApplication::sendEvent(&frame, &activate);
    EXPECT_TRUE(g_reports.empty());
}

} // namespace
