/*
 * Turns four time parameters into a chain of pixel positions and draws them as an outline opening
 * and closing around the centre line; drawing reads only the positions UpdatePoints stored.
 */
#include "CCommonLFO.h"

#include <QPainter>

namespace {

// The upper and lower level lie this far from the centre line.
constexpr int kLift = 20;

} // namespace

CCommonLFO::CCommonLFO(QWidget* parent, const char* name) : CGraphEdit(parent, name)
{
    drawCentreLine = true;
    // The order fixes the indices used below: 0 delay, 1 fade-in, 2 hold, 3 fade-out.
    addPoint(GraphPoint("FEkNormalCommonLFO/kNrmComLFODelayTime", QString(), 0, 0));
    addPoint(GraphPoint("FEkNormalCommonLFO/kNrmComLFOFadeInTime", QString(), 0, 0));
    addPoint(GraphPoint("FEkNormalCommonLFO/kNrmComLFOHoldTime", QString(), 0, 0));
    addPoint(GraphPoint("FEkNormalCommonLFO/kNrmComLFOFadeOutTime", QString(), 0, 0));
    setNamedAddress("FEkNormalCommonLFO/kNrmComLFODelayTime");
    connectMemAPI();
}

CCommonLFO::~CCommonLFO() = default;

void CCommonLFO::UpdatePoints(PointList& list)
{
    const int mid = height() / 2;
    // At a width of 200 seg is 48, so four times at maximum end at 4 + 4 * 48 = 196, still inside
    // the widget.
    const int seg = width() / 4 - 2;
    int x = 4;
    for (int i = 0; i < list.size(); ++i) {
        GraphPoint& p = list[i];
        x += p.xMax == p.xMin ? 0 : (p.xValue - p.xMin) * seg / (p.xMax - p.xMin);
        p.px = x;
        p.py = (i == 1 || i == 2) ? mid - kLift : mid;
    }
}

void CCommonLFO::DrawLines(QPainter& painter, PointList& list)
{
    if (list.size() < 4)
        return;
    const int mid = height() / 2;
    auto at = [&list](int i) { return QPoint(list.at(i).px, list.at(i).py); };
    painter.drawLine(QPoint(4, mid), at(0));
    painter.drawLine(at(0), at(1));
    painter.drawLine(at(1), at(2));
    painter.drawLine(at(2), at(3));
    // The points hold only the upper contour, so the lower one is mirrored here from their
    // columns.
    painter.drawLine(at(0), QPoint(list.at(1).px, mid + kLift));
    painter.drawLine(QPoint(list.at(1).px, mid + kLift), QPoint(list.at(2).px, mid + kLift));
    painter.drawLine(QPoint(list.at(2).px, mid + kLift), at(3));
}
