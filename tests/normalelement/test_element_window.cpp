// The element window's form and adapter, compiled into the test so that a
// window of the test's own can count what reaches its slots, on a real core.

#include "ElementRig.h"

#include "NormalElementAddOn.h"
#include "NormalElementTables.h"

#include <FormRows.h>

#include <CGraphEdit.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <CDial.h>

#include <QFrame>
#include <QTest>

#include <gtest/gtest.h>

using namespace elementtest;

namespace {

// Counts the slots the document and the observers reach.
class CountingWindow : public NormalElementIEditorExtensions {
public:
    using NormalElementIEditorExtensions::NormalElementIEditorExtensions;
    void filterTypeChanged(int type) override
    {
        ++filterTypeCalls;
        NormalElementIEditorExtensions::filterTypeChanged(type);
    }
    void OnEnterCompareMode(bool on) override
    {
        ++compareCalls;
        NormalElementIEditorExtensions::OnEnterCompareMode(on);
    }
    void OnEditBufferLoaded(short, short) override { ++loadedCalls; }
    int filterTypeCalls = 0;
    int compareCalls = 0;
    int loadedCalls = 0;
};

// An add-on whose windows cannot be made, as when memory runs out.
class NoWindowAddOn : public NormalElementAddOn {
protected:
    NormalElementIEditorExtensions* makeWindow() override { return nullptr; }
};

class ElementWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(core.ready()); }
    testsupport::CoreRig core;
};

TEST_F(ElementWindow, ASecondBindingDoesNotDoubleTheObserversOrConnections)
{
    auto type = std::make_unique<ElementParam>(core.memAPI(), "FEkNormalElementFilter/kNrmElmFilterType", 2);
    type->set(0);
    pump();
    CountingWindow w(&core.services, nullptr);
    w.setElement(2);
    w.setMemAPI(core.memAPI());
    // What a second binding (a new memory API, or the form's slot called
    // again) does to the window.
    w.connectMemAPI();
    pump();
    EXPECT_EQ(ownNotifiers(&w).size(), 5);
    w.filterTypeCalls = w.compareCalls = w.loadedCalls = 0;

    type->set(4);
    ASSERT_TRUE(waitFor([&] { return w.filterTypeCalls > 0; }));
    pump();
    EXPECT_EQ(w.filterTypeCalls, 1);
    core.voiceData()->setCompareMode(true);
    pump();
    EXPECT_EQ(w.compareCalls, 1);
    core.voiceData()->setCompareMode(false);
    pump();
    int sent = 0;
    QObject::connect(core.document(), &HalvarIMemAPIQObject::editBufferLoaded, [&] { ++sent; });
    w.loadedCalls = 0;
    core.voiceData()->flush(false);
    pump();
    EXPECT_GE(sent, 1);
    EXPECT_EQ(w.loadedCalls, sent);
}

// A window that never got an element still makes its five notifiers and
// its connections; on the real core the connection number -1 binds none of
// them and no control, and nothing is written.
TEST_F(ElementWindow, AWindowOfNoElementMakesItsNotifiersAndConnectionsUnbound)
{
    CountingWindow w(&core.services, nullptr);
    EXPECT_EQ(w.element(), 0);
    w.setElement(0);
    w.setElement(5);
    EXPECT_EQ(w.element(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Normal Element"));
    auto* wave = w.findChild<CHotspotLabel*>(QStringLiteral("waveSelectorHotspot"));
    ASSERT_NE(wave, nullptr);
    const QString waveBefore = wave->text();
    EXPECT_EQ(w.setMemAPI(core.memAPI()), 0);
    pump();
    EXPECT_EQ(w.loadedCalls, 1);
    EXPECT_EQ(w.compareCalls, 1);
    const QList<CSimpleNotifier*> notifiers = ownNotifiers(&w);
    EXPECT_EQ(notifiers.size(), 5);
    for (CSimpleNotifier* n : notifiers)
        EXPECT_FALSE(n->isConnected()) << n->namedAddress().toStdString();
    EXPECT_NE(w.halfDamperSwitchNotifier(), nullptr);
    auto* dial = w.findChild<CDial*>(QStringLiteral("pitchDial"));
    ASSERT_NE(dial, nullptr);
    EXPECT_FALSE(dial->isConnected());
    EXPECT_EQ(wave->text(), waveBefore);

    // The document's compare mode reaches the window.
    core.voiceData()->setCompareMode(true);
    pump();
    EXPECT_EQ(w.compareCalls, 2);
    EXPECT_FALSE(wave->isEnabled());
    core.voiceData()->setCompareMode(false);
    pump();
    EXPECT_TRUE(wave->isEnabled());
    EXPECT_FALSE(core.voiceData()->isEditBufferDirty());
}

// A window that cannot be made: no window, the code still 0.
TEST_F(ElementWindow, CreateEditorAnswersNoWindowWhenNoneWasMade)
{
    auto* addOn = new NoWindowAddOn;
    HRESULT hr = E_FAIL;
    EXPECT_EQ(addOn->createEditor(1, &hr), nullptr);
    EXPECT_EQ(hr, 0);
    addOn->Release();
}

TEST_F(ElementWindow, TheFormBeforeBinding)
{
    NormalElement form;
    EXPECT_EQ(form.objectName(), QStringLiteral("NormalElement"));
    EXPECT_EQ(form.element(), 0);
    EXPECT_EQ(form.memAPI(), nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Normal Element"));
    // A bare form never binds.
    form.connectMemAPI();
    EXPECT_TRUE(form.findChildren<CSimpleNotifier*>().isEmpty());

    auto* speed = form.findChild<CTextSlider*>(QStringLiteral("lfoSpeedSlider"));
    auto* delay = form.findChild<CTextSlider*>(QStringLiteral("keyOnDelaySlider"));
    ASSERT_TRUE(speed && delay);
    EXPECT_EQ(speed->maxValue(), 63);
    EXPECT_EQ(delay->maxValue(), 127);
    for (const char* name : {"pitchDial", "filterDial", "amplitudeDial"}) {
        auto* d = form.findChild<CDial*>(QString::fromLatin1(name));
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->maximum(), 127) << name;
        EXPECT_EQ(d->nSubImages(), 29) << name;
    }
    // The tab order is the one chain of the form, the graphs outside it.
    QList<QWidget*> chain;
    for (const char* name : NormalElementForm::kTabOrder)
        chain << form.findChild<QWidget*>(QString::fromLatin1(name));
    for (int i = 0; i + 1 < chain.size(); ++i) {
        ASSERT_NE(chain[i], nullptr) << i;
        QWidget* next = chain[i]->nextInFocusChain();
        // Skipped: a control's own parts, and widgets Tab never stops at.
        while (next && next != chain[i] && !chain.contains(next) &&
               (chain[i]->isAncestorOf(next) || next->focusPolicy() == Qt::NoFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, chain[i + 1]) << chain[i]->objectName().toStdString() << " -> "
                                      << (next ? next->objectName().toStdString() + " " + next->metaObject()->className() : "");
    }
    // The detail button is one frame of its three-frame image, under the
    // cursor every widget has.
    auto* detail = form.findChild<QWidget*>(QStringLiteral("detailButton"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->size(), QSize(40, 11));
    EXPECT_FALSE(detail->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(detail->cursor().shape(), Qt::ArrowCursor);
    auto* hidden = form.findChild<CPopup*>(QStringLiteral("waveSelectPresetUserPulldown"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(hidden->namedAddress().isEmpty());
    // The graphs are the form's own children, above the frame.
    const QStringList graphs{"note_vel_limit", "pitch_env_edit", "filter_env_edit",
                             "amp_env_edit",   "filter_edit",    "eq_edit"};
    for (const QString& g : graphs) {
        auto* graph = form.findChild<CGraphEdit*>(g, Qt::FindDirectChildrenOnly);
        ASSERT_NE(graph, nullptr) << g.toStdString();
    }
    EXPECT_EQ(form.findChild<CGraphEdit*>(QStringLiteral("eq_edit"))->namedAddress(),
              QStringLiteral("FEkNormalElementEQ/kNrmElmEQType"));
    // Without a memory API the wave name is left alone.
    auto* wave = form.findChild<CHotspotLabel*>(QStringLiteral("waveSelectorHotspot"));
    wave->setText(QStringLiteral("kept"));
    form.waveNamesChanged();
    EXPECT_EQ(wave->text(), QStringLiteral("kept"));
}

TEST_F(ElementWindow, Element2sCaptionAndBackground)
{
    NormalElementIEditorExtensions w(&core.services, nullptr);
    w.setElement(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Normal Element 2"));
    auto* frame = w.findChild<QFrame*>(QStringLiteral("MainFrame"));
    ASSERT_NE(frame, nullptr);
    const QImage shown = frame->palette().brush(frame->backgroundRole()).texture().toImage();
    const QImage expected(QStringLiteral(":/corliss_normalelement/halvar_normelt_bg_elt2.png"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(expected, QImage(QStringLiteral(":/corliss_normalelement/halvar_normelt_bg_elt1.png")));
}

TEST_F(ElementWindow, TheValueFieldsShowTheirValuesOnceBound)
{
    // A value equal to the field's start value is shown as well.
    ElementParam(core.memAPI(), "FEkNormalElementLFO/kNrmElmLFOKeyOnDelayTime", 1).set(0);
    ElementParam(core.memAPI(), "FEkNormalElementLFO/kNrmElmLFOSpeed", 1).set(31);
    pump();
    NormalElementIEditorExtensions w(&core.services, nullptr);
    w.setElement(1);
    w.ensurePolished();
    for (QWidget* c : w.findChildren<QWidget*>())
        c->ensurePolished();
    w.setMemAPI(core.memAPI());
    pump();
    EXPECT_EQ(w.findChild<CTextSlider*>(QStringLiteral("keyOnDelaySlider"))->valueText(), QStringLiteral("0"));
    EXPECT_EQ(w.findChild<CTextSlider*>(QStringLiteral("lfoSpeedSlider"))->valueText(), QStringLiteral("31"));
}

TEST_F(ElementWindow, CompareModeDisablesTheWaveNameAndEnablesTheGraphs)
{
    NormalElementIEditorExtensions w(&core.services, nullptr);
    w.setElement(1);
    w.setMemAPI(core.memAPI());
    pump();
    auto* wave = w.findChild<CHotspotLabel*>(QStringLiteral("waveSelectorHotspot"));
    ASSERT_NE(wave, nullptr);
    for (CGraphEdit* g : w.findChildren<CGraphEdit*>())
        g->setEnabled(false);
    core.voiceData()->setCompareMode(true);
    pump();
    EXPECT_FALSE(wave->isEnabled());
    for (CGraphEdit* g : w.findChildren<CGraphEdit*>())
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
    for (CGraphEdit* g : w.findChildren<CGraphEdit*>())
        g->setEnabled(false);
    core.voiceData()->setCompareMode(false);
    pump();
    EXPECT_TRUE(wave->isEnabled());
    // Leaving compare mode changes no graph.
    for (CGraphEdit* g : w.findChildren<CGraphEdit*>())
        EXPECT_FALSE(g->isEnabled());
}

TEST_F(ElementWindow, TheImagesHaveTheirSizes)
{
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {{"halvar_normelt_bg_elt1.png", {487, 359}}, {"halvar_normelt_bg_elt2.png", {487, 359}},
                          {"halvar_normelt_bg_elt3.png", {487, 359}}, {"halvar_normelt_bg_elt4.png", {487, 359}},
                          {"halvar_knob1states.png", {26, 754}},      {"halvar_HLV_DETAIL.png", {40, 33}}};
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/corliss_normalelement/") + QString::fromLatin1(c.name));
        EXPECT_EQ(image.size(), c.size) << c.name;
        // 32 bits a pixel, none of them alpha.
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.name;
        EXPECT_FALSE(image.hasAlphaChannel()) << c.name;
    }
}


// Rows of the window's layout, its graphs among them; addresses as the
// form leaves them once built.
const formrows::FormRow kLayout[] = {
    {"filterDial", "CDial", 258, 63, 26, 26, "FEkNormalElementLFO/kNrmElmLFOFModDepth"},
    {"detailButton", "COnOffButton", 436, 106, 40, 11, ""},
    {"eqTypePulldown", "CPopup", 409, 132, 65, 14, "FEkNormalElementEQ/kNrmElmEQType"},
    {"pitchDisplay", "CTextSlider", 150, 69, 24, 13, "FEkNormalElementLFO/kNrmElmLFOPModDepth"},
    {"keyOnDelaySlider", "CTextSlider", 92, 101, 38, 14, "FEkNormalElementLFO/kNrmElmLFOKeyOnDelayTime"},
    {"lfoSpeedSlider", "CTextSlider", 93, 65, 38, 14, "FEkNormalElementLFO/kNrmElmLFOSpeed"},
    {"waveTypePulldown", "CPopup", 92, 47, 38, 14, "FEkNormalElementLFO/kNrmElmLFOWave"},
    {"waveSelectPresetUserPulldown", "CPopup", 90, 131, 65, 14, ""},
    {"waveSelectorHotspot", "CHotspotLabel", 38, 151, 114, 19, nullptr},
    {"note_vel_limit", "CNoteVeloLimit", 39, 177, 112, 51, nullptr},
    {"amp_env_edit", "CEnvelopeEdit", 332, 272, 142, 74, nullptr},
    {"eq_edit", "CEQEdit", 332, 152, 142, 74, "FEkNormalElementEQ/kNrmElmEQType"},
};

class ElementLayout : public ::testing::TestWithParam<formrows::FormRow> {};

TEST_P(ElementLayout, PlacedAndBoundAsLaidOut)
{
    NormalElement form;
    formrows::expectRow(&form, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, ElementLayout, ::testing::ValuesIn(kLayout));

} // namespace
