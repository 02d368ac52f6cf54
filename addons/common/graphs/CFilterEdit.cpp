/*
 * Maps a filter type to a set of draggable points and places them in pixels; the curve itself is
 * drawn elsewhere from those positions. The type table drives everything: setFilterType reads the
 * widths, the centre line flag and each point's axes from it, and addressSlots turns the axes into
 * parameter addresses. UpdatePoints then has one layout per type, and its offsets are undone by
 * the matching case of DrawLines, so the two have to change together.
 */
#include "CFilterEdit.h"

namespace {

// Indices into addressSlots.
enum Slot { kNone = 0, kResonance = 1, kCutoff = 2, kGain = 3, kDistance = 4, kWidth = 5 };

} // namespace

// Note that "Bpf6" (10) stands before "Bpfw" (9).
const CFilterEdit::FilterTypeRow CFilterEdit::filterTypeTable[20] = {
    {"Lpf24D", Lpf24D, 20, 8, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Lpf24A", Lpf24A, 30, 8, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Lpf18", Lpf18, 30, 16, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Lpf18S", Lpf18S, 40, 16, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Lpf12", Lpf12, 30, 24, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Lpf6", Lpf6, 30, 32, true, 2, {{kNone, kGain}, {kCutoff, kNone}}},
    {"Hpf24D", Hpf24D, 20, 8, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Hpf12A", Hpf12A, 30, 24, true, 2, {{kNone, kGain}, {kCutoff, kResonance}}},
    {"Bpf12D", Bpf12D, 20, 24, false, 2, {{kCutoff, kGain}, {kWidth, kNone}}},
    {"Bpf6", Bpf6, 20, 32, false, 2, {{kCutoff, kGain}, {kWidth, kNone}}},
    {"Bpfw", Bpfw, 20, 32, false, 2, {{kCutoff, kGain}, {kWidth, kNone}}},
    {"Bef12", Bef12, 20, 24, false, 3, {{kNone, kGain}, {kCutoff, kNone}, {kWidth, kNone}}},
    {"Bef6", Bef6, 20, 32, false, 3, {{kNone, kGain}, {kCutoff, kNone}, {kWidth, kNone}}},
    {"DualLPF", DualLPF, 30, 24, true, 3, {{kNone, kGain}, {kCutoff, kResonance}, {kDistance, kNone}}},
    {"DualHPF", DualHPF, 30, 24, true, 3, {{kNone, kGain}, {kCutoff, kResonance}, {kDistance, kNone}}},
    {"DualBPF", DualBPF, 30, 24, false, 3, {{kCutoff, kGain}, {kWidth, kNone}, {kDistance, kNone}}},
    {"DualBEF", DualBEF, 20, 24, false, 4, {{kNone, kGain}, {kCutoff, kNone}, {kWidth, kNone}, {kDistance, kNone}}},
    {"Lpf12_Bpf6", Lpf12_Bpf6, 20, 24, true, 3, {{kNone, kGain}, {kCutoff, kWidth}, {kDistance, kNone}}},
    {"Thru", Thru, 20, 24, true, 1, {{kNone, kGain}}},
    // The drum key's points are fixed (see setFilterType).
    {"DrumKey", DrumKey, 30, 24, true, 2, {}},
};

// Searches by number because the table's order differs from the numbering. Null means an unknown
// type, for which callers place and draw nothing.
const CFilterEdit::FilterTypeRow* CFilterEdit::findRow(int number)
{
    for (const FilterTypeRow& row : filterTypeTable)
        if (row.number == number)
            return &row;
    return nullptr;
}

// Fills the address slots but adds no points, although filterType already holds a type;
// setFilterType has to run for that.
CFilterEdit::CFilterEdit(QWidget* parent, const char* name) : CGraphEdit(parent, name), filterType(Lpf24D)
{
    addressSlots[kNone] = QString("");
    addressSlots[kResonance] = "FEkNormalElementFilter/kNrmElmFilterResonance";
    addressSlots[kCutoff] = "FEkNormalElementFilter/kNrmElmFilterCutoffFreq";
    addressSlots[kGain] = "FEkNormalElementFilter/kNrmElmFilterGain";
    addressSlots[kDistance] = "FEkNormalElementFilter/kNrmElmDistance";
    // Width and resonance are one parameter, so this copy must follow the assignment of the
    // resonance slot.
    addressSlots[kWidth] = addressSlots[kResonance];
}

CFilterEdit::~CFilterEdit() = default;

void CFilterEdit::setFilterType(FilterType type)
{
    clearPoints();
    filterType = type;
    // An unknown type leaves the list empty and keeps the previous type's widths and centre line
    // flag.
    if (const FilterTypeRow* row = findRow(type)) {
        drawCentreLine = row->centreLine;
        peakWidth = row->peakWidth;
        slopeWidth = row->slopeWidth;
        if (type == DrumKey) {
            // Point 0 is the high pass cutoff, point 1 the low pass cutoff and resonance; the
            // table row holds no axes for them.
            addPoint(GraphPoint("FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq", QString(), 0, 0));
            addPoint(GraphPoint("FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq", "FEkDrumKeyFilter/kDrmKeyFilterResonance",
                                0, 0));
            setNamedAddress("FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq");
        } else {
            QString proxyName;
            for (int i = 0; i < row->pointCount; ++i) {
                const PointSpec& axes = row->pointAxes[i];
                GraphPoint p(addressSlots[axes.xSlot], addressSlots[axes.ySlot], 0, 0);
                // A width grows as the resonance falls.
                if (axes.xSlot == kWidth)
                    p.xScale = -1;
                addPoint(p);
                // The last point with a horizontal parameter names the widget: the cutoff for
                // Lpf24D, the distance for DualLPF and, through the width slot, the resonance for
                // Bef12. Thru has none, so the name stays null.
                if (axes.xSlot != kNone)
                    proxyName = addressSlots[axes.xSlot];
            }
            setNamedAddress(proxyName);
        }
    }
    connectMemAPI();
    update();
}

void CFilterEdit::paintEvent(QPaintEvent* event)
{
    CGraphEdit::paintEvent(event);
}

void CFilterEdit::UpdatePoints(PointList& list)
{
    const FilterTypeRow* row = findRow(filterType);
    // The layouts index the list up to their row's pointCount without further checks.
    if (!row || list.size() < row->pointCount)
        return;
    const int w = width();
    const int h = height();
    const int R = w - 5;
    const int Bt = h - 5;
    const int M = h / 2;
    const int Q = h / 4;
    const int P = peakWidth;
    const int S = slopeWidth;
    auto limit = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };

    GraphPoint& p0 = list[0];
    const int gain = p0.yValue;
    // The gain point's row over `depth` pixels of its own range.
    auto gainRow = [&p0, gain, Bt](int depth) { return p0.yMax == 0 ? Bt : Bt - depth * gain / p0.yMax; };
    switch (filterType) {
    case Lpf24D:
    case Lpf24A:
    case Lpf18:
    case Lpf18S:
    case Lpf12:
    case Lpf6:
    case Hpf24D:
    case Hpf12A: {
        const bool highPass = filterType == Hpf24D || filterType == Hpf12A;
        GraphPoint& p1 = list[1];
        const int cut = p1.xValue;
        const int res = p1.yValue;
        p0.px = highPass ? R : 4;
        // Gain 0 lies on the bottom row and 255 on the centre. At h = 100, gain 128 gives 95 - 45
        // * 128 / 255 = 73.
        p0.py = Bt - (Bt - M) * gain / 255;
        if (highPass) {
            // P / 2 + S on the left leaves room for half the peak and the slope. For Hpf24D (P 20,
            // S 8) at w = 200 the cutoff runs from 18 to 171.
            p1.px = P / 2 + S + (w - 9 - P - P / 2 - S) * cut / 255;
            p1.py = p0.py - (M - 3) * res / 127;
        } else {
            // Here the slope needs its room on the right. For Lpf24D at w = 200 the cutoff runs
            // from 20 to 173, and the slope ends at 173 + 10 + 8 = 191 at most, short of R = 195.
            p1.px = P + (w - 9 - P - P / 2 - S) * cut / 255;
            p1.py = p0.py - (M - 4) * res / 127;
        }
        break;
    }
    case Bpf12D:
    case Bpfw:
    case Bpf6: {
        GraphPoint& p1 = list[1];
        const int cut = p0.xValue;
        p0.px = limit(4 + (w - 13 - 2 * S) * cut / 255, 4, R);
        p0.py = p0.yMax == p0.yMin ? Bt : Bt - (Bt - Q - 4) * (gain - p0.yMin) / (p0.yMax - p0.yMin);
        // The edge lies 22 pixels from the peak at value 127 and 22 + S at 0, so a higher
        // resonance gives a narrower band. With S = 24 DrawLines makes it 52 to 100 columns wide.
        p1.px = p0.px + 22 + (127 - p1.xValue) * S / 127;
        p1.py = Bt;
        break;
    }
    case Bef12:
    case Bef6: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        p0.px = 4;
        // Ten pixels more travel than the pass filters have, so full gain reaches M - 10.
        p0.py = gainRow(Bt - M + 10);
        const int L = S + 2 * P + 4;
        const int U = w - 9 - 2 * S;
        // On a narrow widget the two limits cross, and swapping them keeps the cutoff moving
        // rightward with its value. For Bef12 (P 20, S 24) the range is 68 to 143 at w = 200, but
        // 63 to 68 at w = 120.
        if (L < U)
            p1.px = p1.xMax == 0 ? L : L + (U - L) * p1.xValue / p1.xMax;
        else
            p1.px = p1.xMax == 0 ? U : U + (L - U) * p1.xValue / p1.xMax;
        p1.py = Bt;
        const int C = p1.px + 22;
        const int T = limit(C + S, 4, R);
        // The largest value puts the width point at C, 22 pixels from the cutoff, and 0 puts it at
        // T, up to S further but not past the frame.
        p2.px = p2.xMax == 0 ? C : C + (p2.xMax - p2.xValue) * (T - C) / p2.xMax;
        p2.py = p0.py;
        break;
    }
    case DualLPF: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        p0.px = 4;
        p0.py = gainRow(Bt - M);
        p1.px = P + (w - 5 - P / 2 - S - P) * p1.xValue / 255;
        p1.py = p0.py - (M - 4) * p1.yValue / 127;
        // The distance is measured from where the first curve's slope ends at full gain, P / 2 + S
        // past the cutoff; R caps it.
        p2.px = qMin(P / 2 + p1.px + S + (w - 9 - 2 * S - P) * p2.xValue / 255, R);
        p2.py = Bt;
        break;
    }
    case DualHPF: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        p0.px = R;
        p0.py = gainRow(Bt - M);
        const int E = S + P / 2;
        p1.px = p1.xMax == 0 ? E : E + (w - 5 - P / 2 - E) * p1.xValue / p1.xMax;
        p1.py = p0.py - (M - 4) * p1.yValue / 127;
        // Distance 0 lies P / 2 + S left of the cutoff, under the first curve's slope, and larger
        // values move the point right up to the cap.
        p2.px = qMin(p1.px - P / 2 - S + (w - 9 - 2 * S - P) * p2.xValue / 255, w - 5 - S - P);
        p2.py = Bt;
        break;
    }
    case DualBPF: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        p0.px = 4 + (w - 13 - 2 * S) * p0.xValue / 255;
        p0.py = Bt - (Bt - Q - 4) * gain / 255;
        // The bracket is zero or negative, so subtracting it widens the band: with S = 24 and a
        // maximum of 127, value 0 gives 46 pixels and 127 gives 22.
        p1.px = p1.xMax == 0 ? p0.px + 22 : p0.px + 22 - S * (p1.xValue - p1.xMax) / p1.xMax;
        p1.py = Bt;
        // The cap keeps the second peak from passing w - 9 - 2 * S, the furthest column the first
        // can reach.
        p2.px = qMin(p1.px + (w - 5 - S) * p2.xValue / 255, w - 9 - 2 * S + p1.px - p0.px);
        p2.py = Bt;
        break;
    }
    case DualBEF: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        GraphPoint& p3 = list[3];
        p0.px = 4;
        p0.py = gainRow(Bt - M + 10);
        p1.px = p1.xMax == 0 ? 4 : 4 + (w - 13 - 2 * S) * p1.xValue / p1.xMax;
        p1.py = Bt;
        p2.px = p2.xMax == 0 ? p1.px + 22 : p1.px + 22 - S * (p2.xValue - p2.xMax) / p2.xMax;
        p2.py = p0.py;
        p3.px = p3.xMax == 0 ? p2.px : p2.px + (w - 5 - S) * p3.xValue / p3.xMax;
        // The same limit as in DualBPF, applied to the centre of the second notch.
        p3.px = qMin(p3.px, w - 9 - 2 * S + p2.px - p1.px);
        p3.py = p0.py;
        break;
    }
    case Lpf12_Bpf6: {
        GraphPoint& p1 = list[1];
        GraphPoint& p2 = list[2];
        p0.px = 4;
        p0.py = Bt - (Bt - M) * gain / 255;
        // The distance point first: the cutoff point is placed from it.
        p2.px = 15 + (w - 63) * p2.xValue / 255;
        p2.py = p0.py;
        // The cutoff lies at or right of the distance point. The cap at w - 48 lets the slope that
        // DrawLines ends at c + 39 stop at w - 9.
        p1.px = qMin(p2.px + (w - 48) * p1.xValue / 255, w - 48);
        p1.py = p0.py - (M - 4) * p1.yValue / 127;
        break;
    }
    case Thru:
        p0.px = 4;
        p0.py = Bt - (Bt - M) * gain / 255;
        break;
    case DrumKey: {
        for (int i = 0; i < 2; ++i) {
            GraphPoint& p = list[i];
            // Both cutoffs share the columns 39 to w - 40, which leaves room for the 24 columns of
            // the high pass slope on the left; an empty range stays at 39.
            p.px = p.xMax == p.xMin ? 39 : 39 + (p.xValue - p.xMin) * (w - 79) / (p.xMax - p.xMin);
        }
        GraphPoint& p1 = list[1];
        p0.py = M;
        // The resonance lifts the point from the centre line to row 4 at most, and DrawLines takes
        // the peak's height from it.
        p1.py = p1.yMax == p1.yMin ? M : M - (p1.yValue - p1.yMin) * (M - 4) / (p1.yMax - p1.yMin);
        break;
    }
    }
}
