// The graph editor base: hit test, drag in value units with clamping,
// labels, cursors, compare mode and rebinding.

#include "GraphTestSupport.h"

#include <CGraphEdit.h>

#include <QPointer>

#include <gtest/gtest.h>

using namespace graphtest;

namespace {

// The base's own layout (px = xValue, py = h - yValue) with the points and
// the protected state open to the test.
class PlainGraph : public CGraphEdit {
public:
    // The fixed size sets the numbers used below: with a height of 74, yValue 50 lies on row 24
    // and yValue 30 on row 44.
    PlainGraph() { resize(142, 74); }
    void add(const GraphPoint& p) { addPoint(p); }
    GraphPoint& at(int i) { return points[i]; }
    // Turns the values into px and py without painting. Tests that press or hit-test at pixel
    // positions call it after the points are added and, when bound, after the values are loaded.
    void place() { UpdatePoints(points); }
    QString labelOf(int i) const { return labelFor(points.at(i)); }
    void setLabel(const QString& t) { setLabelText(t); }
    // findChildren also searches nested children, so the count covers each notifier the graph
    // owns, whichever point it serves.
    int notifierChildren() const { return static_cast<int>(findChildren<CSimpleNotifier*>().size()); }
};

// Builds a point without parameter addresses, so a drag can change nothing but the values held in
// the point itself.
GraphPoint freePoint(int x, int y, int xMin, int xMax, int yMin, int yMax, int xScale = 1)
{
    GraphPoint p;
    p.xValue = x;
    p.yValue = y;
    p.xMin = xMin;
    p.xMax = xMax;
    p.yMin = yMin;
    p.yMax = yMax;
    p.xScale = xScale;
    return p;
}

// dx and dy are mouse pixels, with y growing downward: dy -10 raises yValue by 10. wantX and wantY
// are the values after clamping.
struct DragCase {
    const char* what;
    int x, y, xMin, xMax, yMin, yMax, xScale;
    int dx, dy;
    int wantX, wantY;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.what;
}

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, OneStepInValueUnits)
{
    const DragCase& c = GetParam();
    PlainGraph g;
    g.add(freePoint(c.x, c.y, c.xMin, c.xMax, c.yMin, c.yMax, c.xScale));
    g.place();
    // The start is read back from the layout and may lie outside the 142 x 74 widget: in
    // upPastMax, yValue 120 gives row 74 - 120 = -46. The press must still take hold there, hence
    // the assertion before the move.
    const QPoint start(g.at(0).px, g.at(0).py);
    press(&g, start);
    ASSERT_TRUE(g.isDragging());
    moveTo(&g, start + QPoint(c.dx, c.dy));
    EXPECT_EQ(g.at(0).xValue, c.wantX);
    EXPECT_EQ(g.at(0).yValue, c.wantY);
}

// xScale multiplies the horizontal step: 100 + 10 x -1 = 90. In minAboveMaxMinWins the limits are
// crossed (min 10, max 5): 7 + 1 = 8 must end at 10 and not at 5, so the lower limit has the last
// word.
INSTANTIATE_TEST_SUITE_P(Base, Drag,
                         ::testing::Values(DragCase{"up10", 100, 50, 0, 255, 0, 127, 1, 0, -10, 100, 60},
                                           DragCase{"right10", 100, 50, 0, 255, 0, 127, 1, 10, 0, 110, 50},
                                           DragCase{"right10ScaleMinus1", 100, 50, 0, 255, 0, 127, -1, 10, 0, 90, 50},
                                           DragCase{"rightPastMax", 250, 50, 0, 255, 0, 127, 1, 10, 0, 255, 50},
                                           DragCase{"leftPastMin", 5, 50, 0, 255, 0, 127, 1, -10, 0, 0, 50},
                                           DragCase{"upPastMax", 100, 120, 0, 255, 0, 127, 1, 0, -10, 100, 127},
                                           DragCase{"downPastMin", 100, 3, 0, 255, 0, 127, 1, 0, 10, 100, 0},
                                           DragCase{"minAboveMaxMinWins", 7, 50, 10, 5, 0, 127, 1, 1, 0, 10, 50},
                                           DragCase{"diagonal", 100, 50, 0, 255, 0, 127, 1, 3, -4, 103, 54}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each move counts from the previous mouse position and from the clamped value. 250 + 10 stops at
// 255, and one pixel back gives 254. Measured from the press instead, 250 + 9 = 259 would still be
// clamped to 255 and the point would seem stuck.
TEST(GraphBase, BeyondALimitAndBackTheFirstStepBackCounts)
{
    PlainGraph g;
    g.add(freePoint(250, 50, 0, 255, 0, 127));
    g.place();
    press(&g, QPoint(250, 24));
    moveTo(&g, QPoint(260, 24));
    EXPECT_EQ(g.at(0).xValue, 255);
    moveTo(&g, QPoint(259, 24));
    EXPECT_EQ(g.at(0).xValue, 254);
}

// Points 0, 1 and 2 share the position (50, 44), and the hit test must return index 1, neither the
// first nor the last. Point 3 stands alone, so it is found by its own index.
TEST(GraphBase, OverlappingPointsTheSecondInListOrderWins)
{
    PlainGraph g;
    for (int i = 0; i < 3; ++i)
        g.add(freePoint(50, 30, 0, 255, 0, 127));
    g.add(freePoint(90, 30, 0, 255, 0, 127));
    g.place();
    EXPECT_EQ(g.pointAt(50, 44), 1);
    EXPECT_EQ(g.pointAt(52, 46), 1);
    // The reach ends between two and three pixels to the right: x 52 still hits a point at 50, x
    // 53 does not.
    EXPECT_EQ(g.pointAt(53, 44), -1);
    EXPECT_EQ(g.pointAt(90, 44), 3);
    press(&g, QPoint(51, 43));
    EXPECT_EQ(g.selected(), 1);
}

// The text size depends on the font, so a case fixes just the two edges that face the point, each
// five pixels away from it: for x 100 the right edge is 95, for x 30 the left edge is 35.
struct LabelCase {
    int px, py;
    // -1: not fixed by the case.
    int left, right, top, bottom;
};

TEST(GraphBase, LabelSitsBesideThePointTowardTheMiddle)
{
    const QFontMetrics metrics(QApplication::font());
    const LabelCase cases[] = {
        {100, 60, -1, 95, -1, 55}, // right half, lower half: left of and above the point
        {30, 20, 35, -1, 25, -1},  // left, upper: right of and below
        {71, 37, 76, -1, 42, -1},  // exactly at w/2, h/2 counts as the left and upper half
        {72, 38, -1, 67, -1, 33},
    };
    for (const LabelCase& c : cases) {
        // Packs both coordinates into one number for the failure message: (100, 60) is shown as
        // 100060.
        SCOPED_TRACE(c.px * 1000 + c.py);
        const QRect r = CGraphEdit::labelRect(metrics, "64", c.px, c.py, 142, 74);
        if (c.left >= 0) {
            EXPECT_EQ(r.left(), c.left);
        }
        if (c.right >= 0) {
            EXPECT_EQ(r.right(), c.right);
        }
        if (c.top >= 0) {
            EXPECT_EQ(r.top(), c.top);
        }
        if (c.bottom >= 0) {
            EXPECT_EQ(r.bottom(), c.bottom);
        }
        EXPECT_EQ(r.width(), metrics.boundingRect("64").width() + 1);
        EXPECT_EQ(r.height(), metrics.boundingRect("64").height() + 1);
    }
}

// An empty range has min equal to max. The starting values lie outside the empty ranges on
// purpose: the drag still clamps that axis, so x 20 in the range 0 to 0 becomes 0 while y follows
// the mouse.
TEST(GraphBase, EmptyRangesMakeAPointVerticalOnlyHorizontalOnlyOrFixed)
{
    PlainGraph g;
    g.add(freePoint(20, 50, 0, 0, 0, 127));  // x range empty
    g.add(freePoint(60, 50, 0, 255, 0, 0));  // y range empty
    g.add(freePoint(100, 50, 0, 0, 0, 0));   // both empty
    g.place();
    EXPECT_EQ(g.dragKind(g.at(0), 0, 0), 3);
    EXPECT_EQ(g.dragKind(g.at(1), 0, 0), 2);
    // With both ranges empty the kind is 3, the same as for a vertical point, so the kind alone
    // does not tell that a point is fixed. It is the clamping that holds both values at 0.
    EXPECT_EQ(g.dragKind(g.at(2), 0, 0), 3);

    press(&g, QPoint(20, 24));
    EXPECT_EQ(g.cursor().shape(), Qt::SizeVerCursor);
    moveTo(&g, QPoint(30, 14));
    EXPECT_EQ(g.at(0).xValue, 0);
    EXPECT_EQ(g.at(0).yValue, 60);
    release(&g, QPoint(30, 14));

    press(&g, QPoint(60, 24));
    EXPECT_EQ(g.cursor().shape(), Qt::SizeHorCursor);
    moveTo(&g, QPoint(70, 14));
    EXPECT_EQ(g.at(1).xValue, 70);
    EXPECT_EQ(g.at(1).yValue, 0);
    release(&g, QPoint(70, 14));

    press(&g, QPoint(100, 24));
    moveTo(&g, QPoint(110, 14));
    EXPECT_EQ(g.at(2).xValue, 0);
    EXPECT_EQ(g.at(2).yValue, 0);
}

TEST(GraphBase, CursorsFollowHoverAndDrag)
{
    PlainGraph g;
    g.add(freePoint(50, 30, 0, 255, 0, 127));
    g.place();
    // The last argument false makes this a move without a drag, which is what sets the hovered
    // point.
    moveTo(&g, QPoint(50, 44), false);
    EXPECT_EQ(g.hovered(), 0);
    EXPECT_EQ(g.cursor().shape(), Qt::PointingHandCursor);
    press(&g, QPoint(50, 44));
    EXPECT_EQ(g.cursor().shape(), Qt::SizeAllCursor);
    moveTo(&g, QPoint(55, 44));
    EXPECT_EQ(g.hovered(), -1);
    // No point lies at (120, 10), so the end of the drag must clear the selection and bring back
    // the arrow instead of the hand.
    release(&g, QPoint(120, 10));
    EXPECT_FALSE(g.isDragging());
    EXPECT_EQ(g.selected(), -1);
    EXPECT_EQ(g.cursor().shape(), Qt::ArrowCursor);
}

// No move event comes between press and release, so the hovered index has to come from a hit test
// at the release position itself.
TEST(GraphBase, ReleasingOverAnotherPointMakesItTheHoveredOne)
{
    PlainGraph g;
    g.add(freePoint(50, 30, 0, 255, 0, 127));
    g.add(freePoint(100, 30, 0, 255, 0, 0));
    g.place();
    press(&g, QPoint(50, 44));
    release(&g, QPoint(100, 44));
    EXPECT_EQ(g.hovered(), 1);
}

// Bound to a memory API with a voice document.
class BoundBase : public ::testing::Test {
protected:
    // The order matters: the parameters must exist before the binding reads them, the point must
    // be in the list because a graph without points binds nothing, and the layout comes last
    // because it uses the loaded values. The point ends at (100, 24).
    void SetUp() override
    {
        api.add("X", 0, 255, 100);
        api.add("Y", 0, 127, 50);
        GraphPoint p("X", "Y", 0, 0);
        g.add(p);
        api.bind(&g);
        g.place();
    }
    // Declared before the graph and therefore destroyed after it, so the graph is taken down while
    // its memory API still exists.
    GraphAPI api;
    PlainGraph g;
};

TEST_F(BoundBase, BindingLoadsRangesAndValues)
{
    const GraphPoint& p = g.at(0);
    EXPECT_EQ(g.connectionNumber(), 0);
    EXPECT_EQ(p.xValue, 100);
    EXPECT_EQ(p.xMax, 255);
    EXPECT_EQ(p.yValue, 50);
    EXPECT_EQ(p.yMax, 127);
    ASSERT_NE(p.xNotifier, nullptr);
    EXPECT_FALSE(p.xNotifier->alwaysUpdate());
    EXPECT_TRUE(p.yNotifier->alwaysUpdate());
}

// The steps add up from the last mouse position: Y goes 50, then 54 (four rows up), then 64 (ten
// more). Two moves times two axes make the four writes counted at the port, so the release must
// add none.
TEST_F(BoundBase, DragWritesBothAxesOnEveryStep)
{
    press(&g, QPoint(100, 24));
    moveTo(&g, QPoint(105, 20));
    EXPECT_EQ(api.value("X"), 105);
    EXPECT_EQ(api.value("Y"), 54);
    moveTo(&g, QPoint(107, 10));
    EXPECT_EQ(api.value("X"), 107);
    EXPECT_EQ(api.value("Y"), 64);
    release(&g, QPoint(107, 10));
    EXPECT_EQ(api.api->port().count(), 4);
}

TEST_F(BoundBase, AChangeElsewhereReloadsThePoint)
{
    api.set("X", 12);
    EXPECT_EQ(g.at(0).xValue, 12);
}

TEST_F(BoundBase, CompareModeGreysTheCurveAndBlocksPresses)
{
    EXPECT_TRUE(g.isEditable());
    // A plain field write that notifies nobody: the graph has to ask the document each time it is
    // pressed or painted.
    api.document.compare = true;
    EXPECT_FALSE(g.isEditable());
    press(&g, QPoint(100, 24));
    EXPECT_FALSE(g.isDragging());
    moveTo(&g, QPoint(110, 14));
    EXPECT_EQ(api.value("X"), 100);
    const QImage grey = g.grab().toImage();
    // (100, 24) is the centre of the point's square, so one pixel shows the colour in use.
    EXPECT_EQ(QColor(grey.pixel(100, 24)), QColor(128, 128, 128));
    api.document.compare = false;
    const QImage cyan = g.grab().toImage();
    EXPECT_EQ(QColor(cyan.pixel(100, 24)), QColor(0, 255, 255));
    // The frame is grey either way.
    EXPECT_EQ(QColor(cyan.pixel(4, 30)), QColor(128, 128, 128));
}

TEST_F(BoundBase, ADisabledGraphShowsOnlyItsFrame)
{
    g.setEnabled(false);
    EXPECT_FALSE(g.isEditable());
    const QImage img = g.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(100, 24)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(4, 30)), QColor(128, 128, 128));
}

TEST_F(BoundBase, HoverLabelIsBothValueTextsWithACommaAndNoBlank)
{
    // Set after the binding, which works because the label texts are fetched when the label is
    // asked for. A text given through setLabel then takes the place of both values.
    api.api->setTextFunction([](int, int, int v, QPixmap*) { return QString("v%1").arg(v); });
    EXPECT_EQ(g.labelOf(0), "v100,v50");
    g.setLabel("Other");
    EXPECT_EQ(g.labelOf(0), "Other");
}

TEST_F(BoundBase, RebindingToTheSameNumberKeepsTheNotifiersAnotherReplacesThem)
{
    // A QPointer turns null when its object is deleted. It proves that the old notifier is really
    // gone, which comparing addresses could not, since a new object may reuse the same memory.
    QPointer<CSimpleNotifier> before = g.at(0).xNotifier;
    g.applyConnection(0);
    EXPECT_EQ(g.at(0).xNotifier, before.data());
    g.applyConnection(1);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(g.connectionNumber(), 1);
    // The old notifiers are gone from the memory API and from the graph.
    EXPECT_EQ(g.notifierChildren(), 2);
    ASSERT_NE(api.api->MAPI_findObserver(api.keyOf("X")), nullptr);
    // A count of 2 would mean that the old notifier was still registered beside the new one.
    EXPECT_EQ(api.api->MAPI_findObserver(api.keyOf("X"))->count(), 1);
}

// The number is taken over although there is nothing to bind, and no notifier is created.
TEST(GraphBase, WithoutPointsANewConnectionNumberBindsNothing)
{
    GraphAPI api;
    PlainGraph g;
    api.bind(&g);
    EXPECT_EQ(g.connectionNumber(), 0);
    EXPECT_EQ(g.notifierChildren(), 0);
}

} // namespace
