// The envelope graph and the key and velocity zone graph, 142 x 74.

#include "GraphTestSupport.h"

#include <CEnvelopeEdit.h>
#include <CNoteVeloLimit.h>

#include <gtest/gtest.h>

using namespace graphtest;

namespace {

// One table serves all the envelope types, so a graph switched to another type finds its
// parameters already registered. The sustain time belongs to the sixth point, which only type 2
// has.
const char* const kEnvelopeTimes[] = {
    "FEkNormalElementPitch/kNrmElmPEGHoldTime",         "FEkNormalElementPitch/kNrmElmPEGAttackTime",
    "FEkNormalElementPitch/kNrmElmPEGDecay1Time",       "FEkNormalElementPitch/kNrmElmPEGDecay2Time",
    "FEkNormalElementPitch/kNrmElmPEGReleaseTime",      "FEkNormalElementAmplitude/kNrmElmAEGAttackTime",
    "FEkNormalElementAmplitude/kNrmElmAEGDecay1Time",   "FEkNormalElementAmplitude/kNrmElmAEGDecay2Time",
    "FEkNormalElementAmplitude/kNrmElmAEGReleaseTime",  "FEkNormalElementAmplitude/kNrmElmAEGSustainTime",
    "FEkNormalElementFilter/kNrmElmFEGHoldTime",        "FEkNormalElementFilter/kNrmElmFEGAttackTime",
    "FEkNormalElementFilter/kNrmElmFEGDecay1Time",      "FEkNormalElementFilter/kNrmElmFEGDecay2Time",
    "FEkNormalElementFilter/kNrmElmFEGReleaseTime",     "FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime",
    "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time",         "FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time",
};
// The amplitude release and the drum key's attack and decay 2 have no level here. Their rows are
// fixed in the layout: 69 for the release, 4 and 69 for the two drum key points.
const char* const kEnvelopeLevels[] = {
    "FEkNormalElementPitch/kNrmElmPEGHoldLevel",         "FEkNormalElementPitch/kNrmElmPEGAttackLevel",
    "FEkNormalElementPitch/kNrmElmPEGDecay1Level",       "FEkNormalElementPitch/kNrmElmPEGDecay2Level",
    "FEkNormalElementPitch/kNrmElmPEGReleaseLevel",      "FEkNormalElementAmplitude/kNrmElmAEGInitLevel",
    "FEkNormalElementAmplitude/kNrmElmAEGAttackLevel",   "FEkNormalElementAmplitude/kNrmElmAEGDecay1Level",
    "FEkNormalElementAmplitude/kNrmElmAEGDecay2Level",   "FEkNormalElementFilter/kNrmElmFEGHoldLevel",
    "FEkNormalElementFilter/kNrmElmFEGAttackLevel",      "FEkNormalElementFilter/kNrmElmFEGDecay1Level",
    "FEkNormalElementFilter/kNrmElmFEGDecay2Level",      "FEkNormalElementFilter/kNrmElmFEGReleaseLevel",
    "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level",
};

// Every time at one value and every level at another, ranges 0..127; a
// level range may be made empty.
void addEnvelope(GraphAPI& api, int time, int level, bool emptyLevels = false)
{
    for (const char* t : kEnvelopeTimes)
        api.add(t, 0, 127, time);
    // With emptyLevels the minimum, maximum and value are all 64 and the level argument is
    // ignored. A position taken as (value - minimum) / (maximum - minimum) would then be 0 / 0.
    for (const char* l : kEnvelopeLevels)
        api.add(l, emptyLevels ? 64 : 0, emptyLevels ? 64 : 127, emptyLevels ? 64 : level);
}

// Keeps the order of the points, so comparing with an expected list checks the number of points as
// well as each column.
std::vector<int> xs(const PointList& points)
{
    std::vector<int> v;
    for (const GraphPoint& p : points)
        v.push_back(p.px);
    return v;
}
std::vector<int> ys(const PointList& points)
{
    std::vector<int> v;
    for (const GraphPoint& p : points)
        v.push_back(p.py);
    return v;
}

// Registers the parameters, sizes the widget and only then binds. The expected pixels hold for 142
// x 74 only: drawing runs from x 4 to 137 and from y 4 (top) to 69 (bottom).
struct EnvelopeGraph {
    explicit EnvelopeGraph(EnvType type, int time, int level, bool emptyLevels = false) : g(type)
    {
        addEnvelope(api, time, level, emptyLevels);
        g.resize(142, 74);
        api.bind(&g);
    }
    // Declared before the graph so that it is constructed first and destroyed last; the graph is
    // bound to it for its whole life.
    GraphAPI api;
    CEnvelopeEdit g;
};

// One entry of x and y per point, in point order. Times and levels are each given as one value
// shared by all the parameters.
struct LayoutCase {
    EnvType type;
    int time;
    int level;
    std::vector<int> x;
    std::vector<int> y;
};

// Each time adds its share of a type's segment width to the column of the point before. At 127,
// type 0 steps by 22: 26, 48, 70, 92, then 92 + 20 + 22 = 134, where 20 is the sustain segment.
// The drum key steps by 40 and has no such segment, so it ends at 124.
TEST(Envelope, LayoutOfEveryTypeAtTheEndsOfItsRanges)
{
    const LayoutCase cases[] = {
        // All times at their maximum: release at 4 + 3 x 27 + 20 + 27 for type 1 (the init point has no
        // time), 4 + 4 x 22 + 20 + 22 for types 0 and 3.
        {1, 127, 127, {4, 31, 58, 85, 132}, {4, 4, 4, 4, 69}},
        {0, 127, 127, {26, 48, 70, 92, 134}, {4, 4, 4, 4, 4}},
        {3, 127, 127, {26, 48, 70, 92, 134}, {4, 4, 4, 4, 4}},
        // All at their minimum: every point at x 4, the release 20 further (the sustain segment).
        {0, 0, 0, {4, 4, 4, 4, 24}, {69, 69, 69, 69, 69}},
        {1, 0, 0, {4, 4, 4, 4, 24}, {69, 69, 69, 69, 69}},
        {3, 0, 0, {4, 4, 4, 4, 24}, {69, 69, 69, 69, 69}},
        // The drum key: attack always at the top, decay 2 at the bottom, no sustain segment.
        {4, 127, 127, {44, 84, 124}, {4, 4, 69}},
        {4, 0, 0, {4, 4, 4}, {4, 69, 69}},
        // The half-damper sustain point is laid out from the release's origin.
        {2, 127, 127, {4, 31, 58, 85, 132, 132}, {4, 4, 4, 4, 69, 69}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " time " << c.time);
        // A new graph for each case, so no point or binding is carried over from the type before.
        EnvelopeGraph e(c.type, c.time, c.level);
        const PointList points = layoutOf(e.g);
        EXPECT_EQ(xs(points), c.x);
        EXPECT_EQ(ys(points), c.y);
    }
}

// The times are 64 only to be ordinary values; just the rows are compared. All five points must
// land on row 69, the same row as a level at its minimum.
TEST(Envelope, AnEmptyLevelRangeIsDrawnAtTheBottom)
{
    EnvelopeGraph e(0, 64, 0, true);
    EXPECT_EQ(ys(layoutOf(e.g)), (std::vector<int>{69, 69, 69, 69, 69}));
}

// Type 5 has no points even though all the parameters are registered and bound, so the curve code
// must cope with an empty point list.
TEST(Envelope, TypeFiveIsEmptyAndDrawsNothing)
{
    EnvelopeGraph e(5, 64, 64);
    EXPECT_TRUE(e.g.pointList().isEmpty());
    const Drawn d = curveOf(e.g);
    EXPECT_TRUE(d.lines.isEmpty());
    EXPECT_TRUE(d.polygons.isEmpty());
}

// For types 0 to 3 the second point is the attack. The drum key starts with its attack, so its
// second point is decay 1.
TEST(Envelope, TheSecondPointNamesTheGraphsOwnBinding)
{
    const std::pair<EnvType, const char*> cases[] = {
        {0, "FEkNormalElementPitch/kNrmElmPEGAttackTime"},
        {1, "FEkNormalElementAmplitude/kNrmElmAEGAttackTime"},
        {2, "FEkNormalElementAmplitude/kNrmElmAEGAttackTime"},
        {3, "FEkNormalElementFilter/kNrmElmFEGAttackTime"},
        {4, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time"},
    };
    for (const auto& [type, name] : cases) {
        // Starts at type 5, which has no points, so each setEnvType below is a real change.
        // Nothing is bound: the name comes from the type alone.
        CEnvelopeEdit g(5);
        g.setEnvType(type);
        EXPECT_EQ(g.namedAddress(), QString(name));
    }
}

// Type 2 is type 1 plus one point at the end of the list, so indexes 0 to 4 keep their meaning
// when the type is switched either way.
TEST(Envelope, HalfDamperAddsTheSustainPointAndItsTriangleAndSwitchingBackRemovesThem)
{
    EnvelopeGraph e(1, 64, 100);
    EXPECT_EQ(e.g.pointList().size(), 5);
    EXPECT_TRUE(curveOf(e.g).polygons.isEmpty());
    e.g.setEnvType(2);
    // Lets pending events run after the switch, before the points are counted and the curve is
    // drawn.
    QCoreApplication::processEvents();
    ASSERT_EQ(e.g.pointList().size(), 6);
    EXPECT_EQ(e.g.pointList().at(5).xAddress, "FEkNormalElementAmplitude/kNrmElmAEGSustainTime");
    const Drawn d = curveOf(e.g);
    ASSERT_EQ(d.polygons.size(), 1);
    const PointList p = layoutOf(e.g);
    // The triangle starts at the end of the sustain segment, 20 pixels right of decay 2 (index 3),
    // and its other corners are the release (4) and the half-damper point (5). Both times run from
    // that same start.
    EXPECT_EQ(d.polygons.at(0),
              QPolygon({QPoint(p[3].px + 20, p[3].py), QPoint(p[4].px, p[4].py), QPoint(p[5].px, p[5].py)}));
    e.g.setEnvType(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.g.pointList().size(), 5);
    EXPECT_TRUE(curveOf(e.g).polygons.isEmpty());
}

// Five points give six lines: one leads in from the left edge at the hold level's row, and the
// flat run from 92 to 112 is the sustain segment between decay 2 and the release.
TEST(Envelope, PitchCurveStartsAtTheHoldLevelAndHasTheSustainSegment)
{
    EnvelopeGraph e(0, 127, 127);
    const Drawn d = curveOf(e.g);
    const QList<QLine> want = {QLine(4, 4, 26, 4),   QLine(26, 4, 48, 4),  QLine(48, 4, 70, 4),
                               QLine(70, 4, 92, 4),  QLine(92, 4, 112, 4), QLine(112, 4, 134, 4)};
    EXPECT_EQ(d.lines, want);
}

// Three points give three lines. The first starts at (4, 69), not at the attack's own row as the
// pitch curve does, and no sustain run comes before the last fall.
TEST(Envelope, DrumKeyCurveRisesFromTheBottomLeftCorner)
{
    EnvelopeGraph e(4, 127, 127);
    const Drawn d = curveOf(e.g);
    const QList<QLine> want = {QLine(4, 69, 44, 4), QLine(44, 4, 84, 4), QLine(84, 4, 124, 69)};
    EXPECT_EQ(d.lines, want);
}

// With everything at 0 the first four points share (4, 69) and the release stands alone at (24,
// 69), so the press can only pick index 4. The horizontal cursor shows that it has no level to
// drag.
TEST(Envelope, DraggingTheReleasePointChangesOnlyItsTime)
{
    EnvelopeGraph e(1, 0, 0);
    e.g.grab();
    press(&e.g, QPoint(24, 69));
    ASSERT_EQ(e.g.selected(), 4);
    EXPECT_EQ(e.g.cursor().shape(), Qt::SizeHorCursor);
    // A drag counts one unit per pixel, not the layout's scale: 10 pixels right give time 10,
    // though a time of 10 is drawn only 10 x 27 / 127 = 2 pixels along. The 9 pixels upwards have
    // no effect.
    moveTo(&e.g, QPoint(34, 60));
    EXPECT_EQ(e.api.value("FEkNormalElementAmplitude/kNrmElmAEGReleaseTime"), 10);
}

// --- key and velocity zone ---

struct Zone {
    // Arguments go corner by corner: the low note and velocity are point 0, the high ones point 1.
    // Velocities start at 1, not 0, so velocity 1 lies on the bottom row.
    Zone(int lowNote, int lowVelo, int highNote, int highVelo)
    {
        api.add("FEkNormalElement/kNrmElmNoteLimitLow", 0, 127, lowNote);
        api.add("FEkNormalElement/kNrmElmVeloLimitLow", 1, 127, lowVelo);
        api.add("FEkNormalElement/kNrmElmNoteLimitHigh", 0, 127, highNote);
        api.add("FEkNormalElement/kNrmElmVeloLimitHigh", 1, 127, highVelo);
        g.resize(142, 74);
        api.bind(&g);
    }
    GraphAPI api;
    CNoteVeloLimit g;
};

// The note name is the note modulo 12 and the octave is note / 12 - 2. Note 61 gives index 1 and 5
// - 2 = 3, so "C#  3"; note 127 gives index 7 and 10 - 2 = 8, so "G  8". Two spaces separate name
// and octave.
TEST(NoteVeloLimit, DraggedCornerLabelIsNoteNameOctaveAndVelocity)
{
    struct Case {
        int lowNote, lowVelo, highNote, highVelo;
        int corner;
        const char* label;
    };
    const Case cases[] = {
        {60, 100, 127, 127, 0, "C  3, 100"},
        {0, 1, 127, 127, 0, "C  -2, 1"},
        {127, 64, 64, 127, 0, "G  8, 64"},
        {0, 1, 61, 90, 1, "C#  3, 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Zone z(c.lowNote, c.lowVelo, c.highNote, c.highVelo);
        const PointList p = layoutOf(z.g);
        z.g.grab();
        press(&z.g, QPoint(p[c.corner].px, p[c.corner].py));
        ASSERT_EQ(z.g.selected(), c.corner);
        // Paints once more with the corner held, so that the label is made for the selected point
        // before it is read.
        z.g.grab();
        EXPECT_EQ(z.g.currentLabelText(), QString(c.label));
    }
}

// Nothing is bound or laid out here, so the two points and their addresses must come from the
// constructor. The name table has one entry per semitone, written with sharps.
TEST(NoteVeloLimit, BeforeTheFirstLayoutTheLabelsReadTheDefaults)
{
    CNoteVeloLimit g;
    EXPECT_EQ(g.pointList().size(), 2);
    EXPECT_EQ(g.pointList().at(0).xAddress, "FEkNormalElement/kNrmElmNoteLimitLow");
    EXPECT_EQ(g.pointList().at(1).yAddress, "FEkNormalElement/kNrmElmVeloLimitHigh");
    EXPECT_FALSE(g.centreLine());
    EXPECT_EQ(CNoteVeloLimit::noteNames.size(), 12);
    EXPECT_EQ(CNoteVeloLimit::noteNames.at(10), "A#");
}

// A corner's column is 4 + note x 133 / 127, cut to a whole number: note 20 is at 24 and note 100
// at 108. The fill leaves out the corner's own column, so the reversed bands end at 23 and start
// at 109. Rows work alike over the range 1 to 127: velocity 100 is at 18 and velocity 30 at 55.
TEST(NoteVeloLimit, ZoneFillByTheOrderOfTheLimits)
{
    struct Case {
        const char* what;
        int lowNote, lowVelo, highNote, highVelo;
        QList<QRect> rects;
    };
    const Case cases[] = {
        // Full ranges: the inside of the frame, [5, w - 6] x [5, h - 6].
        {"full", 0, 1, 127, 127, {QRect(QPoint(5, 5), QPoint(136, 68))}},
        // Low note above the high note: the bands left of the high and right of the low corner.
        {"notesReversed", 100, 1, 20, 127, {QRect(QPoint(5, 5), QPoint(23, 68)), QRect(QPoint(109, 5), QPoint(136, 68))}},
        // Both pairs reversed: the four corner regions.
        {"bothReversed",
         100,
         100,
         20,
         30,
         {QRect(QPoint(5, 5), QPoint(23, 17)), QRect(QPoint(109, 5), QPoint(136, 17)),
          QRect(QPoint(5, 56), QPoint(23, 68)), QRect(QPoint(109, 56), QPoint(136, 68))}},
        {"equalNotes", 60, 1, 60, 127, {}},
        {"equalVelocities", 0, 64, 127, 64, {}},
        // One pixel wide after shrinking: not drawn; two pixels: drawn.
        {"onePixel", 0, 1, 2, 127, {}},
        {"twoPixels", 0, 1, 3, 127, {QRect(QPoint(5, 5), QPoint(6, 68))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zone z(c.lowNote, c.lowVelo, c.highNote, c.highVelo);
        const Drawn d = curveOf(z.g);
        // Compares the order of the rectangles too: left before right, and the top pair before the
        // bottom pair. Equal limits leave no area, so nothing is filled, but the corner lines are
        // still drawn.
        EXPECT_EQ(d.rects, c.rects);
        for (const QColor& fill : d.rectColours)
            EXPECT_EQ(fill, QColor(0, 255, 255).darker(200));
        // Four lines through each corner.
        EXPECT_EQ(d.lines.size(), 8);
    }
}

// The label must be built from the value read for this paint. Note 72 is 72 / 12 - 2 = octave 4; a
// label made before the new value was read would still say octave 3.
TEST(NoteVeloLimit, TheLabelNamesTheValueBeingDrawnNotTheOneBefore)
{
    Zone z(60, 100, 127, 127);
    const PointList p = layoutOf(z.g);
    z.g.grab();
    press(&z.g, QPoint(p[0].px, p[0].py));
    ASSERT_EQ(z.g.selected(), 0);
    // A change from elsewhere while the corner is held, then one paint.
    z.api.set("FEkNormalElement/kNrmElmNoteLimitLow", 72);
    z.g.grab();
    EXPECT_EQ(z.g.currentLabelText(), "C  4, 100");
}

// One move changes both parameters by one unit per pixel, and up raises the velocity: +2 columns
// make note 62 and -3 rows make velocity 103. 62 modulo 12 is 2, hence "D".
TEST(NoteVeloLimit, DraggingTheLowCornerMovesNoteAndVelocity)
{
    Zone z(60, 100, 127, 127);
    const PointList p = layoutOf(z.g);
    z.g.grab();
    press(&z.g, QPoint(p[0].px, p[0].py));
    moveTo(&z.g, QPoint(p[0].px + 2, p[0].py - 3));
    EXPECT_EQ(z.api.value("FEkNormalElement/kNrmElmNoteLimitLow"), 62);
    EXPECT_EQ(z.api.value("FEkNormalElement/kNrmElmVeloLimitLow"), 103);
    z.g.grab();
    EXPECT_EQ(z.g.currentLabelText(), "D  3, 103");
}

} // namespace
