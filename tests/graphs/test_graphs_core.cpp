// The graphs bound to the real core: its memory API made by the factory,
// the parameters of the shipped definition files, every write leaving
// through a capturing port.

#include "GraphTestSupport.h"
#include "MemAPITestSupport.h"

#include <CEnvelopeEdit.h>
#include <CFilterEdit.h>
#include <CUserLFO.h>
#include <CapturingMIDIPort.h>
#include <HalvarMemAPIFactory.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <TestPrefsQuery.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace graphtest;

namespace {

// The graphs as the element, drum key and user LFO windows place them.
class GraphForm : public QWidget {
public:
    GraphForm()
    {
        filter = new CFilterEdit(this);
        filter->setGeometry(10, 10, 142, 74);
        filter->setFilterType(CFilterEdit::Lpf24D);
        drumFilter = new CFilterEdit(this);
        drumFilter->setGeometry(160, 10, 142, 74);
        drumFilter->setFilterType(CFilterEdit::DrumKey);
        envelope = new CEnvelopeEdit(1, this);
        envelope->setGeometry(10, 90, 142, 74);
        userLFO = new CUserLFO(this);
        userLFO->setGeometry(119, 170, 241, 256);
        resize(400, 440);
    }
    CFilterEdit* filter;
    CFilterEdit* drumFilter;
    CEnvelopeEdit* envelope;
    CUserLFO* userLFO;
};

class GraphsOnCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = MemAPI_Factory();
        ASSERT_NE(factory, nullptr);
        void* out = nullptr;
        ASSERT_EQ(factory->QueryInterface(IID_IMemAPI, &out), S_OK);
        api = static_cast<IMemAPI*>(out);
        ASSERT_EQ(api->MAPI_attachMIDIPorts(&port, &prefs, 0, nullptr), S_OK);
        form = std::make_unique<GraphForm>();
        api->MAPI_connectEditor(form.get(), 0);
        form->userLFO->connectNotifiers();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(pumpUntil([this] { return form->filter->pointList().at(1).xMax > 0; }, 5000));
    }
    void TearDown() override
    {
        form.reset();
        if (api) {
            EXPECT_EQ(api->Release(), 0u);
        }
        if (factory)
            factory->Release();
    }
    int coreValue(CSimpleNotifier* n) { return api->MAPI_getValue(n->high(), n->low(), n->middle(), 0, nullptr); }
    void setFromCore(CSimpleNotifier* n, int v) { api->MAPI_setValue(n->high(), n->low(), n->middle(), v, 0, 0); }
    IHalvarVoiceData* voices() { return qobject_cast<IHalvarVoiceData*>(api->MAPI_qself()); }

    IUnknown* factory = nullptr;
    IMemAPI* api = nullptr;
    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    std::unique_ptr<GraphForm> form;
};

TEST_F(GraphsOnCore, FilterParametersHaveTheRangesTheLayoutAssumes)
{
    const PointList normal = form->filter->pointList();
    EXPECT_EQ(normal.at(0).yMin, 0);
    EXPECT_EQ(normal.at(0).yMax, 255); // gain
    EXPECT_EQ(normal.at(1).xMin, 0);
    EXPECT_EQ(normal.at(1).xMax, 255); // cutoff
    EXPECT_EQ(normal.at(1).yMin, 0);
    EXPECT_EQ(normal.at(1).yMax, 127); // resonance
    const PointList drum = form->drumFilter->pointList();
    EXPECT_EQ(drum.at(1).xMin, 0);
    EXPECT_EQ(drum.at(1).xMax, 255);
    EXPECT_EQ(drum.at(1).yMin, 0);
    EXPECT_EQ(drum.at(1).yMax, 127);
    // The other filter types' extra parameter.
    form->filter->setFilterType(CFilterEdit::DualLPF);
    EXPECT_EQ(form->filter->pointList().at(2).xMax, 255); // distance
}

// The element's filter type, value by value: its pop-up text names the row
// of the graph's type table with that number (written as a musician reads
// it: "Dual LPF" for DualLPF, "LPF12+BPF6" for Lpf12_Bpf6), and choosing it
// shows every parameter the graph then draws a point for, the distance of
// the dual types only where the graph has a distance point.
TEST_F(GraphsOnCore, EveryFilterTypeNamesAndShowsTheFilterTheGraphDraws)
{
    constexpr int kType = 0x00, kDistance = 0x0A, kFilter = 0x43;
    const auto compact = [](QString text) {
        return text.remove(QLatin1Char(' ')).replace(QLatin1Char('+'), QLatin1Char('_')).toUpper().toStdString();
    };
    const int lo = api->MAPI_minValue(kFilter, kType, 0, nullptr);
    const int hi = api->MAPI_maxValue(kFilter, kType, 0, nullptr);
    EXPECT_EQ(lo, CFilterEdit::Lpf24D);
    EXPECT_EQ(hi, CFilterEdit::Thru);
    for (int t = lo; t <= hi; ++t) {
        SCOPED_TRACE(t);
        const CFilterEdit::FilterTypeRow* row = CFilterEdit::findRow(t);
        ASSERT_NE(row, nullptr);
        QString text;
        ASSERT_EQ(api->MAPI_valueText(0, 0, &text, nullptr, t, 0, kFilter, kType), S_OK);
        EXPECT_EQ(compact(text), compact(QString::fromLatin1(row->name)));

        api->MAPI_setValue(kFilter, kType, 0, t, 0, 0);
        form->filter->setFilterType(CFilterEdit::FilterType(t));
        bool distancePoint = false;
        for (const GraphPoint& p : form->filter->pointList()) {
            for (CSimpleNotifier* n : {p.xNotifier, p.yNotifier}) {
                if (!n)
                    continue;
                bool available = false, editable = false;
                EXPECT_EQ(api->MAPI_parameterState(n->high(), n->low(), n->middle(), &available, &editable), S_OK);
                EXPECT_TRUE(available) << "point of low byte " << n->low();
                distancePoint = distancePoint || (n->high() == kFilter && n->low() == kDistance);
            }
        }
        bool available = false, editable = false;
        EXPECT_EQ(api->MAPI_parameterState(kFilter, kDistance, 0, &available, &editable), S_OK);
        EXPECT_EQ(available, distancePoint);
    }
}

TEST_F(GraphsOnCore, BindingLeavesEveryGraphShown)
{
    // The filter follows its cutoff's state; the graphs whose own binding
    // names no parameter stay shown: the envelope names its address only
    // when the binding makes its points, after the address was resolved.
    EXPECT_TRUE(form->filter->isConnected());
    for (QWidget* g : {static_cast<QWidget*>(form->filter), static_cast<QWidget*>(form->drumFilter),
                       static_cast<QWidget*>(form->envelope), static_cast<QWidget*>(form->userLFO)})
        EXPECT_FALSE(g->isHidden()) << g->metaObject()->className();
}

TEST_F(GraphsOnCore, DraggingTheCutoffPointPutsTheChangeOnThePort)
{
    CFilterEdit* g = form->filter;
    CSimpleNotifier* cutoff = g->pointList().at(1).xNotifier;
    ASSERT_NE(cutoff, nullptr);
    setFromCore(cutoff, 100);
    ASSERT_TRUE(pumpUntil([&] { return g->pointList().at(1).xValue == 100; }, 5000));
    ASSERT_TRUE(g->isEditable());
    g->grab();
    const GraphPoint p = g->pointList().at(1);
    const auto before = port.sent().size();
    press(g, QPoint(p.px, p.py));
    ASSERT_EQ(g->selected(), 1);
    moveTo(g, QPoint(p.px + 10, p.py));
    release(g, QPoint(p.px + 10, p.py));
    EXPECT_EQ(coreValue(cutoff), 110);
    EXPECT_EQ(g->pointList().at(1).xValue, 110);
    ASSERT_TRUE(pumpUntil([&] { return port.sent().size() > before; }, 5000));
    // A parameter change: system exclusive, the value in its last data bytes.
    const QByteArray last = port.sent().constLast();
    EXPECT_EQ(static_cast<unsigned char>(last.front()), 0xF0);
    EXPECT_EQ(static_cast<unsigned char>(last.back()), 0xF7);
}

TEST_F(GraphsOnCore, EnvelopeDragWritesTheStageTime)
{
    CEnvelopeEdit* g = form->envelope;
    ASSERT_EQ(g->pointList().size(), 5);
    CSimpleNotifier* release = g->pointList().at(4).xNotifier;
    ASSERT_NE(release, nullptr);
    ASSERT_GT(g->pointList().at(4).xMax, 10);
    setFromCore(release, 0);
    ASSERT_TRUE(pumpUntil([&] { return g->pointList().at(4).xValue == 0; }, 5000));
    g->grab();
    const GraphPoint p = g->pointList().at(4);
    const auto before = port.sent().size();
    press(g, QPoint(p.px, p.py));
    ASSERT_EQ(g->selected(), 4);
    moveTo(g, QPoint(p.px + 7, p.py));
    EXPECT_EQ(coreValue(release), 7);
    EXPECT_TRUE(pumpUntil([&] { return port.sent().size() > before; }, 5000));
}

TEST_F(GraphsOnCore, UserLFOShowsTheVoicesStepsAndItsRefreshSendsNothing)
{
    CUserLFO* g = form->userLFO;
    // The voice's own step count, read at binding.
    ASSERT_FALSE(g->pointList().isEmpty());
    IHalvarVoiceData* doc = voices();
    ASSERT_NE(doc, nullptr);
    for (bool dirty : {false, true}) {
        doc->setEditBufferDirty(dirty);
        QCoreApplication::processEvents();
        port.clear();
        std::vector<int> levels;
        for (const GraphPoint& p : g->pointList())
            levels.push_back(coreValue(p.yNotifier));
        g->refreshStepValues();
        QCoreApplication::processEvents();
        EXPECT_TRUE(port.sent().isEmpty()) << dirty;
        EXPECT_EQ(doc->isEditBufferDirty(), dirty);
        for (int i = 0; i < g->pointList().size(); ++i)
            EXPECT_EQ(coreValue(g->pointList().at(i).yNotifier), levels[i]);
    }
    // A template is sent.
    g->setFromTemplate(3);
    EXPECT_TRUE(pumpUntil([&] { return !port.sent().isEmpty(); }, 5000));
    EXPECT_EQ(coreValue(g->pointList().at(0).yNotifier), 127);
}

} // namespace
