// The response curves of the filter graph, drawn from the points' pixel
// positions alone: pass bands as lines, peaks, bumps and notches as
// half-sine arcs sampled once per column, slopes as lines whose run follows
// the gain.

#include "CFilterEdit.h"

#include <QPainter>

#include <cmath>

namespace {

// Slightly less than pi: an upward arc's last sample ends one pixel above
// its start.
constexpr double kArcPi = 3.1415279;

int limited(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

void CFilterEdit::drawSineArc(QPainter& painter, int x0, int y0, int n, int a)
{
    // A positive a arcs upward, a negative one dips. With y0 = 60, a = 20 and n = 30 the peak is
    // sample 15 at row 40. Strokes reaching the bottom row or starting at column 4 or less are
    // skipped, but previous still advances, so the curve resumes at the right height.
    const int Bt = height() - 5;
    int previous = y0;
    for (int i = 0; i < n; ++i) {
        const int y = static_cast<int>(y0 - a * std::sin((i + 1) / static_cast<double>(n) * kArcPi));
        if (y < Bt && x0 + i > 4)
            painter.drawLine(x0 + i, previous, x0 + i + 1, y);
        previous = y;
    }
}

double CFilterEdit::slopeRun(const PointList& list, int S) const
{
    const GraphPoint& gainPoint = list.at(0);
    // An empty gain range (an unbound graph) has no run to scale.
    if (gainPoint.yMax == 0)
        return 0.0;
    // With S = 24 and a range up to 255, a gain of 127 gives a run of about 12 pixels. Where the
    // pass band's height also follows the gain, the slope keeps its steepness.
    return S / static_cast<double>(gainPoint.yMax) * gainPoint.yValue;
}

void CFilterEdit::DrawLines(QPainter& painter, PointList& list)
{
    const FilterTypeRow* row = findRow(filterType);
    // This check keeps the fixed indices below, up to list.at(3), within the list.
    if (!row || list.size() < row->pointCount || list.isEmpty())
        return;
    const int h = height();
    const int R = width() - 5;
    const int Bt = h - 5;
    const int M = h / 2;
    const int P = peakWidth;
    const int S = slopeWidth;
    const int y0 = list.at(0).py;
    // r is how far the second point stands above the first, which is the resonance peak's height;
    // c is the second point's column. A single point, as in Thru, leaves both at 0.
    const int r = list.size() > 1 ? list.at(0).py - list.at(1).py : 0;
    const int c = list.size() > 1 ? list.at(1).px : 0;

    switch (filterType) {
    case Lpf24D:
    case Lpf24A:
    case Lpf18:
    case Lpf18S:
    case Lpf12:
    case Lpf6: {
        painter.drawLine(4, y0, c - P / 2, y0);
        drawSineArc(painter, c - P / 2, y0, P, r);
        const float run = static_cast<float>(slopeRun(list, S));
        const int xe = limited(static_cast<int>(c + P / 2 + static_cast<double>(run)), 4, R);
        // The slope always ends on the bottom row; only its column is limited, so near the edge it
        // is drawn steeper.
        painter.drawLine(c + P / 2, y0, xe, Bt);
        break;
    }
    case Hpf24D:
    case Hpf12A: {
        painter.drawLine(R, y0, c + P / 2, y0);
        drawSineArc(painter, c - P / 2, y0, P, r);
        const float run = static_cast<float>(slopeRun(list, S));
        const int xe = qMax(static_cast<int>((c - P / 2) - static_cast<double>(run)), 4);
        painter.drawLine(c - P / 2, y0, xe, Bt);
        break;
    }
    case Bpf12D:
    case Bpfw:
    case Bpf6: {
        // The second point marks the band's edge 4 pixels inside the arc's end, hence the 8 added
        // to the doubled distance.
        const int n = 2 * (list.at(1).px - list.at(0).px) + 8;
        const int d = 3 * h / 4;
        // The base lies d below the point, so the arc peaks at y0. At h = 100 and y0 = 30 the base
        // is row 105, and drawSineArc drops what falls at row 95 or lower.
        drawSineArc(painter, list.at(0).px - n / 2, y0 + d, n, d);
        break;
    }
    case Bef12:
    case Bef6: {
        const int n = 2 * (list.at(2).px - list.at(1).px);
        painter.drawLine(list.at(0).px, y0, c - n / 2, y0);
        // The extra 10 matches the 10 pixels UpdatePoints adds to the gain's travel, so even at
        // full gain, with y0 at M - 10, the notch reaches the bottom.
        drawSineArc(painter, c - n / 2, y0, n, -M - 10);
        painter.drawLine(c + n / 2, y0, R, y0);
        break;
    }
    case DualLPF: {
        // Takes off the S + P / 2 that UpdatePoints put between cutoff and distance point, so at
        // distance 0 both curves coincide. The two places must change together.
        const int c2 = list.at(2).px - S - P / 2;
        const int ye = limited(y0 + M, 4, Bt);
        const double run = slopeRun(list, S);
        for (int k : {c, c2}) {
            painter.drawLine(4, y0, k - P / 2, y0);
            drawSineArc(painter, k - P / 2, y0, P, r);
            painter.drawLine(k + P / 2, y0, static_cast<int>(k + P / 2 + run), ye);
        }
        break;
    }
    case DualHPF: {
        // The mirror of DualLPF: UpdatePoints set this point P / 2 + S to the left.
        const int c2 = list.at(2).px + P / 2 + S;
        const int ye = limited(y0 + M, 4, Bt);
        const float run = static_cast<float>(slopeRun(list, S));
        for (int k : {c, c2}) {
            painter.drawLine(R, y0, k + P / 2, y0);
            drawSineArc(painter, k - P / 2, y0, P, r);
            painter.drawLine(k - P / 2, y0, limited(static_cast<int>((k - P / 2) - static_cast<double>(run)), 4, R),
                             ye);
        }
        break;
    }
    case DualBPF: {
        const int n = 2 * (list.at(1).px - list.at(0).px) + 8;
        const int d = 3 * h / 4;
        drawSineArc(painter, list.at(0).px - n / 2, y0 + d, n, d);
        // The second arc has the first one's width and ends 4 pixels after its own point, just as
        // the first ends 4 pixels after list.at(1).
        drawSineArc(painter, list.at(2).px + 4 - n, y0 + d, n, d);
        break;
    }
    case DualBEF: {
        const int n = 2 * (list.at(2).px - list.at(1).px);
        const int p3 = list.at(3).px;
        painter.drawLine(4, y0, c - n / 2, y0);
        drawSineArc(painter, c - n / 2, y0, n, -M);
        painter.drawLine(R, y0, c + n / 2, y0);
        painter.drawLine(4, y0, p3 - n, y0);
        // The second notch ends at p3, as the first ends at list.at(2), with the same width.
        drawSineArc(painter, p3 - n, y0, n, -M);
        painter.drawLine(R, y0, p3, y0);
        break;
    }
    case Lpf12_Bpf6: {
        painter.drawLine(4, y0, c - 15, y0);
        drawSineArc(painter, c - 15, y0, 30, r);
        painter.drawLine(c + 15, y0, limited(c + 39, 4, R), y0 + M);
        // The band narrows as the peak grows: with M = 50, r = 0 gives 200 columns and the largest
        // r, 46, gives 16.
        const int n = 4 * (M - r);
        drawSineArc(painter, list.at(2).px - n / 2, y0 + M, n, M);
        break;
    }
    case Thru:
        painter.drawLine(4, y0, R, y0);
        break;
    case DrumKey: {
        // The drum key draws with the widths of the "Lpf12" row.
        const FilterTypeRow* lpf12 = findRow(Lpf12);
        // The row is in the table, so the lookup cannot return null.
        const int dp = lpf12->peakWidth;
        const int ds = lpf12->slopeWidth;
        const int hp = list.at(0).px;
        // The high pass climbs over a fixed 24 columns to the centre line; the low pass follows
        // with its own band, peak and slope.
        painter.drawLine(hp - 24, Bt, hp, M);
        painter.drawLine(hp, M, R, M);
        painter.drawLine(4, M, c - dp / 2, M);
        drawSineArc(painter, c - dp / 2, M, dp, M - list.at(1).py);
        painter.drawLine(c + dp / 2, M, limited(c + dp / 2 + ds, 4, R), Bt);
        break;
    }
    }
}
