#pragma once

// The graph of an envelope generator: one point per stage, time to the
// right and level upward; each stage starts where the previous one ended.
// Types: 0 pitch, 1 amplitude, 2 amplitude with the half-damper sustain
// time, 3 filter (elements of a normal voice), 4 amplitude of a drum key;
// any other type has no points.

#include "CGraphEdit.h"

using EnvType = int;

class CEnvelopeEdit : public CGraphEdit {
    Q_OBJECT
public:
    CEnvelopeEdit(EnvType type, QWidget* parent = nullptr, const char* name = nullptr);

    EnvType getEnvType() const { return envType; }
    // The most pixels one time parameter of the type can add.
    static int timeWidth(EnvType type);

    void applyConnection(int number) override;

public slots:
    // Always rebuilds the points, also for the current type.
    void setEnvType(const EnvType type);
    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;

protected:
    EnvType envType;
};
