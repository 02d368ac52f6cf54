#pragma once

// The time shape of the common LFO: delay, fade-in, hold and fade-out as
// consecutive segments around the centre line, one horizontally dragged
// point at the end of each.

#include "CGraphEdit.h"

class CCommonLFO : public CGraphEdit {
    Q_OBJECT
public:
    explicit CCommonLFO(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCommonLFO() override;

    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;
};
