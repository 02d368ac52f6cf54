// CPopup and its popup window: labels and value mapping, selection and
// writes, the string list of the memory API, drawing states, the grid
// grouping and the keyboard in the popup window.

#include "CPopup.h"
#include "CPopupItem.h"
#include "Widgets2Core.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The labels L0, L1 and so on share their first letter, so a prefix of length 1 would not separate
// them.
QStringList numbered(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("L%1").arg(i);
    return l;
}

// Counts the filled cells of each row. A cell holds a label index, or -1 when empty, so a row of 7
// to 12 followed by -1 counts as 6.
QVector<int> rowCounts(const CPopupItem::Grid& grid)
{
    QVector<int> counts;
    for (const auto& row : grid)
        counts.append(static_cast<int>(std::count_if(row.begin(), row.end(), [](int p) { return p >= 0; })));
    return counts;
}

// Thirteen labels don't fit in twelve columns. They are spread evenly over two rows, 7 and 6,
// instead of 12 and 1. The second row starts with label 7, and the first is padded with -1 after
// its seventh cell.
TEST(PopupGrid, ThirteenLabelsInTwelveColumnsGiveRowsOfSevenAndSix)
{
    const QVector<int> groups = CPopupItem::groupSizes(numbered(13), false, 1, {});
    const CPopupItem::Grid grid = CPopupItem::layoutGrid(groups, 12);
    EXPECT_EQ(rowCounts(grid), (QVector<int>{7, 6}));
    EXPECT_EQ(grid.at(1).at(0), 7);
    EXPECT_EQ(grid.at(0).at(7), -1);
}

// A prefix of two letters splits the labels into Lo and Hi, and each group gets its own row though
// five labels would fit in one. With grouping off they are one group and fill a single row.
TEST(PopupGrid, GroupsByPrefixOrOneRowWithoutGrouping)
{
    const QStringList labels{"Lo1", "Lo2", "Lo3", "Hi1", "Hi2"};
    EXPECT_EQ(CPopupItem::groupSizes(labels, true, 2, {}), (QVector<int>{3, 2}));
    EXPECT_EQ(rowCounts(CPopupItem::layoutGrid(CPopupItem::groupSizes(labels, true, 2, {}), 12)),
              (QVector<int>{3, 2}));
    EXPECT_EQ(rowCounts(CPopupItem::layoutGrid(CPopupItem::groupSizes(labels, false, 2, {}), 5)),
              (QVector<int>{5}));
}

TEST(PopupGrid, GroupOverride)
{
    CPopup popup;
    popup.setGroupOverride("1;4;0");
    // The parsed numbers are read through getGroupOverride; the text property reads back empty.
    EXPECT_EQ(popup.getGroupOverride(), (QVector<ushort>{1, 4, 0}));
    EXPECT_EQ(popup.groupOverride(), QString(""));

    // 1;4 repeats the 4 to the end; 1;4;0 falls back to the prefixes.
    const QStringList labels{"A1", "B1", "B2", "B3", "B4", "C1", "C2", "D1", "D2", "D3"};
    // Ten labels are dealt out as A1, then B1 to B4, then C1 to D2 by the repeated 4, which leaves
    // D3 for the last group. In the next check the 0 hands over to the prefixes after B4, giving
    // two C and three D.
    EXPECT_EQ(CPopupItem::groupSizes(labels, true, 1, {1, 4}), (QVector<int>{1, 4, 4, 1}));
    EXPECT_EQ(CPopupItem::groupSizes(labels, true, 1, {1, 4, 0}), (QVector<int>{1, 4, 2, 3}));
    EXPECT_EQ(rowCounts(CPopupItem::layoutGrid({1, 4, 2, 3}, 12)), (QVector<int>{1, 4, 2, 3}));
    // An override claiming more labels than remain is cut to them.
    EXPECT_EQ(CPopupItem::groupSizes(labels, true, 1, {20}), (QVector<int>{10}));
    // No columns: one column.
    EXPECT_EQ(CPopupItem::layoutGrid({3}, 0).size(), 3);
}

// kChoice ranges from 0 to 20 and starts at 0; kOffset ranges from 10 to 30 and starts at 10, so
// that a test can tell a list position from the value written for it.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.add("00Blk/kChoice", 1, 3, 0, 20, 0);
        core.add("00Blk/kOffset", 1, 4, 10, 30, 10);
    }
    
    void bind(CPopup& p, const char* name = "00Blk/kChoice")
    {
        // Binding is followed by process so that the popup shows the parameter's present value
        // before the first check.
        core.bind(p, name);
        p.process(nullptr, 0, 0);
    }

    Widgets2Core core;
};

// A dropped entry takes up no value: On answers to 1, not to 2 as its place in the string would
// suggest.
TEST_F(PopupTest, EmptyEntriesAreDroppedAndValuesSelectLabels)
{
    CPopup p;
    p.setLabels("Off;;On;");
    EXPECT_EQ(p.labelList(), (QStringList{"Off", "On"}));
    bind(p);
    EXPECT_EQ(p.currentSelection(), 0);
    EXPECT_EQ(p.text(), "Off");
    core.change("00Blk/kChoice", 1);
    EXPECT_EQ(p.text(), "On");
    EXPECT_TRUE(core.asked() == 0);
    // A value outside the list (the range holds more) leaves no choice and
    // no text, rather than the choice made before.
    core.change("00Blk/kChoice", 7);
    EXPECT_EQ(p.currentSelection(), -1);
    EXPECT_EQ(p.text(), "");
}

// Sorting is numeric, and the mapping holds the original list position for each shown label. A
// write is the offset plus that position: "2" is shown first but was second in the list, so it
// sends 10 + 1 = 11, and "33" sends 10 + 2 = 12.
TEST_F(PopupTest, SortedLabelsMapBackToTheirListPositions)
{
    CPopup p;
    p.setSorted(true);
    p.setLabels("10;2;33");
    EXPECT_EQ(p.labelList(), (QStringList{"2", "10", "33"}));
    ASSERT_NE(p.valueMapping(), nullptr);
    EXPECT_EQ(*p.valueMapping(), (QList<int>{1, 0, 2}));
    bind(p, "00Blk/kOffset");
    EXPECT_EQ(p.valueOffset(), 10);
    EXPECT_EQ(p.currentSelection(), 1); // value 10 is list position 0, label "10"
    p.setSelection(0);                  // "2"
    ASSERT_EQ(core.sentCount(), 1);
    EXPECT_EQ(core.lastSent(), 11);
    p.setSelection(2); // "33"
    EXPECT_EQ(core.lastSent(), 12);

    CPopup q;
    q.setSorted(true);
    q.setLabels("02;5");
    EXPECT_EQ(q.labelList(), (QStringList{"2", "5"}));
    // Numeric sorting turns "02" into "2", which the given list doesn't contain, so its position
    // is -1. "5" is unchanged and keeps position 1.
    EXPECT_EQ(*q.valueMapping(), (QList<int>{-1, 1}));
}

// Choosing the current entry, or index 5 in a list of three, is no change: no signal and no
// request to write. The spy is created after binding, so it doesn't see the first selection.
TEST_F(PopupTest, SelectingTheCurrentChoiceWritesAndEmitsNothing)
{
    CPopup p;
    p.setLabels("A;B;C");
    bind(p);
    QSignalSpy spy(&p, SIGNAL(selectionChanged(int)));
    p.setSelection(0);
    p.setSelection(5);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(core.asked() == 0);
    p.setSelection(2);
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(core.sentCount(), 1);
    EXPECT_EQ(core.lastSent(), 2);
    // Setting the same labels again keeps everything.
    p.setLabelSizeToContents(true);
    const QSize size = p.labelSize();
    // A size the labels would not produce serves as a marker. If the repeated setLabels measured
    // the labels again, the marker would be lost; the last check shows that the measured size does
    // differ from it.
    p.setLabelSize(QSize(1, 1));
    p.setLabels("A;B;C");
    EXPECT_EQ(p.labelSize(), QSize(1, 1));
    EXPECT_NE(size, QSize(1, 1));
}

// The dashes replace the text only while the popup is disabled; the choice is kept and its label
// returns. With grey-on-disable the label stays, and a selection made in code still takes effect.
TEST_F(PopupTest, DisabledTextPopupShowsDashesUnlessGreyOnDisable)
{
    CPopup p;
    p.resize(40, 16);
    p.setLabels("A;B");
    bind(p);
    p.setEnabled(false);
    EXPECT_EQ(p.text(), "---");
    p.setEnabled(true);
    EXPECT_EQ(p.text(), "A");

    CPopup g;
    g.resize(40, 16);
    g.setGreyOnDisable(true);
    g.setLabels("A;B");
    bind(g);
    g.setEnabled(false);
    EXPECT_EQ(g.text(), "A");
    g.setSelection(1); // grey-on-disable still selects
    EXPECT_EQ(g.text(), "B");
}

// A non-negative id means a list still to be loaded. After loading, the id is stored as its
// bitwise complement, 5 becoming -6, which marks it as loaded while keeping the number
// recoverable.
TEST_F(PopupTest, TableIdIsLoadedOnceAndThenStoredAsItsComplement)
{
    core.stringLists.insert(5, {"Sine", "Saw", "Square"});
    CPopup p;
    p.setTableId(5);
    QSignalSpy ids(&p, SIGNAL(updateTableId(int)));
    QSignalSpy created(&p, SIGNAL(dynamicListCreated(CPopup*)));
    // The list is fetched here, not in setTableId, which is why the spies are set up just before.
    bind(p);
    EXPECT_EQ(ids.first().first().toInt(), 5);
    EXPECT_EQ(p.tableId(), -6);
    EXPECT_EQ(p.labelList(), (QStringList{"Sine", "Saw", "Square"}));
    EXPECT_EQ(created.count(), 1);
    p.setSelection(1);
    EXPECT_EQ(ids.last().first().toInt(), -6);
    // The selection announces the id as -6 and doesn't build the list a second time.
    EXPECT_EQ(created.count(), 1);

    core.stringLists[5] = QStringList{"X", "Y"};
    // Loads again in spite of the stored -6, whose complement is 5, and so picks up the new
    // strings. The id stays in its loaded form.
    p.forceDynamicListRecreation(0);
    EXPECT_EQ(p.labelList(), (QStringList{"X", "Y"}));
    EXPECT_EQ(p.tableId(), -6);
}

// The highlight starts at the selected cell and goes 0, 1, 2, 3 and back to 2. Moving it writes
// nothing; Return writes the value once and closes the window.
TEST_F(PopupTest, KeyboardChoiceInThePopupWindowWritesTheValue)
{
    CPopup p;
    p.resize(40, 16);
    p.setLabels("A;B;C;D;E");
    bind(p);
    p.show();
    p.dynamicPopup();
    CPopupItem* item = p.PopupItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->selectedIndex(), 0);

    QSignalSpy closed(&p, SIGNAL(closePopup()));
    QTest::keyClick(item, Qt::Key_Right);
    QTest::keyClick(item, Qt::Key_Right);
    QTest::keyClick(item, Qt::Key_Right);
    QTest::keyClick(item, Qt::Key_Left);
    EXPECT_EQ(item->highlightedIndex(), 2);
    QTest::keyClick(item, Qt::Key_Return);
    ASSERT_EQ(core.sentCount(), 1);
    EXPECT_EQ(core.lastSent(), 2);
    EXPECT_EQ(p.text(), "C");
    EXPECT_EQ(closed.count(), 1);
    // The window may go away after the key has been handled, so the test waits for it and no
    // longer uses item.
    EXPECT_TRUE(waitUntil([&] { return p.PopupItem() == nullptr; }));
}

TEST_F(PopupTest, PopupWindowArrowsWrapAndDownWalksColumns)
{
    CPopup p;
    p.setLabels("A;B;C;D;E");
    p.setColumnsCount(3); // rows A B C / D E
    // Without grouping the labels form one group, so the column count alone decides the rows.
    p.setGrouping(false);
    p.dynamicPopup();
    CPopupItem* item = p.PopupItem();
    ASSERT_NE(item, nullptr);
    // The popup isn't bound, so no cell is selected and the first Right lands on cell 0. Left from
    // there wraps to cell 4.
    EXPECT_EQ(item->selectedIndex(), -1);
    QTest::keyClick(item, Qt::Key_Right);
    EXPECT_EQ(item->highlightedIndex(), 0);
    QTest::keyClick(item, Qt::Key_Left);
    EXPECT_EQ(item->highlightedIndex(), 4);
    QTest::keyClick(item, Qt::Key_Left);
    QTest::keyClick(item, Qt::Key_Left);
    QTest::keyClick(item, Qt::Key_Left);
    QTest::keyClick(item, Qt::Key_Left);
    QTest::keyClick(item, Qt::Key_Left);
    // Five steps to the left over five cells, 4, 3, 2, 1, 0 and 4 again, end where they began.
    EXPECT_EQ(item->highlightedIndex(), 4);
    // Down from E (row 1, column 1): row 0 of column 2 is C.
    QTest::keyClick(item, Qt::Key_Down);
    EXPECT_EQ(item->highlightedIndex(), 2);
    // Down from C: row 1 of column 2 is empty, so on at row 0 of column 0.
    QTest::keyClick(item, Qt::Key_Down);
    EXPECT_EQ(item->highlightedIndex(), 0);
    // Up from A: the last row of the last column is empty, then C.
    QTest::keyClick(item, Qt::Key_Up);
    EXPECT_EQ(item->highlightedIndex(), 2);
    // Closes the popup without making a choice.
    p.cancel();
}

TEST_F(PopupTest, ChoosingTheSelectedCellClosesWithoutWriting)
{
    CPopup p;
    p.setLabels("A;B");
    bind(p);
    p.dynamicPopup();
    CPopupItem* item = p.PopupItem();
    item->customClose(item->cell(0), true);
    EXPECT_TRUE(core.asked() == 0);
    EXPECT_TRUE(waitUntil([&] { return p.PopupItem() == nullptr; }));
}

// The cell is found by its label, so with value 2, the second A, opening the window picks cell 0,
// the first A. The parameter then follows and 0 is written: merely opening the popup can change
// the value when labels repeat.
TEST_F(PopupTest, OpeningChoosesTheSelectedCellAndAnEarlierEqualLabelTakesTheChoice)
{
    CPopup p;
    p.setLabels("A;B;A");
    bind(p);
    core.change("00Blk/kChoice", 2);
    ASSERT_EQ(p.currentSelection(), 2);
    const int before = core.sentCount();
    p.dynamicPopup();
    CPopupItem* item = p.PopupItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->selectedIndex(), 0);
    ASSERT_EQ(core.sentCount(), before + 1);
    EXPECT_EQ(core.lastSent(), 0);
    p.cancel();
}

TEST_F(PopupTest, ChoosingByKeyStillRunsTheWindowsOwnKeyHandling)
{
    CPopup p;
    p.setLabels("A;B;C");
    bind(p);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        p.dynamicPopup();
        CPopupItem* item = p.PopupItem();
        ASSERT_NE(item, nullptr);
        // The event is built by hand instead of with keyClick so that its accepted flag can be
        // read after delivery.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &press);
        // The base handling leaves a key it has no use for unaccepted.
        EXPECT_FALSE(press.isAccepted()) << key;
        // The old window must be gone before the next pass, or PopupItem could still return it.
        EXPECT_TRUE(waitUntil([&] { return p.PopupItem() == nullptr; })) << key;
    }
}

// The drawn background keeps the brightness of the palette colour 40, 80, 200, whose HSV value is
// 200. Green as focus colour therefore gives 0, 200, 0. Grey has no hue to lend, so the result is
// 200 in each channel.
TEST_F(PopupTest, FocusColourLendsItsHueAndAGreyOneLeavesTheColoursGrey)
{
    struct Case {
        const char* what;
        QColor focus;
        QColor background;
    } cases[] = {
        {"green", QColor(0, 255, 0), QColor(0, 200, 0)},
        {"grey", QColor(128, 128, 128), QColor(200, 200, 200)},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* popup = new CPopup(&window);
        popup->setGeometry(0, 0, 60, 16);
        QPalette pal = popup->palette();
        pal.setColor(QPalette::Window, QColor(40, 80, 200));
        pal.setColor(QPalette::Button, QColor(40, 80, 200));
        popup->setPalette(pal);
        popup->setFocusColor(c.focus);
        window.show();
        window.activateWindow();
        popup->setFocus();
        // Drawing depends on the focus, which arrives only after the window system has activated
        // the window.
        ASSERT_TRUE(waitUntil([&] { return popup->hasFocus(); }, 1000)) << c.what;
        QPixmap picture(popup->size());
        {
            // The inner block ends the painter before the pixmap is read.
            QPainter painter(&picture);
            popup->drawAll(&painter);
        }
        EXPECT_EQ(picture.toImage().pixelColor(3, 3), c.background) << c.what;
    }
}

TEST_F(PopupTest, PopupNearTheScreenEdgeIsShiftedOnScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget top;
    // The window sits in the bottom right corner of the usable screen area, so a list of eight
    // labels opened from it would run over the edge unless it is moved.
    top.setGeometry(avail.right() - 30, avail.bottom() - 20, 30, 20);
    auto* p = new CPopup(&top);
    p->setGeometry(0, 0, 30, 16);
    p->setLabels("A;B;C;D;E;F;G;H");
    top.show();
    p->dynamicPopup();
    CPopupItem* item = p->PopupItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(avail.contains(item->frameGeometry())) << avail.width() << "x" << avail.height() << " " << item->geometry().x() << "," << item->geometry().y() << " " << item->width() << "x" << item->height() << " top " << top.geometry().y();
}

TEST_F(PopupTest, ClickOnACellChoosesItAndRemovedEntriesAreGone)
{
    CPopup p;
    p.setLabels("A;B;C;D");
    bind(p);
    p.dynamicPopup();
    CPopupItem* item = p.PopupItem();
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item->cell(3), Qt::LeftButton);
    EXPECT_EQ(core.value("00Blk/kChoice"), 3);
    EXPECT_EQ(p.text(), "D");
    EXPECT_TRUE(waitUntil([&] { return p.PopupItem() == nullptr; }));

    // Removing B and C keeps the values of A and D.
    p.removeMenuRange(1, 2);
    EXPECT_EQ(p.labelList(), (QStringList{"A", "D"}));
    ASSERT_NE(p.valueMapping(), nullptr);
    EXPECT_EQ(*p.valueMapping(), (QList<int>{0, 3}));
    EXPECT_EQ(p.currentSelection(), 1);
    p.setSelection(0);
    EXPECT_EQ(core.value("00Blk/kChoice"), 0);
}

// The value is set outside the GUI thread and may reach the popup only when the GUI thread handles
// its events, which is why the check waits instead of reading the selection right after join.
TEST_F(PopupTest, ValueReportedOnAnotherThreadReachesThePopupOnTheGuiThread)
{
    CPopup p;
    p.setLabels("A;B;C");
    bind(p);
    std::thread other([&] { core.change("00Blk/kChoice", 2); });
    other.join();
    EXPECT_TRUE(waitUntil([&] { return p.currentSelection() == 2; }));
    EXPECT_EQ(p.text(), "C");
    EXPECT_EQ(core.asked(), 0);
}

// Refuses by returning 1, and counts how often it was consulted.
class RefuseAll : public NS_Utilities::IConfirmUserAction {
public:
    int asked = 0;
    int confirmChange(CPopup*, int, int) override
    {
        ++asked;
        return 1;
    }
};

TEST_F(PopupTest, ConfirmObjectCanRefuseTheChange)
{
    // Declared before the popup so that it outlives the popup that refers to it.
    RefuseAll refuse;
    CPopup p;
    p.setLabels("A;B");
    bind(p);
    p.setUserConfirmAction(&refuse);
    // The confirm object is asked before anything changes, so a refusal leaves both the selection
    // and the parameter as they were.
    p.setSelectionConfirm(1);
    EXPECT_EQ(refuse.asked, 1);
    EXPECT_EQ(p.currentSelection(), 0);
    EXPECT_TRUE(core.asked() == 0);
}

} // namespace
