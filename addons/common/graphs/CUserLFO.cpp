/*
 * Edits a stepped wave in which each point is one step's level, and draws it with one of four
 * slope styles. Two notifiers of its own follow the slope and the step count, and a new count
 * rebuilds the whole point list and binds it again through the base. connectNotifiers has to run
 * before the graph has points. Templates write through the notifiers rather than into the points,
 * so the values come back by the normal report path.
 */
#include "CUserLFO.h"

#include "MidiSuppressGuard.h"

#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QPainter>

#include <cstdlib>
#include <ctime>

namespace {

const char* const kSlopeAddress = "FEkNormalCommonLFO/kNrmComUserWaveSlope";
const char* const kStepCountAddress = "FEkNormalCommonLFO/kNrmComUserWaveTotalStep";
const char* const kStepValueAddress = "FEkNormalCommonLFO/kNrmComUserWaveStepValue";

} // namespace

CUserLFO::CUserLFO(QWidget* parent, const char* name)
    : CGraphEdit(parent, name), m_seed([] { std::srand(static_cast<unsigned>(std::time(nullptr))); }),
      m_draw([] { return std::rand(); })
{
    drawCentreLine = true;
}

CUserLFO::~CUserLFO()
{
    // These two are not in the point list, so the base's clearPoints would not release them.
    releaseNotifier(slopeNotifier);
    releaseNotifier(stepCountNotifier);
}

int CUserLFO::stepCount(int index)
{
    static const int steps[] = {2, 3, 4, 6, 8, 12, 16};
    // Out-of-range indexes are clamped: -1 gives 2 steps and 9 gives 16.
    if (index < 0)
        return steps[0];
    return index < 7 ? steps[index] : 16;
}

int CUserLFO::templateValue(int templateNumber, int i, int n)
{
    switch (templateNumber) {
    case 1:
        return 0;
    case 2:
        return 64;
    case 3:
        return 127;
    case 4:
        // A single step would divide by zero, hence the separate case. Four steps give 0, 42, 84,
        // 127, and the falling template below gives 127, 85, 43, 0.
        return n == 1 ? 0 : 127 * i / (n - 1);
    case 5:
        return n == 1 ? 127 : 127 - 127 * i / (n - 1);
    case 6:
        return i % 2 == 0 ? 127 : 0;
    case 7:
        return i % 2 == 0 ? 0 : 127;
    default:
        // Marks an unknown template; setFromTemplate passes only 1 to 7.
        return -1;
    }
}

void CUserLFO::setRandomSource(RandomSeed seed, RandomDraw draw)
{
    // An empty seed skips seeding, while an empty draw turns template 0 into no change at all.
    m_seed = std::move(seed);
    m_draw = std::move(draw);
}

void CUserLFO::connectNotifiers()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // A rebinding replaces the notifiers of the binding before.
    releaseNotifier(slopeNotifier);
    releaseNotifier(stepCountNotifier);
    slopeNotifier = new CSimpleNotifier(this, nullptr);
    CSimpleNotifier::Create(*api, this, kSlopeAddress, 0, SLOT(slopeChanged(int)), slopeNotifier, nullptr);
    stepCountNotifier = new CSimpleNotifier(this, nullptr);
    CSimpleNotifier::Create(*api, this, kStepCountAddress, 0, SLOT(stepsChanged(int)), stepCountNotifier, nullptr);
    // Binding reports nothing by itself: the graph shows the voice's slope
    // and steps now, not at their next change.
    slopeChanged(slopeNotifier->getValue());
    // Builds and binds the points, so it has to come before refreshStepValues, which walks them.
    stepsChanged(stepCountNotifier->getValue());
    refreshStepValues();
}

void CUserLFO::slopeChanged(int type)
{
    slope = type;
    update();
}

void CUserLFO::stepsChanged(int index)
{
    const int n = stepCount(index);
    // Releases the old notifiers with their points. The list is always rebuilt, even for the same
    // count.
    if (!points.isEmpty())
        clearPoints();
    // Addresses count from 1 while points count from 0: point 0 is bound to the address ending in
    // 1. With no x address, a step drags only vertically.
    for (int step = 1; step <= n; ++step)
        addPoint(GraphPoint(QString(), QString::fromLatin1(kStepValueAddress) + QString::number(step), 0, 0));
    connectMemAPI();
    update();
}

void CUserLFO::setStepValue(int index, int value)
{
    // An index outside the list or a step that is not bound is ignored.
    if (index < 0 || index >= points.size() || !points.at(index).yNotifier)
        return;
    points.at(index).yNotifier->setValue(value);
}

void CUserLFO::setFromTemplate(int templateNumber)
{
    // While disabled, the graph paints no curve, so repaints set off by the writes do not show
    // half a template.
    setEnabled(false);
    if (templateNumber == 0) {
        if (slopeNotifier && stepCountNotifier && m_draw) {
            if (m_seed)
                m_seed();
            // The draw order is fixed: slope, count, then one draw per level. Draws of 9 and 12
            // give slope 1 and count index 5, so 12 level draws follow.
            const int a = m_draw();
            const int b = m_draw();
            slopeNotifier->setValue(a % 4);
            const int countIndex = b % 7;
            stepCountNotifier->setValue(countIndex);
            // The levels are for the count just written, also where the
            // count's report has not reached the graph yet.
            if (points.size() != stepCount(countIndex))
                stepsChanged(countIndex);
            for (int i = 0; i < points.size(); ++i)
                setStepValue(i, m_draw() % 128);
        }
    } else if (templateNumber >= 1 && templateNumber <= 7) {
        for (int i = 0; i < points.size(); ++i)
            setStepValue(i, templateValue(templateNumber, i, static_cast<int>(points.size())));
        // The rising and falling templates use slope 3, joined by straight lines; the others use
        // slope 0, flat steps.
        if (slopeNotifier)
            slopeNotifier->setValue(templateNumber == 4 || templateNumber == 5 ? 3 : 0);
    }
    setEnabled(true);
}

void CUserLFO::refreshStepValues()
{
    IMemAPI* api = memAPI();
    QObject* document = api ? api->MAPI_qself() : nullptr;
    IHalvarVoiceData* voices = document ? qobject_cast<IHalvarVoiceData*>(document) : nullptr;
    if (!voices)
        return;
    voices->suppressMIDI(true);
    MidiSuppressGuard guard(voices);
    // Read before the loop and put back after it, so the writes below leave the flag as it was
    // found.
    const bool dirty = voices->isEditBufferDirty();
    for (int i = 0; i < points.size(); ++i) {
        CSimpleNotifier* n = points.at(i).yNotifier;
        if (!n)
            continue;
        const int value = n->getValue();
        // Writing 0 first makes the second write a real change for any value other than 0. MIDI is
        // suppressed, so the passing zeros are not sent out.
        n->setValue(0);
        n->setValue(value);
    }
    voices->setEditBufferDirty(dirty);
    guard.disarm();
    voices->suppressMIDI(false);
}

void CUserLFO::UpdatePoints(PointList& list)
{
    const int W = width();
    const int H = height();
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        GraphPoint& p = list[i];
        // The steps share the width evenly: with W = 169 and four steps they start at 4, 44, 84
        // and 124. An empty list never reaches the division.
        p.px = 4 + i * (W - 9) / n;
        // The same row as levelRow gives, written with a negative factor; truncation toward zero
        // makes both agree.
        p.py = p.yMax == p.yMin ? H - 5 : (H - 5) + (p.yValue - p.yMin) * (4 - (H - 5)) / (p.yMax - p.yMin);
    }
}

void CUserLFO::DrawLines(QPainter& painter, PointList& list)
{
    if (list.isEmpty())
        return;
    const int right = width() - 5;
    const int firstY = list.at(0).py;
    // The first point also sits at x = 4, so its own segment has no length.
    QPoint previous(4, firstY);
    for (const GraphPoint& p : std::as_const(list)) {
        const QPoint at(p.px, p.py);
        auto step = [&] {
            painter.drawLine(previous, QPoint(at.x(), previous.y()));
            painter.drawLine(QPoint(at.x(), previous.y()), at);
        };
        auto ramp = [&] { painter.drawLine(previous, at); };
        switch (slope) {
        case 0:
            step();
            break;
        case 1:
            // A larger row is a lower level, so slope 1 drops in steps and rises in ramps; slope 2
            // does the reverse.
            if (previous.y() < at.y())
                step();
            else
                ramp();
            break;
        case 2:
            if (previous.y() > at.y())
                step();
            else
                ramp();
            break;
        case 3:
            ramp();
            break;
        default:
            break;
        }
        previous = at;
    }
    // The last point lies before the right edge. Slopes 0 and 1 hold its level to the edge, while
    // 2 and 3 run back to the first level, where the wave starts again. Other slope values draw no
    // curve.
    if (slope == 0 || slope == 1)
        painter.drawLine(previous, QPoint(right, previous.y()));
    else if (slope == 2 || slope == 3)
        painter.drawLine(previous, QPoint(right, firstY));
}
