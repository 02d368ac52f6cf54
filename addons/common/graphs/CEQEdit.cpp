/*
 * Binds two graph points to equaliser parameters and draws the resulting response curve. A type
 * change rebuilds the points from the address slots chosen at construction, UpdatePoints turns
 * their values into pixels, and DrawLines works from those pixels alone. Types without points need
 * no positions and are drawn from the widget's size.
 */
#include "CEQEdit.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kArcPi = 3.1415279;

// Slots 0 to 3 serve type 0 as two frequency and gain pairs; slots 4 to 6 serve type 1, which uses
// the first pair again and adds the resonance. setEQType relies on this order.
const char* const kNormalSlots[7] = {
    "FEkNormalElementEQ/kNrmElmEQ1Freq", "FEkNormalElementEQ/kNrmElmEQ1Gain",    "FEkNormalElementEQ/kNrmElmEQ2Freq",
    "FEkNormalElementEQ/kNrmElmEQ2Gain", "FEkNormalElementEQ/kNrmElmEQ1Freq",    "FEkNormalElementEQ/kNrmElmEQ1Gain",
    "FEkNormalElementEQ/kNrmElmEQResonance",
};
const char* const kDrumSlots[7] = {
    "FEkDrumKeyEQ/kDrmKeyEQ1Freq", "FEkDrumKeyEQ/kDrmKeyEQ1Gain", "FEkDrumKeyEQ/kDrmKeyEQ2Freq",
    "FEkDrumKeyEQ/kDrmKeyEQ2Gain", "FEkDrumKeyEQ/kDrmKeyEQ1Freq", "FEkDrumKeyEQ/kDrmKeyEQ1Gain",
    "FEkDrumKeyEQ/kDrmKeyEQResonance",
};

} // namespace

CEQEdit::CEQEdit(int addressSet, QWidget* parent, const char* name) : CGraphEdit(parent, name)
{
    eqType = 5;
    // An address set other than 0 or 1 leaves all seven slots as null strings.
    const char* const* names = addressSet == 0 ? kNormalSlots : addressSet == 1 ? kDrumSlots : nullptr;
    if (names)
        for (int i = 0; i < 7; ++i)
            eqAddressSlots[i] = QString::fromLatin1(names[i]);
    drawCentreLine = true;
}

CEQEdit::~CEQEdit() = default;

void CEQEdit::setEQType(EQType type)
{
    if (type == eqType)
        return;
    eqType = type;
    // The old points go first, so types other than 0 and 1 end with an empty list, which
    // UpdatePoints leaves alone.
    clearPoints();
    if (type == 0) {
        addPoint(GraphPoint(eqAddressSlots[0], eqAddressSlots[1], 0, 0));
        addPoint(GraphPoint(eqAddressSlots[2], eqAddressSlots[3], 0, 0));
    } else if (type == 1) {
        addPoint(GraphPoint(eqAddressSlots[4], eqAddressSlots[5], 0, 0));
        addPoint(GraphPoint(eqAddressSlots[6], QString(), 0, 0));
    }
    connectMemAPI();
    update();
}

void CEQEdit::UpdatePoints(PointList& list)
{
    if ((eqType != 0 && eqType != 1) || list.size() < 2)
        return;
    const int w = width();
    const int h = height();
    const int M = h / 2;
    GraphPoint& p0 = list[0];
    GraphPoint& p1 = list[1];
    if (eqType == 0) {
        // The first band runs from column 39 to w - 5, the second from 75 to w - 5. At w = 200, a
        // value halfway through its range puts the first at 39 + 78 = 117.
        p0.px = p0.xMax == p0.xMin ? 39 : 39 + (p0.xValue - p0.xMin) * (w - 44) / (p0.xMax - p0.xMin);
        p1.px = p1.xMax == p1.xMin ? 75 : 75 + (p1.xValue - p1.xMin) * (w - 80) / (p1.xMax - p1.xMin);
        p0.py = levelRow(p0, h);
        p1.py = levelRow(p1, h);
    } else {
        // d is half the hump's width, 5 to 20 pixels. The 69 leaves room for it: at d = 20 and the
        // highest frequency the hump ends at 44 + (w - 69) + 20 = w - 5.
        const int d = p1.xMax == p1.xMin ? 5 : 5 + (p1.xValue - p1.xMin) * 15 / (p1.xMax - p1.xMin);
        p0.px = p0.xMax == p0.xMin ? d + 24 : d + 24 + (w - 69) * (p0.xValue - p0.xMin) / (p0.xMax - p0.xMin);
        p0.py = levelRow(p0, h);
        p1.px = p0.px + d;
        p1.py = M;
    }
}

void CEQEdit::drawShelfStep(QPainter& painter, int x0, int y0, int n, int a)
{
    const int R = width() - 5;
    // The wave swings by half around base. With y0 = 40, a = 20 and n = 20 it runs about row 30
    // and ends at 20; an odd a ends one pixel short because half is truncated.
    const int half = a / 2;
    const int base = y0 - half;
    int previous = y0;
    for (int i = 0; i < n; ++i) {
        const int y = static_cast<int>(base - half * std::sin(((i + 1) / static_cast<double>(n) - 0.5) * kArcPi));
        if (x0 + i < R && x0 + i + 1 < R)
            painter.drawLine(x0 + i, previous, x0 + i + 1, y);
        previous = y;
    }
}

void CEQEdit::drawPeakHump(QPainter& painter, int x0, int y0, int n, int a)
{
    for (int i = 0; i < n; ++i) {
        const int y = static_cast<int>(y0 - a * std::sin((i + 1) / static_cast<double>(n) * kArcPi));
        painter.drawLine(x0 + i, y0, x0 + i + 1, y);
    }
}

void CEQEdit::DrawLines(QPainter& painter, PointList& list)
{
    const int h = height();
    const int R = width() - 5;
    const int M = h / 2;
    switch (eqType) {
    case 0: {
        if (list.size() < 2)
            return;
        const GraphPoint& p0 = list.at(0);
        const GraphPoint& p1 = list.at(1);
        painter.drawLine(4, p0.py, p0.px, p0.py);
        // The offset is positive when the point lies below the centre, so the step always leads
        // from the point's row back to M. The second band does the reverse, starting 20 columns
        // before its point.
        drawShelfStep(painter, p0.px, p0.py, 20, p0.py - M);
        if (p0.px + 20 < R)
            painter.drawLine(R, M, p0.px + 20, M);
        painter.drawLine(4, M, p1.px - 20, M);
        drawShelfStep(painter, p1.px - 20, M, 20, M - p1.py);
        painter.drawLine(R, p1.py, p1.px, p1.py);
        break;
    }
    case 1: {
        if (list.size() < 2)
            return;
        const GraphPoint& p0 = list.at(0);
        // Recovers the half width that UpdatePoints stored as the distance between the two points.
        const int e = list.at(1).px - p0.px;
        painter.drawLine(4, M, p0.px - e, M);
        // A point below the centre makes the amplitude negative, and the hump hangs downward.
        drawPeakHump(painter, p0.px - e, M, 2 * e, M - p0.py);
        painter.drawLine(R, M, p0.px + e, M);
        break;
    }
    case 2:
    case 3:
    case 4: {
        const double share = eqType == 2 ? 0.4 : eqType == 3 ? 0.3 : 0.1;
        const int y = static_cast<int>(h * share);
        painter.drawLine(4, y, R, y);
        break;
    }
    case 5:
        painter.drawLine(4, M, R, M);
        break;
    default:
        break;
    }
}
