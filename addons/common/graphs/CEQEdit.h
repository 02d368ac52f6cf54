#pragma once

// The equaliser graph of an element (address set 0) or a drum key (1):
// type 0 two shelving bands, 1 one peaking band, 2 to 5 flat lines.

#include "CGraphEdit.h"

#include <array>

using EQType = int;

class CEQEdit : public CGraphEdit {
    Q_OBJECT
    Q_PROPERTY(EQType eqType READ getEQType WRITE setEQType)
public:
    CEQEdit(int addressSet, QWidget* parent = nullptr, const char* name = nullptr);
    ~CEQEdit() override;

    EQType getEQType() const { return eqType; }

    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;
    // Half a cosine wave from y0 to about y0 - a over n columns; nothing at
    // or right of the frame's right edge.
    void drawShelfStep(QPainter& painter, int x0, int y0, int n, int a);
    // A half-sine hump over n columns, every stroke from the base line y0.
    void drawPeakHump(QPainter& painter, int x0, int y0, int n, int a);

public slots:
    // The current type is ignored: no rebuild, no binding.
    void setEQType(EQType type);

protected:
    EQType eqType = 5;
    std::array<QString, 7> eqAddressSlots;
};
