#pragma once

// The step graph of the user LFO: one vertically dragged point per step
// (2 to 16), the wave drawn by the slope type, and eight ready-made waves.

#include "CGraphEdit.h"

#include <functional>

class CUserLFO : public CGraphEdit {
    Q_OBJECT
public:
    // Where "Random" takes its numbers: seed once, then draw.
    using RandomSeed = std::function<void()>;
    using RandomDraw = std::function<int()>;

    explicit CUserLFO(QWidget* parent = nullptr, const char* name = nullptr);
    ~CUserLFO() override;

    // Number of steps of a step-count index (16 from 7 up, 2 below 0).
    static int stepCount(int index);
    // The level a template gives step i of n; -1 for a template without
    // fixed levels.
    static int templateValue(int templateNumber, int i, int n);

    // Binds the slope and the step count (again on every call, releasing the
    // notifiers of an earlier call) and shows their current values.
    void connectNotifiers();
    void setStepValue(int index, int value);
    // Writes every step's level twice (0, then its own) with MIDI
    // suppressed, keeping the edit buffer's dirty flag.
    void refreshStepValues();
    // The C library's generator seeded with the time unless replaced.
    void setRandomSource(RandomSeed seed, RandomDraw draw);

    int slopeType() const { return slope; }

    void UpdatePoints(PointList& list) override;
    void DrawLines(QPainter& painter, PointList& list) override;

public slots:
    void setFromTemplate(int templateNumber);

protected slots:
    void slopeChanged(int type);
    void stepsChanged(int index);

protected:
    qint32 slope = 0;
    CSimpleNotifier* slopeNotifier = nullptr;
    CSimpleNotifier* stepCountNotifier = nullptr;

private:
    RandomSeed m_seed;
    RandomDraw m_draw;
};
