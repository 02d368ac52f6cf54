// The voice edit window's three pages, bound to a real core, shown on an X
// server and photographed from the screen, so that a musician can judge
// them: every caption beside its control, nothing cut off or overlapping.
// The pictures are left in this build folder as voiceedit_<page>.png.
//
// It needs an X server: the test script runs the suite under Xvfb; without
// DISPLAY the test is skipped.

#include "VoiceEditRig.h"

#include <CPopup.h>
#include <CPopupItem.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStackedWidget>

#include <cstdio>

using voiceedit_test::WindowFixture;

namespace {

class Gallery : public WindowFixture {};

} // namespace

TEST_F(Gallery, ThreePages)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X display";
    bind();
    window->move(20, 20);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("widgetStack"));
    ASSERT_NE(stack, nullptr);
    const char* names[3] = {"normal", "drum", "plugin"};
    // A voice of each kind in the edit buffer raises its page.
    const short banks[3] = {0, 2, 3};
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(core.voiceData()->loadToEditBuffer(banks[page], 1, false));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(stack->currentIndex(), page);
        // The plug-in page with a board, so its voice lists are filled.
        if (page == 2)
            if (auto* board = window->findChild<CPopup*>(QStringLiteral("cPluginBoardName")))
                board->setSelection(1);
        window->repaint();
        QCoreApplication::processEvents();
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(653, 416));
        const QString file = QDir(QStringLiteral(CORLISS_GALLERY_DIR))
                                 .filePath(QStringLiteral("voiceedit_%1.png").arg(QString::fromLatin1(names[page])));
        ASSERT_TRUE(shot.save(file));
        std::printf("voice edit page: %s\n", qPrintable(file));
    }
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
