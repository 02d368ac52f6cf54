// CPullDownMenu: entries and their values, sorted entries, the binding,
// image mode, and the two mended faults (one focus connection however
// often the focus rectangle is set; an empty list leaves nothing to choose).

#include "CPullDownMenu.h"
#include "Images.h"
#include "Widgets2Core.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads the receiver count Qt keeps for a signal (a protected member, read
// through a pointer to it).
struct ReceiverCount : QObject {
    static int of(QObject* sender, const char* signal)
    {
        // A protected member may be named only through the derived class, yet the pointer has the
        // type of a QObject member and can be called on any QObject, such as a menu.
        int (QObject::*count)(const char*) const = &ReceiverCount::receivers;
        return (sender->*count)(signal);
    }
};

// kSwitch ranges from 0 to 1 and starts at 1; kFrom1 ranges from 1 to 9 and starts at 3, so its
// values and entry indices differ by one.
class PullDownMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.add("00Blk/kSwitch", 3, 1, 0, 1, 1);
        core.add("00Blk/kFrom1", 3, 2, 1, 9, 3);
    }
    // No process call follows here: the tests bind first, and setting the list then selects the
    // entry for the present value.
    void bind(CPullDownMenu& m, const char* name) { core.bind(m, name); }

    Widgets2Core core;
    QWidget window;
};

TEST_F(PullDownMenuTest, BoundListSelectsTheParametersEntryAndChoosingWrites)
{
    CPullDownMenu m(&window);
    bind(m, "00Blk/kSwitch");
    m.setMenuItemList("Off;On");
    EXPECT_EQ(m.selectedItem(), 1);
    ASSERT_NE(m.menuAction(1), nullptr);
    EXPECT_TRUE(m.menuAction(1)->isChecked());
    EXPECT_FALSE(m.menuAction(0)->isChecked());

    QSignalSpy changed(&m, SIGNAL(valueChanged(int)));
    m.menuAction(0)->trigger();
    EXPECT_EQ(core.value("00Blk/kSwitch"), 0);
    EXPECT_EQ(core.lastSent(), 0);
    // The number of signals is left open; what counts is that the first one carries the chosen
    // entry.
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 0);
    EXPECT_TRUE(m.menuAction(0)->isChecked());
}

// The offset is the lower end of the parameter's range. Value 3 is entry 3 - 1 = 2 and value 4 is
// entry 3; value 5 would be entry 4, past the last of four, so nothing is selected. Entry 0 writes
// 1.
TEST_F(PullDownMenuTest, OffsetIsTheFirstValueAndOutsideValuesChooseNothing)
{
    CPullDownMenu m(&window);
    bind(m, "00Blk/kFrom1");
    m.setMenuItemList("a;b;c;d");
    EXPECT_EQ(m.valueOffset(), 1);
    EXPECT_EQ(m.selectedItem(), 2);
    core.resetCounts();
    core.change("00Blk/kFrom1", 4);
    EXPECT_EQ(m.selectedItem(), 3);
    core.change("00Blk/kFrom1", 5); // 1 + entries: no entry is shown
    EXPECT_EQ(m.selectedItem(), -1);
    EXPECT_EQ(core.asked(), 0);
    m.changedTheMenu(0);
    EXPECT_EQ(core.value("00Blk/kFrom1"), 1);
}

TEST_F(PullDownMenuTest, EntriesAmpersandsAndRepeatedLists)
{
    CPullDownMenu m(&window);
    m.setMenuItemList("A;;B&C;");
    EXPECT_EQ(m.items(), (QStringList{"A", "B&C"}));
    // Qt reads a single ampersand in an action's text as a shortcut mark, so it is doubled for the
    // menu while items keeps the plain text.
    EXPECT_EQ(m.menu()->actions().at(1)->text(), "B&&C");
    // Unbound: entry 0 selected and checked, nothing written.
    EXPECT_EQ(m.selectedItem(), 0);
    EXPECT_TRUE(m.menuAction(0)->isChecked());
    QAction* before = m.menuAction(0);
    m.setMenuItemList("A;B&C");
    // Without its empty entries the second list equals the first, so the actions are kept; a
    // rebuilt menu would have new ones.
    EXPECT_EQ(m.menuAction(0), before);
    EXPECT_EQ(core.asked(), 0);
}

TEST_F(PullDownMenuTest, SortedEntriesShowInNumericOrder)
{
    CPullDownMenu m(&window);
    m.setSorted(true);
    bind(m, "00Blk/kFrom1");
    m.setMenuItemList("10;2;33");
    QStringList shown;
    for (QAction* a : m.menu()->actions())
        shown << a->text();
    EXPECT_EQ(shown, (QStringList{"2", "10", "33"}));
    // Choosing "10" (list position 0) writes offset + 0.
    m.menuAction(1)->trigger();
    EXPECT_EQ(core.value("00Blk/kFrom1"), 1);
}

// The calls switch the rectangle on, off and on again. The menu may have receivers already, so the
// count is compared with the one taken before.
TEST_F(PullDownMenuTest, FocusRectangleConnectsOnceHoweverOftenItIsSet)
{
    CPullDownMenu m(&window);
    const int before = ReceiverCount::of(m.menu(), SIGNAL(aboutToHide()));
    for (int i = 0; i < 3; ++i)
        m.setEnableFocusRect(i % 2 == 0);
    EXPECT_EQ(ReceiverCount::of(m.menu(), SIGNAL(aboutToHide())), before + 1);
    EXPECT_EQ(m.focusPolicy(), Qt::StrongFocus);
}

TEST_F(PullDownMenuTest, EmptyListLeavesNothingToChoose)
{
    CPullDownMenu m(&window);
    bind(m, "00Blk/kSwitch");
    m.setMenuItemList("Off;On");
    ASSERT_EQ(m.menu()->actions().size(), 2);
    m.setMenuItemList(";;");
    EXPECT_TRUE(m.items().isEmpty());
    EXPECT_TRUE(m.menu()->actions().isEmpty());
    // With no entries even a valid parameter value selects nothing, both now and after the change
    // to 0 below.
    EXPECT_EQ(m.selectedItem(), -1);
    core.resetCounts();
    core.change("00Blk/kSwitch", 0);
    EXPECT_EQ(m.selectedItem(), -1);
    EXPECT_EQ(core.asked(), 0);
}

// Index 3 is ignored and toggleImage goes from the last frame to 0, so two signals are seen.
// incMenu doesn't wrap: three steps from 0 stop at frame 2.
TEST_F(PullDownMenuTest, ImageModeShowsFramesAndFixesTheSize)
{
    CPullDownMenu m(&window);
    m.setCombinedImage(combinedImage(1, 3, 24, 12));
    m.setnSubImages(3);
    EXPECT_EQ(m.size(), QSize(24, 12));
    QSignalSpy changed(&m, SIGNAL(valueChanged(int)));
    m.setCurrentImage(2);
    m.setCurrentImage(3); // beyond the frames
    m.toggleImage();
    EXPECT_EQ(m.currentImage(), 0);
    EXPECT_EQ(changed.count(), 2);
    m.incMenu();
    m.incMenu();
    m.incMenu();
    EXPECT_EQ(m.currentImage(), 2);
    m.decMenu();
    EXPECT_EQ(m.currentImage(), 1);
}

} // namespace
