/*
 * Builds one graph point per envelope stage from a table of parameter addresses, then lays the
 * stages end to end and joins them with lines. The constructor only remembers the type; the points
 * appear through setEnvType, which applyConnection calls when the list is still empty.
 * UpdatePoints and DrawLines both identify stages by list index, so the table's row order is part
 * of their logic.
 */
#include "CEnvelopeEdit.h"

#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace {

// x and y are the named addresses of a stage's time and level parameters; type is matched through
// stageBelongs.
struct StageRow {
    EnvType type;
    const char* x;
    const char* y;
};

// In list order per type; types 1 and 2 share their first five stages.
const StageRow kStages[] = {
    {0, "FEkNormalElementPitch/kNrmElmPEGHoldTime", "FEkNormalElementPitch/kNrmElmPEGHoldLevel"},
    {0, "FEkNormalElementPitch/kNrmElmPEGAttackTime", "FEkNormalElementPitch/kNrmElmPEGAttackLevel"},
    {0, "FEkNormalElementPitch/kNrmElmPEGDecay1Time", "FEkNormalElementPitch/kNrmElmPEGDecay1Level"},
    {0, "FEkNormalElementPitch/kNrmElmPEGDecay2Time", "FEkNormalElementPitch/kNrmElmPEGDecay2Level"},
    {0, "FEkNormalElementPitch/kNrmElmPEGReleaseTime", "FEkNormalElementPitch/kNrmElmPEGReleaseLevel"},
    {1, "", "FEkNormalElementAmplitude/kNrmElmAEGInitLevel"},
    {1, "FEkNormalElementAmplitude/kNrmElmAEGAttackTime", "FEkNormalElementAmplitude/kNrmElmAEGAttackLevel"},
    {1, "FEkNormalElementAmplitude/kNrmElmAEGDecay1Time", "FEkNormalElementAmplitude/kNrmElmAEGDecay1Level"},
    {1, "FEkNormalElementAmplitude/kNrmElmAEGDecay2Time", "FEkNormalElementAmplitude/kNrmElmAEGDecay2Level"},
    {1, "FEkNormalElementAmplitude/kNrmElmAEGReleaseTime", ""},
    {2, "FEkNormalElementAmplitude/kNrmElmAEGSustainTime", ""},
    {3, "FEkNormalElementFilter/kNrmElmFEGHoldTime", "FEkNormalElementFilter/kNrmElmFEGHoldLevel"},
    {3, "FEkNormalElementFilter/kNrmElmFEGAttackTime", "FEkNormalElementFilter/kNrmElmFEGAttackLevel"},
    {3, "FEkNormalElementFilter/kNrmElmFEGDecay1Time", "FEkNormalElementFilter/kNrmElmFEGDecay1Level"},
    {3, "FEkNormalElementFilter/kNrmElmFEGDecay2Time", "FEkNormalElementFilter/kNrmElmFEGDecay2Level"},
    {3, "FEkNormalElementFilter/kNrmElmFEGReleaseTime", "FEkNormalElementFilter/kNrmElmFEGReleaseLevel"},
    {4, "FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime", ""},
    {4, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time", "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level"},
    {4, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time", ""},
};

// The stage rows a type takes: type 2 is type 1 plus the sustain time.
bool stageBelongs(EnvType stageType, EnvType type)
{
    // Type 2 gets six points: 0 to 4 from type 1, release being 4, then the sustain time as 5.
    if (type == 2)
        return stageType == 1 || stageType == 2;
    return stageType == type;
}

// The sustain segment after decay 2.
constexpr int kSustainWidth = 20;

} // namespace

CEnvelopeEdit::CEnvelopeEdit(EnvType type, QWidget* parent, const char* name) : CGraphEdit(parent, name), envType(type)
{
    drawCentreLine = true;
}

int CEnvelopeEdit::timeWidth(EnvType type)
{
    // The widths keep the whole envelope near the same length. Types 0 and 3 reach 4 + 5 * 22 + 20
    // = 134 pixels, types 1 and 2 reach 4 + 4 * 27 + 20 = 132, and type 4, which has no fourth
    // point and so no sustain segment, 4 + 3 * 40 = 124.
    switch (type) {
    case 0:
    case 3:
        return 22;
    case 4:
        return 40;
    default:
        return 27;
    }
}

void CEnvelopeEdit::setEnvType(const EnvType type)
{
    envType = type;
    clearPoints();
    for (const StageRow& s : kStages)
        if (stageBelongs(s.type, type))
            addPoint(GraphPoint(QString::fromLatin1(s.x), QString::fromLatin1(s.y), 0, 0));
    // The second point's time becomes the widget's own address: the attack time for types 0 to 3,
    // the decay 1 time for type 4.
    if (points.size() >= 2)
        setNamedAddress(points.at(1).xAddress);
    connectMemAPI();
    update();
}

void CEnvelopeEdit::applyConnection(int number)
{
    CGraphEdit::applyConnection(number);
    // Builds the points on the first connection and leaves an existing list alone. A type without
    // table rows stays empty, so it comes through here on every call.
    if (points.isEmpty())
        setEnvType(envType);
}

void CEnvelopeEdit::UpdatePoints(PointList& list)
{
    const int h = height();
    const int W = timeWidth(envType);
    int c = 4;
    for (int i = 0; i < list.size(); ++i) {
        GraphPoint& p = list[i];
        // An empty range adds no width and avoids a division by zero. For type 1, value 64 in a
        // range of 0 to 127 adds 64 * 27 / 127 = 13 pixels.
        const int dx = p.xMin == p.xMax ? 0 : (p.xValue - p.xMin) * W / (p.xMax - p.xMin);
        p.px = c + dx;
        p.py = levelRow(p, h);
        // Only the middle point of a drum key has a level parameter, so the attack peak is fixed
        // at the top and the end at the bottom.
        if (envType == 4) {
            if (i == 0)
                p.py = 4;
            else if (i == 2)
                p.py = h - 5;
        }
        // The initial level has no time, so its point stays on the left edge.
        if ((envType == 1 || envType == 2) && i == 0)
            p.px = 4;
        if (envType == 2 && i == 4)
            p.py = h - 5;
        c = p.px;
        if (i == 3)
            c += kSustainWidth;
        // Release and sustain time both start at the end of the sustain segment, so point 5 is
        // measured from there and not from the end of the release.
        if (envType == 2 && i == 4)
            c = list.at(3).px + kSustainWidth;
    }
}

void CEnvelopeEdit::DrawLines(QPainter& painter, PointList& list)
{
    const int h = height();
    // The bottom left corner suits the drum key's rising attack. Types 0 and 3 start level with
    // their first point, and types 1 and 2 start on it, so the loop skips it.
    QPoint start(4, h - 5);
    int first = 0;
    if (!list.isEmpty()) {
        if (envType == 0 || envType == 3) {
            start = QPoint(4, list.at(0).py);
        } else if (envType == 1 || envType == 2) {
            start = QPoint(list.at(0).px, list.at(0).py);
            first = 1;
        }
    }
    // The triangle between the two alternative endings is filled before the lines, which then lie
    // on top of it.
    if (envType == 2 && list.size() >= 6) {
        const QPoint sustainEnd(list.at(3).px + kSustainWidth, list.at(3).py);
        const QColor fill = isEditable() ? palette().color(QPalette::WindowText).darker(200) : QColor(128, 128, 128);
        const QPen pen = painter.pen();
        const QBrush brush = painter.brush();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(QPolygon({sustainEnd, QPoint(list.at(4).px, list.at(4).py),
                                      QPoint(list.at(5).px, list.at(5).py)}));
        // The strokes below need the caller's pen again.
        painter.setBrush(brush);
        painter.setPen(pen);
    }
    for (int i = first; i < list.size(); ++i) {
        const QPoint at(list.at(i).px, list.at(i).py);
        painter.drawLine(start, at);
        start = at;
        if (i == 3) {
            const QPoint end(at.x() + kSustainWidth, at.y());
            painter.drawLine(at, end);
            start = end;
        }
        // Goes back to the sustain end, so the last line fans out from there beside the release
        // line.
        if (envType == 2 && i == 4)
            start = QPoint(list.at(3).px + kSustainWidth, list.at(3).py);
    }
}
