// The filter graph with its response curves and the EQ graph, 142 x 74
// (R 137, Bt 69, M 37, Q 18).

#include "GraphTestSupport.h"

#include <CEQEdit.h>
#include <CFilterEdit.h>

#include <QPointer>

#include <gtest/gtest.h>

#include <cstring>

using namespace graphtest;

namespace {

// The drum key type uses its own three addresses; all the other types share the four normal ones.
// Tests compare these strings with the addresses stored in the points.
const char* const kCutoff = "FEkNormalElementFilter/kNrmElmFilterCutoffFreq";
const char* const kResonance = "FEkNormalElementFilter/kNrmElmFilterResonance";
const char* const kGain = "FEkNormalElementFilter/kNrmElmFilterGain";
const char* const kDistance = "FEkNormalElementFilter/kNrmElmDistance";
const char* const kDrumHPF = "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq";
const char* const kDrumCutoff = "FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq";
const char* const kDrumResonance = "FEkDrumKeyFilter/kDrmKeyFilterResonance";

// Registers both address groups, so the same fixture serves normal and drum key types. The drum
// key's cutoff and resonance take the values of cut and res, and its high-pass cutoff stays at 0.
// The type is set before the binding, so the points exist when the graph is bound.
struct Filter {
    Filter(int type, int cut, int res, int gain, int dist = 0)
    {
        api.add(kCutoff, 0, 255, cut);
        api.add(kResonance, 0, 127, res);
        api.add(kGain, 0, 255, gain);
        api.add(kDistance, 0, 255, dist);
        api.add(kDrumHPF, 0, 127, 0);
        api.add(kDrumCutoff, 0, 255, cut);
        api.add(kDrumResonance, 0, 127, res);
        g.resize(142, 74);
        g.setFilterType(static_cast<CFilterEdit::FilterType>(type));
        api.bind(&g);
    }
    PointList layout() { return layoutOf(g); }
    // Constructed before the graph and destroyed after it, since the graph is bound to it.
    GraphAPI api;
    CFilterEdit g;
};

// Gain uses only the lower half of the widget: y = 69 - gain x 32 / 255, cut to a whole number.
// Gain 128 gives 69 - 16 = 53, and full gain reaches the middle row, 37.
TEST(FilterGraph, LowPassGainPlacesTheGainPoint)
{
    const std::pair<int, int> cases[] = {{0, 69}, {128, 53}, {255, 37}};
    for (const auto& [gain, y] : cases) {
        Filter f(0, 0, 0, gain);
        const PointList p = f.layout();
        EXPECT_EQ(p[0].px, 4) << gain;
        EXPECT_EQ(p[0].py, y) << gain;
    }
}

// Resonance lifts the cutoff point above the gain level, which is already on the middle row at
// full gain. The high-pass types end one row higher than Lpf24D.
TEST(FilterGraph, FullResonanceAtFullGainLiftsTheCutoffPointToTheTop)
{
    const std::pair<int, int> cases[] = {{CFilterEdit::Lpf24D, 4}, {CFilterEdit::Hpf24D, 3}, {CFilterEdit::Hpf12A, 3}};
    for (const auto& [type, y] : cases) {
        Filter f(type, 128, 127, 255);
        EXPECT_EQ(f.layout()[1].py, y) << type;
    }
    // The gain point of a high-pass type stands at the right edge, where its flat part is, instead
    // of at x 4.
    Filter hp(CFilterEdit::Hpf24D, 0, 0, 0);
    EXPECT_EQ(hp.layout()[0].px, 137);
}

// Each type has its own first column and span: Lpf24D runs from 20 over 95 pixels, so cutoff 128
// gives 20 + 128 x 95 / 255 = 67. Lpf6 runs from 30 over 56 pixels, giving 58.
TEST(FilterGraph, LowPassCutoffRunsOverEachTypesSpan)
{
    struct Case {
        int type, cut, x;
    };
    const Case cases[] = {
        {CFilterEdit::Lpf24D, 0, 20}, {CFilterEdit::Lpf24D, 255, 115}, {CFilterEdit::Lpf24D, 128, 67},
        {CFilterEdit::Lpf24A, 0, 30}, {CFilterEdit::Lpf24A, 255, 110}, {CFilterEdit::Lpf24A, 128, 70},
        {CFilterEdit::Lpf18S, 0, 40}, {CFilterEdit::Lpf18S, 255, 97},  {CFilterEdit::Lpf18S, 128, 68},
        {CFilterEdit::Lpf6, 0, 30},   {CFilterEdit::Lpf6, 255, 86},    {CFilterEdit::Lpf6, 128, 58},
    };
    for (const Case& c : cases) {
        Filter f(c.type, c.cut, 0, 128);
        EXPECT_EQ(f.layout()[1].px, c.x) << "type " << c.type << " cutoff " << c.cut;
    }
}

// More resonance means a narrower band. The gap is 22 pixels at 127 and grows by the type's slope
// width as the resonance falls to 0: 22 + 32 = 54 for Bpf6, 22 + 24 = 46 for Bpf12D.
TEST(FilterGraph, BandWidthPointSitsTwentyTwoPixelsRightOfTheCutoffAtFullResonance)
{
    struct Case {
        int type, res, gap;
    };
    const Case cases[] = {
        {CFilterEdit::Bpf12D, 127, 22}, {CFilterEdit::Bpf6, 127, 22}, {CFilterEdit::Bpfw, 127, 22},
        {CFilterEdit::Bpf12D, 0, 46},   {CFilterEdit::Bpf6, 0, 54},   {CFilterEdit::Bef12, 127, 22},
        {CFilterEdit::Bef12, 0, 46},    {CFilterEdit::DualBPF, 127, 22}, {CFilterEdit::DualBEF, 127, 22},
    };
    for (const Case& c : cases) {
        Filter f(c.type, 100, c.res, 200);
        const PointList p = f.layout();
        // The width point follows the cutoff point: p1 of the band-pass types, p2 of the others.
        const bool bandPass = c.type == CFilterEdit::Bpf12D || c.type == CFilterEdit::Bpf6 || c.type == CFilterEdit::Bpfw
            || c.type == CFilterEdit::DualBPF;
        // Band-pass types have no separate gain point at the left, so their cutoff point is index
        // 0.
        const int cutoffPoint = bandPass ? 0 : 1;
        EXPECT_EQ(p[cutoffPoint + 1].px - p[cutoffPoint].px, c.gap) << "type " << c.type << " resonance " << c.res;
    }
}

// Presses point `index` where the graph draws it; the layout it was found in.
PointList pressPoint(Filter& f, int index)
{
    // The layout is read first because the press must hit the drawn position; callers use the
    // returned copy as the origin of their drag.
    const PointList p = f.layout();
    f.g.grab();
    press(&f.g, QPoint(p[index].px, p[index].py));
    return p;
}

// The width point sits further right the lower the resonance, so its x scale is -1 and 5 pixels
// right take the resonance from 100 to 95.
TEST(FilterGraph, DraggingTheWidthPointRightLowersTheResonance)
{
    Filter f(CFilterEdit::Bpf12D, 100, 100, 200);
    const PointList p = pressPoint(f, 1);
    ASSERT_EQ(f.g.selected(), 1);
    moveTo(&f.g, QPoint(p[1].px + 5, p[1].py));
    EXPECT_EQ(f.api.value(kResonance), 95);
}

// The filter type changes (from the element's type pop-up) while the cutoff
// point is held: the drag ends with the old points, and the point the new
// type has at that index (the band width, on the resonance) is not moved.
TEST(FilterGraph, ATypeChangeDuringADragEndsTheDrag)
{
    // Index 1 exists in both types but carries different parameters: cutoff and resonance before
    // the change, resonance alone on x after it. A drag that went on by index would write to the
    // wrong one.
    Filter f(CFilterEdit::Lpf24D, 128, 64, 255);
    const PointList p = pressPoint(f, 1);
    ASSERT_EQ(f.g.selected(), 1);
    f.g.setFilterType(CFilterEdit::Bpf12D);
    moveTo(&f.g, QPoint(p[1].px + 10, p[1].py - 10));
    EXPECT_FALSE(f.g.isDragging());
    EXPECT_EQ(f.g.selected(), -1);
    EXPECT_EQ(f.api.value(kResonance), 64);
    EXPECT_EQ(f.api.value(kCutoff), 128);
    EXPECT_EQ(f.api.value(kGain), 255);
}

// The table is not sorted by number: row 9 holds number 10 and row 10 holds number 9. Look a type
// up with findRow, which goes by number and gives null for one that is not there, such as 20.
TEST(FilterGraph, TypeTableOrderAndNames)
{
    EXPECT_STREQ(CFilterEdit::filterTypeTable[9].name, "Bpf6");
    EXPECT_EQ(CFilterEdit::filterTypeTable[9].number, 10);
    EXPECT_STREQ(CFilterEdit::filterTypeTable[10].name, "Bpfw");
    EXPECT_EQ(CFilterEdit::filterTypeTable[10].number, 9);
    EXPECT_STREQ(CFilterEdit::findRow(10)->name, "Bpf6");
    EXPECT_STREQ(CFilterEdit::findRow(9)->name, "Bpfw");
    EXPECT_STREQ(CFilterEdit::findRow(17)->name, "Lpf12_Bpf6");
    EXPECT_EQ(CFilterEdit::findRow(20), nullptr);
    CFilterEdit g;
    g.setFilterType(CFilterEdit::Bpf6);
    EXPECT_EQ(g.getPeakWidth(), 20);
    EXPECT_EQ(g.getSlopeWidth(), 32);
    EXPECT_FALSE(g.centreLine());
    // The name follows the width point, whose x parameter is the resonance, and the point's scale
    // of -1 makes x grow as the resonance falls.
    EXPECT_EQ(g.namedAddress(), kResonance);
    EXPECT_EQ(g.pointList().at(1).xScale, -1);
}

// The drum key differs from the other types: both its points have an x parameter, yet the name is
// the first one's, the high-pass cutoff. Thru has no x parameter and so gives an empty name.
TEST(FilterGraph, TheGraphsOwnBindingIsNamedAfterTheLastPointWithAnXParameter)
{
    const std::pair<int, QString> cases[] = {
        {CFilterEdit::Lpf24D, kCutoff},     {CFilterEdit::Hpf12A, kCutoff},   {CFilterEdit::Bef6, kResonance},
        {CFilterEdit::DualLPF, kDistance},  {CFilterEdit::Lpf12_Bpf6, kDistance}, {CFilterEdit::Thru, QString()},
        {CFilterEdit::DrumKey, kDrumHPF},
    };
    for (const auto& [type, name] : cases) {
        CFilterEdit g;
        g.setFilterType(static_cast<CFilterEdit::FilterType>(type));
        EXPECT_EQ(g.namedAddress(), name) << type;
    }
}

// The fixture registers all seven addresses, but only those named by the two points may get an
// observer. The high-pass point has no y parameter and stays on the middle row.
TEST(FilterGraph, DrumKeyTypeBindsOnlyTheDrumKeyAddresses)
{
    Filter f(CFilterEdit::DrumKey, 128, 64, 0);
    const PointList p = f.g.pointList();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].xAddress, kDrumHPF);
    EXPECT_TRUE(p[0].yAddress.isEmpty());
    EXPECT_EQ(p[1].xAddress, kDrumCutoff);
    EXPECT_EQ(p[1].yAddress, kDrumResonance);
    for (const char* normal : {kCutoff, kResonance, kGain, kDistance})
        EXPECT_EQ(f.api.api->MAPI_findObserver(f.api.keyOf(normal)), nullptr) << normal;
    for (const char* drum : {kDrumHPF, kDrumCutoff, kDrumResonance})
        EXPECT_NE(f.api.api->MAPI_findObserver(f.api.keyOf(drum)), nullptr) << drum;
    // High-pass cutoff 0 at x 39 on the middle row; cutoff 128 of 255 over 63 pixels.
    const PointList l = f.layout();
    EXPECT_EQ(l[0].px, 39);
    EXPECT_EQ(l[0].py, 37);
    EXPECT_EQ(l[1].px, 70);
}

// An unknown type clears the points, but the peak and slope widths, the middle line flag and the
// name stay as Lpf18S left them. Code reading the widths therefore still gets values that belong
// to a known type.
TEST(FilterGraph, AnUnknownTypeGivesNoPointsAndKeepsTheOldWidths)
{
    Filter f(CFilterEdit::Lpf18S, 128, 64, 200);
    f.g.setFilterType(static_cast<CFilterEdit::FilterType>(25));
    EXPECT_TRUE(f.g.pointList().isEmpty());
    EXPECT_EQ(f.g.getPeakWidth(), 40);
    EXPECT_EQ(f.g.getSlopeWidth(), 16);
    EXPECT_TRUE(f.g.centreLine());
    EXPECT_EQ(f.g.namedAddress(), kCutoff);
    EXPECT_TRUE(curveOf(f.g).lines.isEmpty());
    // A full paint with no points must also get through.
    f.g.grab();
}

// Unlike the EQ graph, this one rebuilds its points even when the type is the same. The QPointer
// turns null when the old notifier is deleted, and an observer count of 1 shows that the old one
// did not stay registered beside the new one.
TEST(FilterGraph, SettingTheCurrentTypeAgainRecreatesTheNotifiers)
{
    Filter f(CFilterEdit::Lpf24D, 128, 64, 200);
    QPointer<CSimpleNotifier> old = f.g.pointList().at(1).xNotifier;
    ASSERT_FALSE(old.isNull());
    f.g.setFilterType(CFilterEdit::Lpf24D);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(f.g.pointList().at(1).xNotifier, nullptr);
    EXPECT_EQ(f.api.api->MAPI_findObserver(f.api.keyOf(kCutoff))->count(), 1);
}

// Lpf6's cutoff point gives another kind than the gain point at its left. Thru has a single point,
// at x 4, of the same kind as that gain point.
TEST(FilterGraph, DragKindsOfLpf6AndThru)
{
    Filter lpf6(CFilterEdit::Lpf6, 128, 64, 200);
    EXPECT_EQ(lpf6.g.dragKind(lpf6.g.pointList().at(1), 0, 0), 2);
    EXPECT_EQ(lpf6.g.dragKind(lpf6.g.pointList().at(0), 0, 0), 3);
    Filter thru(CFilterEdit::Thru, 128, 64, 200);
    ASSERT_EQ(thru.g.pointList().size(), 1);
    EXPECT_EQ(thru.layout()[0].px, 4);
    EXPECT_EQ(thru.g.dragKind(thru.g.pointList().at(0), 0, 0), 3);
}

// Pins the number and order of the points as well as their places. Bpf12D's width point is 22 + 24
// x 63 / 127 = 33 pixels right of its cutoff, 77 against 44. The distance point lies right of the
// cutoff for DualLPF (130 against 64) but left of it for DualHPF (68 against 80).
TEST(FilterGraph, LayoutOfEveryGroupAtHalfCutoffHalfResonanceFullGainHalfDistance)
{
    struct Case {
        int type;
        QList<QPoint> points;
    };
    const Case cases[] = {
        {CFilterEdit::Hpf12A, {QPoint(137, 37), QPoint(71, 20)}},
        {CFilterEdit::Bpf12D, {QPoint(44, 22), QPoint(77, 69)}},
        {CFilterEdit::Bef12, {QPoint(4, 27), QPoint(76, 69), QPoint(109, 27)}},
        {CFilterEdit::Bef6, {QPoint(4, 27), QPoint(72, 69), QPoint(109, 27)}},
        {CFilterEdit::DualLPF, {QPoint(4, 37), QPoint(64, 21), QPoint(130, 69)}},
        {CFilterEdit::DualHPF, {QPoint(137, 37), QPoint(80, 21), QPoint(68, 69)}},
        {CFilterEdit::DualBPF, {QPoint(44, 22), QPoint(77, 69), QPoint(118, 69)}},
        {CFilterEdit::DualBEF, {QPoint(4, 27), QPoint(44, 69), QPoint(77, 27), QPoint(118, 27)}},
        {CFilterEdit::Lpf12_Bpf6, {QPoint(4, 37), QPoint(94, 21), QPoint(54, 37)}},
        {CFilterEdit::Thru, {QPoint(4, 37)}},
    };
    for (const Case& c : cases) {
        Filter f(c.type, 128, 64, 255, 128);
        QList<QPoint> got;
        for (const GraphPoint& p : f.layout())
            got << QPoint(p.px, p.py);
        EXPECT_EQ(got, c.points) << "type " << c.type;
    }
}

// --- curves ---

QList<int> endYs(const QList<QLine>& lines, int from, int count)
{
    // Takes only the end row of each line. It stops at the end of the list, so a curve with too
    // few lines gives a shorter result and a failed comparison, not an access out of range.
    QList<int> ys;
    for (int i = from; i < from + count && i < lines.size(); ++i)
        ys << lines[i].y2();
    return ys;
}

// The 22 lines are one level run, 20 one-pixel columns of the peak and one slope. The peak is
// centred on the cutoff column: 67 - 10 = 57 to 67 + 10 = 77.
TEST(FilterCurve, Lpf24dAtFullGainHalfCutoffFullResonance)
{
    Filter f(CFilterEdit::Lpf24D, 128, 127, 255);
    const QList<QLine> lines = curveOf(f.g).lines;
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.front(), QLine(4, 37, 57, 37));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lines[1 + i].x1(), 57 + i);
        EXPECT_EQ(lines[1 + i].x2(), 58 + i);
    }
    EXPECT_EQ(endYs(lines, 1, 20),
              (QList<int>{31, 26, 22, 17, 13, 10, 7, 5, 4, 4, 4, 5, 7, 10, 13, 17, 22, 26, 31, 36}));
    EXPECT_EQ(lines[1].y1(), 37);
    // The slope starts on the gain level's row, 37, although the last peak column ends on 36. It
    // falls to the bottom within 8 pixels.
    EXPECT_EQ(lines.back(), QLine(77, 37, 85, 69));
}

// The slope's run shrinks with the gain: 8 x 128 / 255 = 4 pixels, from 77 to 81. It falls 16 rows
// in 4 pixels instead of 32 in 8, so its steepness stays the same.
TEST(FilterCurve, HalfGainShortensTheSlopeRun)
{
    Filter f(CFilterEdit::Lpf24D, 128, 127, 128);
    const QList<QLine> lines = curveOf(f.g).lines;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QLine(4, 53, 57, 53));
    EXPECT_EQ(lines.back(), QLine(77, 53, 81, 69));
}

TEST(FilterCurve, BandPassBumpTopsAtTheGainLevel)
{
    // Cutoff point (44, 22), width point 33 pixels right: a bump 74 columns wide from x 7, 55 high.
    Filter f(CFilterEdit::Bpf12D, 128, 64, 255);
    const QList<QLine> lines = curveOf(f.g).lines;
    ASSERT_FALSE(lines.isEmpty());
    // Starts below any row the widget has, so the first line always replaces it.
    int top = 1000;
    for (const QLine& l : lines) {
        EXPECT_EQ(l.x2() - l.x1(), 1);
        EXPECT_LT(l.y2(), 69);
        top = qMin(top, l.y2());
    }
    // The highest row must be the cutoff point's own, so that the point sits on top of the bump.
    EXPECT_EQ(top, 22);
    // The first and last columns whose sample lies above the bottom edge.
    EXPECT_EQ(lines.front().x1(), 10);
    // The last column drawn ends at 77, exactly where the width point sits (44 + 33). The columns
    // beyond it would lie on or below the bottom edge and are left out.
    EXPECT_EQ(lines.back().x2(), 77);
}

// The high-pass slope and its run to the right edge come first, then the low-pass run, 30 peak
// columns and the falling slope. The peak is centred on the low-pass point: 70 - 15 = 55 to 70 +
// 15 = 85. Each slope is 24 pixels wide.
TEST(FilterCurve, DrumKeyDrawsTheHighPassSlopeAndTheLowPassPeak)
{
    Filter f(CFilterEdit::DrumKey, 128, 64, 0);
    const QList<QLine> lines = curveOf(f.g).lines;
    ASSERT_EQ(lines.size(), 3 + 30 + 1);
    EXPECT_EQ(lines[0], QLine(15, 69, 39, 37));
    EXPECT_EQ(lines[1], QLine(39, 37, 137, 37));
    EXPECT_EQ(lines[2], QLine(4, 37, 55, 37));
    EXPECT_EQ(lines[3].x1(), 55);
    EXPECT_EQ(lines[32].x2(), 85);
    EXPECT_EQ(lines.back(), QLine(85, 37, 109, 69));
}

// The peak keeps its 20 separate columns even when it is flat, so the number of lines does not
// depend on the resonance.
TEST(FilterCurve, NoResonanceMakesThePeakAFlatRunAtTheGainLevel)
{
    Filter f(CFilterEdit::Lpf24D, 128, 0, 255);
    const QList<QLine> lines = curveOf(f.g).lines;
    ASSERT_EQ(lines.size(), 22);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(lines[i].y2(), 37);
}

TEST(FilterCurve, BandEliminateNotchesNeverReachTheBottomEdge)
{
    for (int type : {CFilterEdit::Bef12, CFilterEdit::Bef6, CFilterEdit::DualBEF}) {
        for (int gain : {0, 128, 255}) {
            Filter f(type, 128, 64, gain);
            const QList<QLine> lines = curveOf(f.g).lines;
            ASSERT_FALSE(lines.isEmpty());
            int arcSegments = 0;
            for (const QLine& l : lines) {
                // Only the notch is drawn in steps of one column; longer lines are level runs or
                // slopes, and those may touch the bottom edge.
                if (l.x2() - l.x1() != 1)
                    continue;
                ++arcSegments;
                EXPECT_LT(l.y2(), 69) << "type " << type << " gain " << gain;
            }
            // Without this count the check above would pass for a curve with no notch at all. It
            // is required only at full gain.
            if (gain == 255) {
                EXPECT_GT(arcSegments, 0);
            }
        }
    }
}

// The steps give 0, 127 and 255 for the values of range 255, and 0, 63 and 127 for the resonance:
// v / 2 adds 1 only for v = 2. The limits of -200 and 400 leave room for lines that run past the
// widget.
TEST(FilterCurve, EveryTypeDrawsInsideTheWidgetAtMinimumMiddleAndMaximum)
{
    for (int type = 0; type <= 19; ++type) {
        for (int v : {0, 1, 2}) {
            Filter f(type, v * 127 + v / 2, v * 63 + v / 2, v * 127 + v / 2, v * 127 + v / 2);
            const QList<QLine> lines = curveOf(f.g).lines;
            for (const QLine& l : lines) {
                EXPECT_TRUE(l.x1() > -200 && l.x1() < 400 && l.x2() > -200 && l.x2() < 400) << type;
                EXPECT_TRUE(l.y1() > -200 && l.y1() < 400 && l.y2() > -200 && l.y2() < 400) << type;
            }
        }
    }
}

// The slope's run is scaled by gain over its maximum, which would be 0 / 0 here. It must come out
// as a line of no length at the end of the peak: for Lpf24D, cutoff column 20 + half the peak
// width 10 = 30, on the bottom row.
TEST(FilterCurve, AnEmptyGainRangeDrawsAFlatSlope)
{
    // Not bound: every range is 0..0, so the gain maximum is 0.
    struct Case {
        int type;
        QLine slope;
    };
    const Case cases[] = {
        {CFilterEdit::Lpf24D, QLine(30, 69, 30, 69)},
        {CFilterEdit::Hpf24D, QLine(8, 69, 8, 69)},
        {CFilterEdit::DualLPF, QLine(45, 69, 45, 69)},
        {CFilterEdit::DualHPF, QLine(24, 69, 24, 69)},
    };
    for (const Case& c : cases) {
        CFilterEdit g;
        g.resize(142, 74);
        g.setFilterType(static_cast<CFilterEdit::FilterType>(c.type));
        const QList<QLine> lines = curveOf(g).lines;
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.back(), c.slope) << c.type;
        for (const QLine& l : lines) {
            EXPECT_GE(qMin(l.x1(), l.x2()), 0) << c.type;
            EXPECT_LE(qMax(l.x1(), l.x2()), 142) << c.type;
        }
        // Also paints the widget in this unbound state, not just the curve.
        g.grab();
    }
}

// The value lies below the table, as 25 in the test of unknown types lies above it. No type was
// set before, so there are no widths from an earlier one to rely on.
TEST(FilterCurve, ATypeOutsideTheTableDrawsNoCurve)
{
    CFilterEdit g;
    g.resize(142, 74);
    g.setFilterType(static_cast<CFilterEdit::FilterType>(-3));
    EXPECT_TRUE(curveOf(g).lines.isEmpty());
}

// --- EQ ---

const char* const kEQ1Freq = "FEkNormalElementEQ/kNrmElmEQ1Freq";
// The gains run from 52 to 76, so 64 is the centre and is drawn on the middle row, 37.
const char* const kEQ1Gain = "FEkNormalElementEQ/kNrmElmEQ1Gain";
const char* const kEQ2Freq = "FEkNormalElementEQ/kNrmElmEQ2Freq";
const char* const kEQ2Gain = "FEkNormalElementEQ/kNrmElmEQ2Gain";
const char* const kEQResonance = "FEkNormalElementEQ/kNrmElmEQResonance";

// The type is set before the binding so that its points exist by then. addressSet picks the
// addresses: 0 the normal element, 1 the drum key, 2 none. For the drum key only the frequency and
// gain of band one are registered.
struct EQ {
    EQ(int type, int freq1, int gain1, int freq2, int gain2, int resonance, int addressSet = 0) : g(addressSet)
    {
        api.add(kEQ1Freq, 32, 2000, freq1);
        api.add(kEQ1Gain, 52, 76, gain1);
        api.add(kEQ2Freq, 500, 16000, freq2);
        api.add(kEQ2Gain, 52, 76, gain2);
        api.add(kEQResonance, 1, 120, resonance);
        api.add("FEkDrumKeyEQ/kDrmKeyEQ1Freq", 32, 2000, freq1);
        api.add("FEkDrumKeyEQ/kDrmKeyEQ1Gain", 52, 76, gain1);
        g.resize(142, 74);
        g.setEQType(type);
        api.bind(&g);
    }
    GraphAPI api;
    CEQEdit g;
};

TEST(EQGraph, FlatTypesDrawOneLine)
{
    const std::pair<int, int> cases[] = {{2, 29}, {3, 22}, {4, 7}, {5, 37}};
    for (const auto& [type, y] : cases) {
        CEQEdit g(0);
        g.resize(142, 74);
        // A new graph is already of type 5 and ignores a request for its current type. To test
        // type 5 as a real change, it goes through type 2 first.
        g.setEQType(type == 5 ? 2 : 5);
        g.setEQType(type);
        EXPECT_TRUE(g.pointList().isEmpty());
        EXPECT_EQ(curveOf(g).lines, (QList<QLine>{QLine(4, y, 137, y)})) << type;
    }
}

// A level run leads from the left edge to the point, then 20 one-pixel strokes ease towards the
// middle row. The two lists are not mirror images: from the top the step ends on 35, from the
// bottom on 37. The second band is flat and at its highest frequency, out of the way.
TEST(EQGraph, ShelfStepFromTheTopAndFromTheBottom)
{
    struct Case {
        int gain;
        int level;
        QList<int> ends;
    };
    const Case cases[] = {
        {76, 4, {4, 4, 5, 7, 8, 10, 12, 15, 17, 20, 22, 24, 27, 29, 31, 32, 34, 35, 35, 35}},
        {52, 69, {68, 68, 67, 65, 64, 62, 60, 57, 55, 53, 50, 48, 45, 43, 41, 40, 38, 37, 37, 37}},
    };
    for (const Case& c : cases) {
        EQ eq(0, 32, c.gain, 16000, 64, 7);
        const PointList p = layoutOf(eq.g);
        ASSERT_EQ(p[0].px, 39);
        ASSERT_EQ(p[0].py, c.level);
        const QList<QLine> lines = curveOf(eq.g).lines;
        ASSERT_GE(lines.size(), 21);
        EXPECT_EQ(lines[0], QLine(4, c.level, 39, c.level));
        QList<int> xs;
        for (int i = 1; i <= 20; ++i)
            xs << lines[i].x2();
        EXPECT_EQ(xs, (QList<int>{40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}));
        EXPECT_EQ(endYs(lines, 1, 20), c.ends);
    }
}

// At the highest frequency the first point is on the right edge, and a full step would run on from
// 137 to 157. The strokes must stop before the edge, and the middle line after the step must not
// be drawn.
TEST(EQGraph, ShelfNearTheRightEdgeLeavesTheMiddleLineOutAndStopsAtTheEdge)
{
    EQ eq(0, 2000, 64, 500, 64, 7);
    const PointList p = layoutOf(eq.g);
    EXPECT_EQ(p[0].px, 137);
    EXPECT_EQ(p[1].px, 75);
    const QList<QLine> lines = curveOf(eq.g).lines;
    for (const QLine& l : lines) {
        if (l.x2() - l.x1() == 1) {
            EXPECT_LT(l.x2(), 137);
        }
        EXPECT_NE(l, QLine(137, 37, 157, 37));
    }
    EXPECT_EQ(lines[0], QLine(4, 37, 137, 37));
}

// In type 1 the second point shows the resonance: it sits on the middle row, half the peak's width
// from the first. Resonance 1 puts it 5 pixels away and 120 puts it 20 away.
TEST(EQGraph, PeakWidthFollowsTheResonanceFromTenToForty)
{
    const std::pair<int, int> cases[] = {{1, 10}, {120, 40}};
    for (const auto& [resonance, width] : cases) {
        EQ eq(1, 1000, 76, 4000, 64, resonance);
        const PointList p = layoutOf(eq.g);
        EXPECT_EQ(2 * (p[1].px - p[0].px), width) << resonance;
        EXPECT_EQ(p[1].py, 37);
        const QList<QLine> lines = curveOf(eq.g).lines;
        // One stroke for each column of the width, plus the lines at index 0 and at the end of the
        // list.
        EXPECT_EQ(lines.size(), 2 + width) << resonance;
        // Every stroke of the hump leaves the middle line.
        for (int i = 1; i <= width; ++i)
            EXPECT_EQ(lines[i].y1(), 37);
    }
}

// Here the same type keeps the very same notifiers, which the filter graph would replace. The
// QPointer shows the difference: it stays set after the repeated type 0 and turns null when type 3
// removes the points.
TEST(EQGraph, AnUnchangedTypeIsIgnored)
{
    EQ eq(0, 100, 64, 4000, 64, 7);
    QPointer<CSimpleNotifier> n = eq.g.pointList().at(0).xNotifier;
    ASSERT_FALSE(n.isNull());
    eq.g.setEQType(0);
    EXPECT_FALSE(n.isNull());
    EXPECT_EQ(eq.g.pointList().at(0).xNotifier, n.data());
    eq.g.setEQType(3);
    EXPECT_TRUE(n.isNull());
    EXPECT_TRUE(eq.g.pointList().isEmpty());
    // A new graph is of type 5: asking for 5 builds nothing.
    CEQEdit fresh(0);
    EXPECT_EQ(fresh.getEQType(), 5);
    fresh.setEQType(5);
    EXPECT_TRUE(fresh.pointList().isEmpty());
    EXPECT_TRUE(fresh.centreLine());
}

// Set 1 names the drum key parameters, and its second point has a resonance on x and nothing on y.
// The maximum of 2000 shows that the range was read through the binding.
TEST(EQGraph, AddressSets)
{
    EQ drum(1, 100, 60, 4000, 64, 7, 1);
    ASSERT_EQ(drum.g.pointList().size(), 2);
    EXPECT_EQ(drum.g.pointList().at(0).xAddress, "FEkDrumKeyEQ/kDrmKeyEQ1Freq");
    EXPECT_EQ(drum.g.pointList().at(1).xAddress, "FEkDrumKeyEQ/kDrmKeyEQResonance");
    EXPECT_TRUE(drum.g.pointList().at(1).yAddress.isEmpty());
    EXPECT_EQ(drum.g.pointList().at(0).xMax, 2000);

    // With no addresses there are no notifiers, so the registered frequency 100 and gain 60 have
    // no effect. Both points stand at the left end of their spans, 39 and 75, and on the bottom
    // row.
    EQ none(0, 100, 60, 4000, 64, 7, 2);
    ASSERT_EQ(none.g.pointList().size(), 2);
    EXPECT_EQ(none.g.pointList().at(0).xNotifier, nullptr);
    const PointList p = layoutOf(none.g);
    EXPECT_EQ(p[0].px, 39);
    EXPECT_EQ(p[1].px, 75);
    EXPECT_EQ(p[0].py, 69);
}

// A drag moves by one unit per pixel, whatever the range: 4 columns take the frequency from 32 to
// 36, although the layout spreads 1968 units over 98 pixels. Up raises the gain, so 3 rows make
// 67.
TEST(EQGraph, DraggingTheBandOnePointWritesFrequencyAndGain)
{
    EQ eq(0, 32, 64, 4000, 64, 7);
    const PointList p = layoutOf(eq.g);
    eq.g.grab();
    press(&eq.g, QPoint(p[0].px, p[0].py));
    ASSERT_EQ(eq.g.selected(), 0);
    moveTo(&eq.g, QPoint(p[0].px + 4, p[0].py - 3));
    EXPECT_EQ(eq.api.value(kEQ1Freq), 36);
    EXPECT_EQ(eq.api.value(kEQ1Gain), 67);
}

} // namespace

namespace {

// Checks what is reached by name at run time, which the compiler does not verify: a renamed slot
// or property would still build and fail only here.
TEST(GraphMetaObjects, ClassNamesSlotsAndTypeProperties)
{
    CFilterEdit f;
    CEQEdit e(0);
    EXPECT_STREQ(f.metaObject()->className(), "CFilterEdit");
    EXPECT_STREQ(e.metaObject()->className(), "CEQEdit");
    EXPECT_NE(qobject_cast<CGraphEdit*>(&f), nullptr);
    // Goes through QWidget on purpose: the dynamic_cast must find the TMemProxy base from a plain
    // widget pointer.
    EXPECT_NE(dynamic_cast<TMemProxy*>(static_cast<QWidget*>(&f)), nullptr);
    const QMetaObject* base = &CGraphEdit::staticMetaObject;
    // indexOfSlot compares normalised signatures and gives -1 if there is no match, so the
    // parameter types must be spelled exactly, without spaces or parameter names.
    for (const char* slot : {"process(const quint8*,int,quint32)", "setNamedAddress(QString)", "reloadMemoryAPIValues()",
                             "setUndoEnable(bool)", "setNumDefaultKind(int)", "applyConnection(int)",
                             "memapiChangeEvent(int)"})
        EXPECT_GE(base->indexOfSlot(slot), 0) << slot;
    for (const char* property : {"namedAddress", "undoEnable", "numDefaultKind"})
        EXPECT_GE(base->indexOfProperty(property), 0) << property;
    // The type properties read and write the graph's type.
    EXPECT_TRUE(f.setProperty("filterType", QVariant::fromValue(CFilterEdit::Bpf6)));
    EXPECT_EQ(f.getFilterType(), CFilterEdit::Bpf6);
    EXPECT_EQ(f.property("filterType").value<CFilterEdit::FilterType>(), CFilterEdit::Bpf6);
    // setProperty returns true only for a declared property that took the value; an unknown name
    // would become a dynamic property and return false.
    EXPECT_TRUE(e.setProperty("eqType", 1));
    EXPECT_EQ(e.getEQType(), 1);
    // Designer properties forward to the binding.
    f.setProperty("namedAddress", QString(kGain));
    // Setting the property replaces the name that the change to Bpf6 had chosen.
    EXPECT_EQ(f.namedAddress(), kGain);
}

} // namespace
