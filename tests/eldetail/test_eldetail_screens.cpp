// The seven pages of the element detail dialog on the real core, shown on
// the X display the test script runs (offscreen without one) and saved in
// this build folder as eldetail_<page>.png.

#include "DetailRig.h"

#include <QDir>
#include <QImage>
#include <QTabWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace detailtest;

namespace {

class Pages : public ::testing::TestWithParam<int> {};

TEST_P(Pages, PagePicture)
{
    const int page = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(rig.loadVoiceOfKind("Norm"));
    // A dual filter and the half damper on, so every control of the
    // filter and amplitude pages shows.
    rig.core.memAPI()->MAPI_setValue(0x43, 0x00, 1, 13, 0, 1);
    rig.core.memAPI()->MAPI_setValue(0x41, 0x1D, 1, 1, 0, 1);
    QWidget* w = rig.open(2);
    ASSERT_NE(w, nullptr);
    auto* tabs = child<QTabWidget>(w, QStringLiteral("tabWidget2"));
    tabs->setCurrentIndex(page);
    w->move(40, 40);
    w->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Rig::settle(150);
    const QImage picture = w->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(500, 350));
    const QString path = QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("eldetail_%1.png").arg(page));
    ASSERT_TRUE(picture.save(path)) << qPrintable(path);
    std::printf("picture: %s (%s, %s)\n", qPrintable(path), qPrintable(w->windowTitle()),
                qPrintable(tabs->tabText(page)));
    EXPECT_EQ(picture.pixelColor(w->width() - 6, w->height() - 6), QColor(192, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(Element, Pages, ::testing::Range(0, 7));

// Each group title of the pages stands on its box's top line and covers it
// (places as the form gives them: title rectangle, box top).
const GroupTitle kTitles[] = {
    {0, "textLabel502", 18, 95, 22, 20, 105},   {1, "textLabel574", 170, 7, 49, 20, 17},
    {2, "textLabel644", 170, 7, 49, 20, 17},    {3, "textLabel687", 18, 35, 136, 20, 45},
    {3, "textLabel694", 170, 203, 100, 20, 213}, {4, "textLabel726", 170, 7, 76, 20, 16},
    {5, "textLabel763", 18, 35, 98, 20, 45},    {5, "textLabel773", 170, 203, 105, 20, 213},
};

class Titles : public ::testing::TestWithParam<GroupTitle> {};

TEST_P(Titles, CoverTheirBoxLine)
{
    EXPECT_EQ(boxLineInTitle(2, "Norm", GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Element, Titles, ::testing::ValuesIn(kTitles));

} // namespace

int main(int argc, char** argv)
{
    // A real X server when there is one, so the windows are drawn as a
    // musician sees them.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
