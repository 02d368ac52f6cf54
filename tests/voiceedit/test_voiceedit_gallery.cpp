// The voice edit window's three pages, bound to a real core, shown on an X
// server and photographed from the screen: each page shows its own
// picture wherever no control sits, every control of its rows lies whole
// on the page, overlaps none of the others and is drawn on screen. The
// pictures are left in this build folder as voiceedit_<page>.png, so that
// a musician can judge them too.
//
// It needs an X server: it starts an Xvfb of its own, or else uses DISPLAY;
// with neither the test is skipped.

#include "OwnXvfb.h"
#include "VoiceEditFormRows.h"
#include "VoiceEditRig.h"

#include <CPopup.h>
#include <CPopupItem.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QFrame>
#include <QScreen>
#include <QStackedWidget>

#include <cstdio>

using voiceedit_test::WindowFixture;

namespace {

class Gallery : public WindowFixture {};

struct PageRows {
    const voiceedit_test::FormRow* rows;
    std::size_t count;
};
const PageRows kPages[3] = {
    {voiceedit_test::kNormalRows, std::size(voiceedit_test::kNormalRows)},
    {voiceedit_test::kDrumRows, std::size(voiceedit_test::kDrumRows)},
    {voiceedit_test::kPluginRows, std::size(voiceedit_test::kPluginRows)},
};

// How many pixels of `shot` inside `area` differ from the page picture.
int differing(const QImage& shot, const QImage& page, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shot.pixel(x, y) != page.pixel(x, y);
    return n;
}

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

        auto* frame = stack->currentWidget()->findChild<QFrame*>();
        ASSERT_NE(frame, nullptr);
        const QImage picture = frame->palette().brush(QPalette::Window).texture().toImage().convertToFormat(
            shot.format());
        ASSERT_EQ(picture.size(), shot.size());
        // The rows' controls that show: whole on the page, on top of none
        // of the others, and drawn (their place differs from the picture).
        QList<QPair<const char*, QRect>> shown;
        for (std::size_t i = 0; i < kPages[page].count; ++i) {
            const voiceedit_test::FormRow& row = kPages[page].rows[i];
            auto* w = window->findChild<QWidget*>(QString::fromLatin1(row.name));
            ASSERT_NE(w, nullptr) << row.name;
            if (!w->isVisible())
                continue;
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(r)) << row.name << " is cut off";
            EXPECT_GT(differing(shot, picture, r & shot.rect()), 0) << row.name << " is not drawn";
            for (const auto& [other, o] : std::as_const(shown))
                EXPECT_FALSE(r.intersects(o)) << row.name << " lies over " << other;
            shown.append({row.name, r});
        }
        EXPECT_GT(shown.size(), 40);
        // Elsewhere the page's own picture, pixel for pixel (the frame's
        // edge and the places of every shown child set apart).
        QImage rest = shot;
        QImage expectedRest = picture;
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            for (QImage* img : {&rest, &expectedRest}) {
                QPainter painter(img);
                painter.fillRect(r, Qt::magenta);
            }
        }
        const QRect inner = shot.rect().adjusted(2, 2, -2, -2);
        EXPECT_EQ(differing(rest, expectedRest, inner), 0) << "page " << names[page];
    }
}

int main(int argc, char** argv)
{
    // An X server of its own where one can be started: the photographs are
    // compared pixel for pixel, and on a shared display another program's
    // window may lie over the page.
    OwnXvfb xvfb;
    if (xvfb.start() || !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
