#pragma once

// The filter graph of an element or a drum key: the response of one of
// twenty filter types, its cutoff, resonance, gain and distance as points.
// The layout of the points is in CFilterEdit.cpp, the curves in
// CFilterCurves.cpp.

#include "CGraphEdit.h"

#include <array>

class CFilterEdit : public CGraphEdit {
    Q_OBJECT
    Q_PROPERTY(FilterType filterType READ getFilterType WRITE setFilterType)
public:
    enum FilterType : int {
        Lpf24D = 0,
        Lpf24A = 1,
        Lpf18 = 2,
        Lpf18S = 3,
        Lpf12 = 4,
        Lpf6 = 5,
        Hpf24D = 6,
        Hpf12A = 7,
        Bpf12D = 8,
        Bpfw = 9,
        Bpf6 = 10,
        Bef12 = 11,
        Bef6 = 12,
        DualLPF = 13,
        DualHPF = 14,
        DualBPF = 15,
        DualBEF = 16,
        Lpf12_Bpf6 = 17,
        Thru = 18,
        DrumKey = 19,
    };

    struct PointSpec {
        int xSlot;
        int ySlot;
    };
    struct FilterTypeRow {
        char name[12];
        int number;
        int peakWidth;
        int slopeWidth;
        bool centreLine;
        int pointCount;
        PointSpec pointAxes[4];
    };
    static const FilterTypeRow filterTypeTable[20];
    // The first row carrying the number; null for none.
    static const FilterTypeRow* findRow(int number);

    explicit CFilterEdit(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFilterEdit() override;

    FilterType getFilterType() const { return filterType; }
    int getPeakWidth() const { return peakWidth; }
    int getSlopeWidth() const { return slopeWidth; }

    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;
    // A half-sine arc over n columns from (x0, y0), a pixels high at its
    // middle (a dip for a negative a); segments ending on or below the
    // frame's bottom, or starting on or left of its left edge, are left out.
    void drawSineArc(QPainter& painter, int x0, int y0, int n, int a);

public slots:
    // Always rebuilds the points, also for the current type.
    void setFilterType(FilterType type);
    void paintEvent(QPaintEvent* event) override;

protected:
    // The run of a slope at the gain point's value, S x gain / gainMax.
    double slopeRun(const PointList& list, int S) const;

    FilterType filterType;
    int peakWidth = 0;
    int slopeWidth = 0;
    std::array<QString, 6> addressSlots;
};
