// The common LFO graph (145 x 80) and the user LFO step graph (241 x 256).

#include "GraphTestSupport.h"

#include <CCommonLFO.h>
#include <CUserLFO.h>
#include <MidiSuppressGuard.h>

#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace graphtest;

namespace {

// In the order of the graph's points: the address at index 0 belongs to point 0, which the drag
// test relies on.
const char* const kTimes[] = {"FEkNormalCommonLFO/kNrmComLFODelayTime", "FEkNormalCommonLFO/kNrmComLFOFadeInTime",
                              "FEkNormalCommonLFO/kNrmComLFOHoldTime", "FEkNormalCommonLFO/kNrmComLFOFadeOutTime"};

// Binds a graph with all four times at the same value. The API is declared before the graph and so
// outlives it.
struct CommonLFO {
    explicit CommonLFO(int time)
    {
        for (const char* t : kTimes)
            api.add(t, 0, 127, time);
        g.setGeometry(104, 300, 145, 80);
        api.bind(&g);
    }
    GraphAPI api;
    CCommonLFO g;
};

// A time of 127 fills its whole segment of 34 pixels, and each segment starts where the one before
// ends: 4 + 34 = 38, then 72, 106 and 140.
TEST(CommonLFO, SegmentsOfThirtyFourPixelsAroundRowForty)
{
    CommonLFO all(127);
    const PointList p = layoutOf(all.g);
    ASSERT_EQ(p.size(), 4);
    const int wantX[] = {38, 72, 106, 140};
    const int wantY[] = {40, 20, 20, 40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].px, wantX[i]);
        EXPECT_EQ(p[i].py, wantY[i]);
    }
    // The mirrored outline reaches row 60.
    const Drawn d = curveOf(all.g);
    // The order of the lines counts in the comparison: the flat delay first, then the upper
    // outline, then the lower one, whose rows are 80 minus the upper rows, so 20 becomes 60.
    const QList<QLine> want = {QLine(4, 40, 38, 40),  QLine(38, 40, 72, 20),  QLine(72, 20, 106, 20),
                               QLine(106, 20, 140, 40), QLine(38, 40, 72, 60), QLine(72, 60, 106, 60),
                               QLine(106, 60, 140, 40)};
    EXPECT_EQ(d.lines, want);
    EXPECT_EQ(all.g.namedAddress(), "FEkNormalCommonLFO/kNrmComLFODelayTime");
}

// With all times at 0 the points differ by row alone: points 0 and 3 share row 40, points 1 and 2
// share row 20. In each pair the press must take the later one.
TEST(CommonLFO, AtTheMinimumAllPointsStandAtFourAndAPressTakesTheLaterOfOverlappingPoints)
{
    CommonLFO none(0);
    const PointList p = layoutOf(none.g);
    for (const GraphPoint& pt : p)
        EXPECT_EQ(pt.px, 4);
    none.g.grab();
    press(&none.g, QPoint(4, 40));
    EXPECT_EQ(none.g.selected(), 3);
    // Ends the first drag, so that the second press starts a new selection.
    release(&none.g, QPoint(4, 40));
    press(&none.g, QPoint(4, 20));
    EXPECT_EQ(none.g.selected(), 2);
}

// The drag counts in value units, not in segment pixels: ten pixels add 10 to the time, while the
// point itself moves just two. The seven pixels downward must have no effect.
TEST(CommonLFO, DraggingTenPixelsRightRaisesTheTimeByTenAndMovesTheLaterPoints)
{
    CommonLFO c(64);
    const PointList before = layoutOf(c.g);
    c.g.grab();
    press(&c.g, QPoint(before[0].px, before[0].py));
    EXPECT_EQ(c.g.cursor().shape(), Qt::SizeHorCursor);
    moveTo(&c.g, QPoint(before[0].px + 10, before[0].py + 7));
    EXPECT_EQ(c.api.value(kTimes[0]), 74);
    const PointList after = layoutOf(c.g);
    // 64 and 74 of 127 over 34 pixels: 17 and 19.
    const int shift = after[0].px - before[0].px;
    // 64 x 34 / 127 = 17.1 and 74 x 34 / 127 = 19.8, both cut to whole pixels. The later points
    // shift by the same amount because their segments start at this point.
    EXPECT_EQ(shift, 2);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(after[i].px - before[i].px, shift);
}

// Without a binding the ranges are empty, so the drag is clamped and the values stay 0.
TEST(CommonLFO, UnboundAllPointsAtFourAndNoneMoves)
{
    CCommonLFO g;
    g.resize(145, 80);
    for (const GraphPoint& pt : layoutOf(g))
        EXPECT_EQ(pt.px, 4);
    g.grab();
    press(&g, QPoint(4, 40));
    moveTo(&g, QPoint(20, 40));
    for (const GraphPoint& pt : g.pointList())
        EXPECT_EQ(pt.xValue, 0);
}

// --- user LFO ---

const char* const kSlope = "FEkNormalCommonLFO/kNrmComUserWaveSlope";
const char* const kSteps = "FEkNormalCommonLFO/kNrmComUserWaveTotalStep";

// n counts from 1, while pointList() and setStepValue() count from 0: point 3 belongs to step 4.
QString stepAddress(int n)
{
    return QString("FEkNormalCommonLFO/kNrmComUserWaveStepValue%1").arg(n);
}

class UserLFOTest : public ::testing::Test {
protected:
    void SetUp() override { g.setGeometry(119, 32, 241, 256); }
    // stepIndex is the stored index, not the number of steps: 2 means four steps and 6 means
    // sixteen. All sixteen level parameters are added in any case, so a test can raise the count
    // later. The parameters must exist before the binding, and connectNotifiers() follows it.
    void build(int stepIndex, int level = 64, int slope = 0)
    {
        api.add(kSlope, 0, 3, slope);
        api.add(kSteps, 0, 6, stepIndex);
        for (int n = 1; n <= 16; ++n)
            api.add(stepAddress(n), 0, 127, level);
        api.bind(&g);
        g.connectNotifiers();
        QCoreApplication::processEvents();
    }
    // Reads the levels of the first n steps from the memory API and not from the graph's points,
    // so it shows what was really written.
    std::vector<int> stored(int n)
    {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(api.value(stepAddress(i)));
        return v;
    }
    int notifierChildren() const { return static_cast<int>(g.findChildren<CSimpleNotifier*>().size()); }

    GraphAPI api;
    CUserLFO g;
};

// Indexes above 6 lie outside the parameter's range and are held at sixteen steps.
TEST_F(UserLFOTest, StepCountIndexToSteps)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 6}, {4, 8}, {5, 12}, {6, 16}, {7, 16}, {100, 16}};
    for (const auto& [index, steps] : cases)
        EXPECT_EQ(CUserLFO::stepCount(index), steps) << index;
}

TEST_F(UserLFOTest, BindingShowsTheCurrentStepsLevelsAndSlope)
{
    build(6, 64, 2);
    EXPECT_EQ(g.pointList().size(), 16);
    EXPECT_EQ(g.slopeType(), 2);
    EXPECT_EQ(g.pointList().at(15).yAddress, stepAddress(16));
    EXPECT_EQ(g.pointList().at(3).yValue, 64);
    EXPECT_EQ(g.pointList().at(3).yMax, 127);
}

// The 232 pixels from column 4 to 236 are divided by the number of steps, here 14.5 each, and cut
// to whole pixels: step 2 stands at 18, step 3 at 33 and the last at 4 + 217 = 221.
TEST_F(UserLFOTest, SixteenStepsLayOutAcrossTheFrame)
{
    build(6);
    const PointList p = layoutOf(g);
    const std::vector<int> want = {4, 18, 33, 47, 62, 76, 91, 105, 120, 134, 149, 163, 178, 192, 207, 221};
    std::vector<int> got;
    for (const GraphPoint& pt : p)
        got.push_back(pt.px);
    EXPECT_EQ(got, want);
}

// Rows are counted up from 251 with the fraction cut off: 64 x 247 / 127 = 124.5 gives 124 and so
// row 127, and level 127 gives 247 and row 4.
TEST_F(UserLFOTest, LevelsZeroSixtyFourAndOneTwentySevenLieOnRows251_127_4)
{
    build(6);
    const std::pair<int, int> cases[] = {{0, 251}, {64, 127}, {127, 4}};
    for (const auto& [level, row] : cases) {
        api.set(stepAddress(1), level);
        EXPECT_EQ(layoutOf(g).at(0).py, row) << level;
    }
}

// Ramps spread 0 to 127 over the steps and cut fractions: with sixteen steps the second gets 127 /
// 15 = 8, with three steps the middle gets 63. The falling ramp is 127 minus the rising one, hence
// 64 in its middle.
TEST_F(UserLFOTest, TemplatesWriteTheirLevelsAndSlope)
{
    struct Case {
        int stepIndex;
        int templateNumber;
        std::vector<int> levels;
        int slope;
    };
    const Case cases[] = {
        {6, 4, {0, 8, 16, 25, 33, 42, 50, 59, 67, 76, 84, 93, 101, 110, 118, 127}, 3},
        {1, 4, {0, 63, 127}, 3},
        {1, 5, {127, 64, 0}, 3},
        {2, 6, {127, 0, 127, 0}, 0},
        {2, 7, {0, 127, 0, 127}, 0},
        {2, 2, {64, 64, 64, 64}, 0},
        {0, 1, {0, 0}, 0},
        {0, 3, {127, 127}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "template " << c.templateNumber << " steps " << c.levels.size());
        GraphAPI local;
        // The starting slope 1 and level 30 occur in none of the expected results, so a write that
        // is left out shows up as a difference.
        local.add(kSlope, 0, 3, 1);
        local.add(kSteps, 0, 6, c.stepIndex);
        for (int n = 1; n <= 16; ++n)
            local.add(stepAddress(n), 0, 127, 30);
        CUserLFO lfo;
        lfo.resize(241, 256);
        local.bind(&lfo);
        lfo.connectNotifiers();
        lfo.setFromTemplate(c.templateNumber);
        std::vector<int> got;
        for (size_t i = 1; i <= c.levels.size(); ++i)
            got.push_back(local.value(stepAddress(static_cast<int>(i))));
        EXPECT_EQ(got, c.levels);
        EXPECT_EQ(local.value(kSlope), c.slope);
        EXPECT_EQ(lfo.slopeType(), c.slope);
        EXPECT_TRUE(lfo.isEnabled());
    }
}

// Templates 0 to 7 are known, so 8 and -1 lie just outside on either side. The unbound graph gets
// a valid number and must still do nothing, as it has no points.
TEST_F(UserLFOTest, UnknownTemplateOrNoBindingWritesNothing)
{
    CUserLFO lonely;
    lonely.setFromTemplate(4);
    EXPECT_TRUE(lonely.pointList().isEmpty());
    build(2, 30, 1);
    const int before = api.api->port().count();
    g.setFromTemplate(8);
    g.setFromTemplate(-1);
    EXPECT_EQ(api.api->port().count(), before);
    EXPECT_TRUE(g.isEnabled());
}

TEST_F(UserLFOTest, RandomWritesSlopeStepCountAndALevelForEveryStepOfTheNewCount)
{
    build(0, 64, 0);
    // Each draw is reduced to the range it is used for: 5 mod 4 = 1 is the slope, 13 mod 7 = 6 the
    // step index, 200 mod 128 = 72 the first level. The next fifteen draws are the other levels,
    // and the last two stay unused.
    std::vector<int> draws = {5, 13, 200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    size_t next = 0;
    int seeds = 0;
    // The first function seeds and must run once per template; the second delivers the draws. at()
    // throws if more numbers are taken than the list holds.
    g.setRandomSource([&] { ++seeds; }, [&] { return draws.at(next++); });
    g.setFromTemplate(0);
    EXPECT_EQ(seeds, 1);
    EXPECT_EQ(api.value(kSlope), 1);
    EXPECT_EQ(api.value(kSteps), 6);
    EXPECT_EQ(g.pointList().size(), 16);
    EXPECT_EQ(stored(16), (std::vector<int>{72, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

// A memory API that takes in the step count only later (as a memory task
// would), so the count's report comes after the template has been written.
class LateStepCountAPI : public MapMemAPI {
public:
    // Answers S_OK for the held-back write as if it had been done, so the caller cannot tell that
    // the stored step count is still the old one.
    HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int notify) override
    {
        if (param == lateParam && !flushing) {
            pending.append(value);
            return S_OK;
        }
        return MapMemAPI::MAPI_setValue(block, param, channel, value, flags, notify);
    }
    // Delivers the held-back values in the order they came. While flushing is set, a write to the
    // same parameter caused by a notification goes straight through; otherwise it would be
    // appended to the list the loop is walking over.
    void flush()
    {
        flushing = true;
        for (int v : std::as_const(pending))
            MapMemAPI::MAPI_setValue(0x41, lateParam, 0, v, 0, 1);
        pending.clear();
        flushing = false;
    }
    // No parameter has the number -1, so nothing is held back until a test sets this.
    int lateParam = -1;
    bool flushing = false;
    QList<int> pending;
};

TEST(UserLFO, RandomLevelsCoverStepsAddedByItsOwnStepCountEvenWhenTheCountArrivesLate)
{
    // Reference counted: the Release() at the end gives up this reference, and the inner block
    // makes sure the graph is gone by then.
    auto* api = new LateStepCountAPI;
    FakeVoiceDocument doc;
    api->setDocument(&doc);
    api->addParameter(kSlope, 0x41, 0, 1, 0, 3, 0);
    api->addParameter(kSteps, 0x41, 0, 2, 0, 6, 0);
    for (int n = 1; n <= 16; ++n)
        api->addParameter(stepAddress(n), 0x41, 0, 2 + n, 0, 127, 64);
    api->lateParam = 2;
    {
        CUserLFO g;
        g.resize(241, 256);
        api->MAPI_connectEditor(&g, 0);
        g.connectNotifiers();
        QCoreApplication::processEvents();
        ASSERT_EQ(g.pointList().size(), 2);
        // Slope 0 and step index 6, followed by the levels 100 to 115 for steps 1 to 16, so step n
        // must end at 99 + n.
        std::vector<int> draws = {0, 6};
        for (int i = 0; i < 16; ++i)
            draws.push_back(100 + i);
        size_t next = 0;
        g.setRandomSource({}, [&] { return draws.at(next++); });
        // At this moment the graph still has two points. The levels of steps 3 to 16 must
        // therefore be written from the drawn count and not from the current point list.
        g.setFromTemplate(0);
        // Now the count is reported and the graph grows to sixteen points, which must not disturb
        // the levels already written.
        api->flush();
        EXPECT_EQ(g.pointList().size(), 16);
        for (int n = 1; n <= 16; ++n)
            EXPECT_EQ(api->stored(0x41, 0, 2 + n), 99 + n) << "step " << n;
    }
    api->Release();
}

TEST_F(UserLFOTest, RebindingReplacesTheSlopeAndStepCountNotifiers)
{
    build(1);
    const int once = notifierChildren();
    // One notifier each for slope and step count, plus one for each of the three steps that index
    // 1 stands for.
    EXPECT_EQ(once, 2 + 3);
    g.connectNotifiers();
    g.connectNotifiers();
    EXPECT_EQ(notifierChildren(), once);
    ASSERT_NE(api.api->MAPI_findObserver(api.keyOf(kSlope)), nullptr);
    EXPECT_EQ(api.api->MAPI_findObserver(api.keyOf(kSlope))->count(), 1);
    EXPECT_EQ(api.api->MAPI_findObserver(api.keyOf(kSteps))->count(), 1);
}

TEST_F(UserLFOTest, StepsChangeRebuildsThePointsAndSlopeChangeRepaints)
{
    build(2);
    EXPECT_EQ(g.pointList().size(), 4);
    api.set(kSteps, 5);
    EXPECT_EQ(g.pointList().size(), 12);
    api.set(kSlope, 3);
    EXPECT_EQ(g.slopeType(), 3);
}

// The suppression must be opened once and closed once, and the dirty flag put back a single time
// to the value it had before, here true.
TEST_F(UserLFOTest, RefreshWritesEveryStepTwiceUnderSuppressionAndKeepsTheDirtyFlag)
{
    build(1, 50);
    api.set(stepAddress(2), 90);
    api.document.dirty = true;
    // The records are cleared after the setup, because building the graph and setting a level may
    // leave entries of their own.
    api.document.suppressCalls.clear();
    api.document.dirtyWrites.clear();
    api.api->port().clear();
    g.refreshStepValues();
    EXPECT_EQ(stored(3), (std::vector<int>{50, 90, 50}));
    EXPECT_EQ(api.document.suppressCalls, (QList<bool>{true, false}));
    EXPECT_EQ(api.document.suppressDepth, 0);
    EXPECT_EQ(api.document.dirtyWrites, (QList<bool>{true}));
    // 0, then the value, for each of the three steps.
    EXPECT_EQ(api.api->port().count(), 6);
}

// With two steps the valid indexes are 0 and 1, so 2 is the first one past the end.
TEST_F(UserLFOTest, SetStepValueOutsideTheStepsDoesNothing)
{
    build(0);
    api.api->port().clear();
    g.setStepValue(2, 10);
    g.setStepValue(-1, 10);
    EXPECT_EQ(api.api->port().count(), 0);
    g.setStepValue(1, 10);
    EXPECT_EQ(api.value(stepAddress(2)), 10);
    EXPECT_EQ(g.pointList().at(1).yValue, 10);
}

// One pixel is one level, although a level takes almost two rows on screen: six pixels up turn 64
// into 70. The nine pixels to the right are ignored because a step moves vertically only.
TEST_F(UserLFOTest, DraggingAStepMovesOnlyItsLevel)
{
    build(2, 64);
    const PointList p = layoutOf(g);
    g.grab();
    press(&g, QPoint(p[1].px, p[1].py));
    EXPECT_EQ(g.cursor().shape(), Qt::SizeVerCursor);
    moveTo(&g, QPoint(p[1].px + 9, p[1].py - 6));
    EXPECT_EQ(api.value(stepAddress(2)), 70);
    EXPECT_EQ(api.value(stepAddress(1)), 64);
}

// The two steps start at columns 4 and 120, and the wave ends at 236. Slope 0 holds each level
// until the next step; slopes 2 and 3 run in straight lines and return to the first level at the
// end. An unknown slope draws nothing.
TEST_F(UserLFOTest, WaveBySlopeType)
{
    struct Case {
        int slope;
        QList<QLine> lines;
    };
    // Two steps, levels 100 then 20: rows 4 + (127 - 100) x 247 / 127 and so on.
    const Case cases[] = {
        {0, {QLine(4, 57, 4, 57), QLine(4, 57, 4, 57), QLine(4, 57, 120, 57), QLine(120, 57, 120, 213),
             QLine(120, 213, 236, 213)}},
        {1, {QLine(4, 57, 4, 57), QLine(4, 57, 120, 57), QLine(120, 57, 120, 213), QLine(120, 213, 236, 213)}},
        {2, {QLine(4, 57, 4, 57), QLine(4, 57, 120, 213), QLine(120, 213, 236, 57)}},
        {3, {QLine(4, 57, 4, 57), QLine(4, 57, 120, 213), QLine(120, 213, 236, 57)}},
        {4, {}},
    };
    build(0, 64);
    api.set(stepAddress(1), 100);
    api.set(stepAddress(2), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        // Calls the slot by name and so bypasses the parameter, whose range of 0 to 3 does not
        // include the value 4.
        QMetaObject::invokeMethod(&g, "slopeChanged", Q_ARG(int, c.slope));
        EXPECT_EQ(curveOf(g).lines, c.lines);
    }
}

// The guard does not start the suppression; the caller does that first. The guard merely ends it
// on leaving the scope, here while the exception unwinds the stack.
TEST(MidiSuppressGuardTest, EndsTheSuppressionWhenLeftByAnExceptionWhileArmed)
{
    FakeVoiceDocument doc;
    try {
        doc.suppressMIDI(true);
        MidiSuppressGuard guard(&doc);
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(doc.suppressDepth, 0);
    {
        doc.suppressMIDI(true);
        MidiSuppressGuard guard(&doc);
        // After disarm() the caller ends the suppression itself. A guard still armed would add
        // another false to the list and end it a second time.
        guard.disarm();
        doc.suppressMIDI(false);
    }
    EXPECT_EQ(doc.suppressCalls, (QList<bool>{true, false, true, false}));
}

} // namespace
