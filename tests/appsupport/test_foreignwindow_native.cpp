// The foreign window wrapper lent a native window that is no Qt widget. Only
// a window system with foreign windows can hold us in one: under X (the
// test runs beneath a virtual display) it works; without a display the tests
// skip.

#include "CForeignWindowWrapper.h"

#include <QApplication>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    // A real X server when there is one: the offscreen platform has no
    // foreign windows.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
