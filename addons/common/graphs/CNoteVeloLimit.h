#pragma once

// An element's key and velocity zone, set by two corners (low note and
// velocity, high note and velocity). Lines through the corners split the
// graph and the zone is filled; a limit pair given the wrong way round
// (low above high) fills the outer bands instead.

#include "CGraphEdit.h"

#include <QStringList>

class CNoteVeloLimit : public CGraphEdit {
    Q_OBJECT
public:
    explicit CNoteVeloLimit(QWidget* parent = nullptr, const char* name = nullptr);

    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;

    // "C" .. "B".
    static const QStringList noteNames;

public slots:
    void paintEvent(QPaintEvent* event) override;

protected:
    void fillLimitZone(QPainter& painter, PointList& list);
    // The dragged corner's label from the display copy of its values.
    QString cornerLabel() const;

    qint16 lowNoteIndex = 0;
    qint16 lowVelocity = 1;
    qint16 lowOctave = -2;
    qint16 highNoteIndex = 11;
    qint16 highVelocity = 127;
    qint16 highOctave = 8;
};
