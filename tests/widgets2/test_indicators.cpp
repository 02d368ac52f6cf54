// StateDisplayWidget and CPixmapSwitcher: the frame a value or a row
// selects, boolean mode, clicks and tabs.

#include "CPixmapSwitcher.h"
#include "Images.h"
#include "StateDisplayWidget.h"
#include "Widgets2Core.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks which frame of a combined image an indicator shows, by painting the frames in known
// colours and reading one pixel back. The state display tests bind a widget to a parameter of the
// core double, change the parameter and compare the colour, while asked() shows that displaying
// and clicking write nothing. The switcher tests use no core: they set rows or press on tabs, then
// look at the current row and count the indexChanged signals.
class StateDisplayTest : public ::testing::Test {
protected:
    // The range -10 to 10 is wider than the frames, so values on both sides of them can be sent.
    void SetUp() override { core.add("00Blk/kLamp", 5, 1, -10, 10, 0); }

    StateDisplayWidget* make(int rows)
    {
        auto* w = new StateDisplayWidget(&window);
        w->setCombinedImage(combinedImage(1, rows, 16, 8));
        w->setnSubImages(rows);
        // Qt polishes a widget when it is first shown, and some tests never show the window.
        w->ensurePolished();
        return w;
    }
    QColor shown(StateDisplayWidget* w) { return pixelAt(w->erasePixmap(), 4, 4); }

    // Declared before the window, so that the window and its bound widgets are destroyed while the
    // core still exists.
    Widgets2Core core;
    QWidget window;
};

TEST_F(StateDisplayTest, ValueSelectsItsRowClampedToTheFrames)
{
    StateDisplayWidget* w = make(4);
    EXPECT_EQ(w->size(), QSize(16, 8));
    // The value before binding lies far below the parameter's range and is clamped to row 0.
    EXPECT_EQ(w->value(), -2147483647);
    EXPECT_EQ(shown(w), frameColour(0, 0));
    core.bind(*w, "00Blk/kLamp");
    core.change("00Blk/kLamp", 9);
    EXPECT_EQ(w->value(), 9);
    // With four rows, 9 is clamped to row 3 and -5 to row 0, while value() keeps the 9.
    EXPECT_EQ(shown(w), frameColour(0, 3));
    core.change("00Blk/kLamp", -5);
    EXPECT_EQ(shown(w), frameColour(0, 0));
    core.change("00Blk/kLamp", 2);
    EXPECT_EQ(shown(w), frameColour(0, 2));
    // Only refreshes count: a default update changes nothing.
    core.change("00Blk/kLamp", 1);
    w->process(nullptr, 1, 0);
    EXPECT_EQ(w->value(), 1);
    EXPECT_EQ(core.asked(), 0);

    w->setnSubImages(260);
    EXPECT_EQ(w->nSubImages(), 4);
}

TEST_F(StateDisplayTest, BooleanModeComparesWithTheComparisonValue)
{
    StateDisplayWidget* w = make(2);
    w->setBooleanLogic(true);
    w->setCmpValue(3);
    core.bind(*w, "00Blk/kLamp");
    core.change("00Blk/kLamp", 3);
    EXPECT_EQ(shown(w), frameColour(0, 1));
    // Without boolean mode 4 would be clamped to row 1; here it differs from 3 and gives row 0.
    core.change("00Blk/kLamp", 4);
    EXPECT_EQ(shown(w), frameColour(0, 0));
}

TEST_F(StateDisplayTest, LeftClickReportsTheChannelAndWritesNothing)
{
    StateDisplayWidget* w = make(2);
    core.bind(*w, "00Blk/kLamp");
    window.show();
    QSignalSpy clicked(w, SIGNAL(clicked(int)));
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 0);
    // A release without a press on the widget emits nothing.
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(core.asked(), 0);

    // This call does write the parameter, so it comes after the check that nothing was asked.
    w->setValueFromData(7);
    EXPECT_EQ(core.value("00Blk/kLamp"), 7);
}

TEST(PixmapSwitcher, RowsSizeAndSteps)
{
    QWidget window;
    auto* s = new CPixmapSwitcher(&window);
    s->setCombinedImage(combinedImage(1, 3, 40, 20));
    s->setnSubImages(3);
    EXPECT_EQ(s->size(), QSize(40, 20));
    QSignalSpy changed(s, SIGNAL(indexChanged(int)));
    // The result is not the new row: the first call returns -1 although row 2 is shown.
    EXPECT_EQ(s->setCurrentImage(2), -1);
    EXPECT_EQ(s->grab().toImage().pixelColor(10, 10), frameColour(0, 2));
    // The same row again, a row past the end and a negative row all leave the index alone and emit
    // nothing.
    s->setCurrentImage(2);
    s->setCurrentImage(3);
    s->setCurrentImage(-1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s->getCurrentImageID(), 2);
    // From the last row the toggle wraps round to row 0.
    s->toggleImage();
    EXPECT_EQ(s->getCurrentImageID(), 0);
    EXPECT_EQ(changed.count(), 2);
    // Two categories split the 40 pixel width into columns of 20.
    s->setnImageCategories(2);
    EXPECT_EQ(s->size(), QSize(20, 20));
}

TEST(PixmapSwitcher, TabAreaSelectsTheRowUnderThePress)
{
    QWidget window;
    auto* s = new CPixmapSwitcher(&window);
    s->setCombinedImage(combinedImage(1, 3, 120, 20));
    s->setnSubImages(3);
    s->setTabbed(true);
    s->setTabArea(QRect(10, 0, 90, 20));
    window.show();
    QSignalSpy changed(s, SIGNAL(indexChanged(int)));
    // Three rows share the 90 pixels from x 10, 30 each: (55 - 10) / 30 gives row 1.
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(55, 10));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 1);
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, 10)); // on the border
    // 99 is the last column of the area (10 + 90 - 1) and counts as border; 98 is inside and gives
    // row 2.
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(99, 10));
    EXPECT_EQ(changed.count(), 1);
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(98, 10));
    EXPECT_EQ(s->getCurrentImageID(), 2);
}

TEST(PixmapSwitcher, PaletteModeShowsTheRowAsBackground)
{
    QWidget window;
    auto* s = new CPixmapSwitcher(&window);
    s->setCombinedImage(combinedImage(1, 2, 30, 10));
    s->setnSubImages(2);
    s->setUsesPalleteBitmap(true);
    s->setCurrentImage(1);
    EXPECT_EQ(s->grab().toImage().pixelColor(5, 5), frameColour(0, 1));
}

} // namespace
