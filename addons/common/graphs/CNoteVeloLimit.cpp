/*
 * Maps two corner points to a note and velocity zone, draws lines through both corners and fills
 * the area they select. UpdatePoints sets the pixels and also splits the values into display
 * fields for note, octave and velocity. The fill and the corner label read those fields, so
 * UpdatePoints has to run before either of them; paintEvent calls it before building the label.
 */
#include "CNoteVeloLimit.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

const QStringList CNoteVeloLimit::noteNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

CNoteVeloLimit::CNoteVeloLimit(QWidget* parent, const char* name) : CGraphEdit(parent, name)
{
    addPoint(GraphPoint("FEkNormalElement/kNrmElmNoteLimitLow", "FEkNormalElement/kNrmElmVeloLimitLow", 0, 0));
    addPoint(GraphPoint("FEkNormalElement/kNrmElmNoteLimitHigh", "FEkNormalElement/kNrmElmVeloLimitHigh", 0, 0));
    connectMemAPI();
    lowNoteIndex = 0;
    lowVelocity = 1;
    lowOctave = -2;
    highNoteIndex = 11;
    highVelocity = 127;
    highOctave = 8;
}

void CNoteVeloLimit::UpdatePoints(PointList& list)
{
    const int w = width();
    const int h = height();
    for (GraphPoint& p : list) {
        // With w = 137 and a range of 0..127, note 60 lands on 4 + 60 * 128 / 127 = 64 and note
        // 127 on 132, the frame's right line.
        p.px = p.xMin == p.xMax ? 4 : 4 + (p.xValue - p.xMin) * (w - 9) / (p.xMax - p.xMin);
        p.py = levelRow(p, h);
    }
    if (list.size() < 2)
        return;
    const GraphPoint& low = list.at(0);
    const GraphPoint& high = list.at(1);
    // Octaves start at -2: value 60 gives index 0 and octave 3, shown as C 3.
    lowNoteIndex = static_cast<qint16>(low.xValue % 12);
    lowOctave = static_cast<qint16>(low.xValue / 12 - 2);
    lowVelocity = static_cast<qint16>(low.yValue);
    highNoteIndex = static_cast<qint16>(high.xValue % 12);
    highOctave = static_cast<qint16>(high.xValue / 12 - 2);
    highVelocity = static_cast<qint16>(high.yValue);
}

void CNoteVeloLimit::DrawLines(QPainter& painter, PointList& list)
{
    const int w = width();
    const int h = height();
    for (const GraphPoint& p : std::as_const(list)) {
        painter.drawLine(p.px, p.py, p.px, 4);
        painter.drawLine(p.px, p.py, p.px, h - 5);
        painter.drawLine(p.px, p.py, 4, p.py);
        painter.drawLine(p.px, p.py, w - 5, p.py);
    }
    fillLimitZone(painter, list);
}

void CNoteVeloLimit::fillLimitZone(QPainter& painter, PointList& list)
{
    if (list.size() < 2)
        return;
    const QColor fill = isEditable() ? palette().color(QPalette::WindowText).darker(200) : QColor(128, 128, 128);
    // Both numbers sit 24 below the parameter value, which does not affect comparing them.
    const int lowNote = lowOctave * 12 + lowNoteIndex;
    const int highNote = highOctave * 12 + highNoteIndex;
    const GraphPoint& L = list.at(0);
    const GraphPoint& U = list.at(1);
    const int R = width() - 6;
    const int B = height() - 6;
    // Inclusive pixel ranges x0..x1 by y0..y1.
    struct Range {
        int x0, x1, y0, y1;
    };
    QList<Range> zone;
    // Equal notes or equal velocities leave nothing to fill.
    if (lowNote == highNote || lowVelocity == highVelocity)
        return;
    if (lowNote < highNote) {
        if (lowVelocity < highVelocity) {
            // A higher velocity has a smaller row, so the upper corner's py is the top of the
            // range.
            zone << Range{L.px, U.px - 1, U.py, L.py - 1};
        } else {
            // Only the velocities are reversed: the bands above the low corner and below the high
            // corner are filled, between the two notes.
            zone << Range{L.px, U.px - 1, 4, L.py - 1} << Range{L.px, U.px - 1, U.py, B};
        }
    } else if (lowVelocity < highVelocity) {
        // Only the notes are reversed: the fill runs from the left edge to the high note and from
        // the low note to the right edge.
        zone << Range{4, U.px - 1, U.py, L.py - 1} << Range{L.px, R, U.py, L.py - 1};
    } else {
        zone << Range{4, U.px - 1, 4, L.py - 1} << Range{L.px, R, 4, L.py - 1} << Range{4, U.px - 1, U.py, B}
             << Range{L.px, R, U.py, B};
    }
    for (const Range& r : std::as_const(zone)) {
        // One pixel in from the right and bottom, then one pixel right and
        // down: just inside the lines through the corners.
        QRect rect(QPoint(r.x0, r.y0), QPoint(r.x1, r.y1));
        // Lines at 20 and 50 give x0 = 20 and x1 = 49, shrunk to 20..48 and shifted to 21..49.
        // Lines two pixels apart shrink to width 1 and are skipped.
        rect.setRight(rect.right() - 1);
        rect.setBottom(rect.bottom() - 1);
        if (rect.width() > 1 && rect.height() > 1)
            painter.fillRect(rect.translated(1, 1), fill);
    }
}

// Empty unless a corner is selected, so a corner that is merely hovered falls back to the value
// texts of labelFor.
QString CNoteVeloLimit::cornerLabel() const
{
    if (selectedPoint == 0)
        return noteNames.value(lowNoteIndex) + "  " + QString::number(lowOctave) + ", " + QString::number(lowVelocity);
    if (selectedPoint == 1)
        return noteNames.value(highNoteIndex) + "  " + QString::number(highOctave) + ", "
            + QString::number(highVelocity);
    return QString();
}

void CNoteVeloLimit::paintEvent(QPaintEvent* event)
{
    // The display copy is brought up to the points' values first, so the
    // label names the value being drawn, not the one of the paint before.
    UpdatePoints(points);
    setLabelText(cornerLabel());
    CGraphEdit::paintEvent(event);
}
