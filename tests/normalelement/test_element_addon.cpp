// The element add-on's real library on a real core: its editors as the
// component server sees them, the windows bound to their own element, what
// a drag sends, and the editors their buttons ask for.

#include "ElementRig.h"

#include <CDial.h>
#include <CHotspotLabel.h>
#include <COnOffButton.h>

#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace elementtest;
using testsupport::RecordingServices;

namespace {

const char* const kFilterType = "FEkNormalElementFilter/kNrmElmFilterType";
const char* const kCutoff = "FEkNormalElementFilter/kNrmElmFilterCutoffFreq";
const char* const kGain = "FEkNormalElementFilter/kNrmElmFilterGain";
const char* const kResonance = "FEkNormalElementFilter/kNrmElmFilterResonance";
const char* const kEQType = "FEkNormalElementEQ/kNrmElmEQType";
const char* const kHalfDamper = "FEkNormalElement/kNrmElmHalfDamperSw";

class ElementAddOn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString(); }
    QWidget* graph(QWidget* w, const char* name) { return w->findChild<QWidget*>(QString::fromLatin1(name)); }

    ElementRig rig;
};

TEST_F(ElementAddOn, FourEqualEditorsAndNoOthers)
{
    HRESULT hr = 1;
    EXPECT_EQ(rig.lib->editorCount(&hr), 4);
    EXPECT_EQ(hr, 0);
    for (int n : {0, 5, -1}) {
        hr = 0;
        EXPECT_EQ(rig.lib->editorDescriptor(n, &hr), nullptr) << n;
        EXPECT_EQ(hr, E_FAIL) << n;
        EXPECT_EQ(rig.lib->editorDescriptor(n, nullptr), nullptr) << n;
    }
    for (int n = 1; n <= 4; ++n) {
        for (bool alternate : {false, true}) {
            hr = 1;
            TEditorDescriptor* d = alternate ? rig.lib->alternateEditorDescriptor(n, &hr)
                                             : rig.lib->editorDescriptor(n, &hr);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(hr, 0);
            EXPECT_EQ(V_GUID(d->addOnId), GUID_NormalElementAddOn);
            EXPECT_EQ(d->handler, nullptr);
            EXPECT_EQ(d->userData, 0u);
            ASSERT_NE(d->title, nullptr);
            EXPECT_EQ(*d->title, QStringLiteral("Normal Element Editor"));
            EXPECT_EQ(d->accelerator, nullptr);
            EXPECT_EQ(d->menuPath, nullptr);
            EXPECT_EQ(d->order, 2100);
            EXPECT_EQ(d->subOrder, 2100);
            EXPECT_EQ(d->flags, TEditorDescriptor::SingleInstance);
            EXPECT_EQ(d->editorNumber, 0);
            EXPECT_EQ(d->menuId, -1);
            EXPECT_EQ(d->itemId, -1);
            EXPECT_EQ(rig.lib->freeEditorDescriptor(d), 0);
        }
    }
    EXPECT_EQ(rig.lib->freeEditorDescriptor(nullptr), E_FAIL);
    EXPECT_EQ(rig.lib->notify(0), 0);
    EXPECT_EQ(rig.lib->reserved(), 0);
    EXPECT_EQ(rig.lib->editorOpened(nullptr, 0), E_NOTIMPL);
}

// The code stays 0: the server tests the window.
TEST_F(ElementAddOn, ANumberWithoutAnElementGivesAWindowOfNoElement)
{
    // createEditor leaves the number to setElement, which ignores it.
    for (int n : {0, 5}) {
        HRESULT hr = E_FAIL;
        std::unique_ptr<QWidget> w(rig.lib->createEditor(n, &hr));
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(hr, 0) << n;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Normal Element")) << n;
        EXPECT_NE(rig.lib->editorExtensions(w.get(), nullptr), nullptr) << n;
    }
    // A window of another kind has no element window interface.
    QWidget foreign;
    HRESULT hr = E_FAIL;
    EXPECT_EQ(rig.lib->editorExtensions(&foreign, &hr), nullptr);
    EXPECT_EQ(hr, 0);
    hr = E_FAIL;
    EXPECT_EQ(rig.lib->editorExtensions(nullptr, &hr), nullptr);
    EXPECT_EQ(hr, 0);
}

TEST_F(ElementAddOn, Element3IsBoundOnConnection2)
{
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Normal Element 3"));
    EXPECT_EQ(w->minimumSize(), QSize(487, 359));
    EXPECT_EQ(w->maximumSize(), QSize(487, 359));
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));

    // Every control and every observer of the window, the graphs' included,
    // names element 3: the instance its FE address resolved to.
    const ElementParam reference(rig.core.memAPI(), "FEkNormalElementLFO/kNrmElmLFOPModDepth", 3);
    ASSERT_TRUE(reference.bound());
    const int instance = reference.notifier().middle();
    EXPECT_NE(instance, ElementParam(rig.core.memAPI(), "FEkNormalElementLFO/kNrmElmLFOPModDepth", 2).notifier().middle());
    int proxies = 0;
    for (QObject* o : w->findChildren<QObject*>()) {
        auto* p = dynamic_cast<TMemProxy*>(o);
        if (!p || !p->isConnected() || !p->namedAddress().startsWith(QLatin1String("FEkNormalElementLFO")))
            continue;
        ++proxies;
        EXPECT_EQ(p->middle(), instance) << o->objectName().toStdString();
    }
    EXPECT_GE(proxies, 8);
    // The window's own five observers and the graphs' ones.
    EXPECT_EQ(ownNotifiers(w).size(), 5);
    for (CSimpleNotifier* n : w->findChildren<CSimpleNotifier*>())
        EXPECT_TRUE(n->isConnected());
    auto* dial = dynamic_cast<TMemProxy*>(w->findChild<QWidget*>(QStringLiteral("pitchDial")));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->observerKey(), reference.notifier().observerKey());

    // The interface hands back its add-on without a reference.
    IEditorExtensions* ext = rig.lib->editorExtensions(w, nullptr);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->plugin(nullptr), E_FAIL);
    const ULONG before = rig.lib->AddRef();
    rig.lib->Release();
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(ext->plugin(&owner), 0);
    EXPECT_EQ(owner, rig.lib.plugin());
    EXPECT_EQ(rig.lib->AddRef(), before);
    rig.lib->Release();
    QVariant data(5);
    EXPECT_EQ(ext->getPrivateData(&data), 0);
    EXPECT_EQ(data, QVariant(5));
    EXPECT_EQ(ext->setPrivateData(QVariant(7)), 0);
    EXPECT_EQ(ext->execute(), E_NOTIMPL);
}

TEST_F(ElementAddOn, AFilterTypeChangeOfElement3ChangesOnlyWindow3sGraph)
{
    auto type3 = rig.param(kFilterType, 3);
    auto type2 = rig.param(kFilterType, 2);
    type3->set(0);
    type2->set(0);
    pump();
    QWidget* w2 = rig.open(2);
    QWidget* w3 = rig.open(3);
    ASSERT_TRUE(w2 && w3);
    QWidget* f2 = graph(w2, "filter_edit");
    QWidget* f3 = graph(w3, "filter_edit");
    ASSERT_TRUE(f2 && f3);
    // A low-pass graph is named after its cutoff, a dual one after its
    // distance; its observers follow its points.
    EXPECT_EQ(proxyAddress(f3), QString::fromLatin1(kCutoff));
    EXPECT_EQ(ownNotifiers(f3).size(), 3);

    type3->set(13); // DualLPF
    ASSERT_TRUE(waitFor([&] { return proxyAddress(f3).endsWith(QLatin1String("kNrmElmDistance")); }));
    EXPECT_EQ(ownNotifiers(f3).size(), 4);
    EXPECT_EQ(proxyAddress(f2), QString::fromLatin1(kCutoff));
    EXPECT_EQ(ownNotifiers(f2).size(), 3);
    for (CSimpleNotifier* n : ownNotifiers(f3))
        EXPECT_EQ(n->middle(), type3->notifier().middle());
}

TEST_F(ElementAddOn, DraggingWindow3sCutoffPointSendsElement3sChange)
{
    auto type = rig.param(kFilterType, 3);
    auto gain = rig.param(kGain, 3);
    auto resonance = rig.param(kResonance, 3);
    auto cutoff = rig.param(kCutoff, 3);
    auto cutoff2 = rig.param(kCutoff, 2);
    type->set(0); // Lpf24D
    gain->set(255);
    resonance->set(0);
    cutoff->set(128);
    cutoff2->set(40);
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    QWidget* g = graph(w, "filter_edit");
    ASSERT_NE(g, nullptr);
    g->grab();
    // Lpf24D on 142 x 74: the cutoff point stands at x = 20 + 95 x 128 / 255
    // = 67, and at the gain level (y 37) without resonance.
    const QPoint at(67, 37);
    rig.core.port.clear();
    QTest::mousePress(g, Qt::LeftButton, {}, at);
    QTest::mouseMove(g, at + QPoint(10, 0));
    QTest::mouseRelease(g, Qt::LeftButton, {}, at + QPoint(10, 0));
    EXPECT_EQ(cutoff->get(), 138);
    EXPECT_EQ(cutoff2->get(), 40);
    ASSERT_TRUE(waitFor([&] { return !rig.core.port.sent().isEmpty(); }));

    // The message that went out is element 3's cutoff change: the same one
    // the core sends when that parameter is written with that value.
    const QList<QByteArray> dragged = rig.core.port.sent();
    rig.core.port.clear();
    cutoff->set(120);
    cutoff->set(138);
    ASSERT_TRUE(waitFor([&] { return rig.core.port.sent().size() >= 2; }));
    EXPECT_EQ(dragged.constLast(), rig.core.port.sent().at(1));
    rig.core.port.clear();
    cutoff2->set(138);
    ASSERT_TRUE(waitFor([&] { return !rig.core.port.sent().isEmpty(); }));
    EXPECT_NE(dragged.constLast(), rig.core.port.sent().constLast());
}

TEST_F(ElementAddOn, Element4sButtonsOpenItsDetailDialogAndWaveList)
{
    QWidget* w = rig.open(4);
    ASSERT_NE(w, nullptr);
    w->show();
    auto* detail = w->findChild<COnOffButton*>(QStringLiteral("detailButton"));
    auto* wave = w->findChild<CHotspotLabel*>(QStringLiteral("waveSelectorHotspot"));
    ASSERT_TRUE(detail && wave);
    // Binding leaves the detail button, which names no parameter, shown.
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(wave->isEnabled());

    QTest::mouseClick(detail, Qt::LeftButton, {}, QPoint(20, 5));
    ASSERT_EQ(rig.core.services.opened.size(), 1);
    EXPECT_EQ(rig.core.services.opened.at(0),
              (RecordingServices::Opened{GUID_DetailDialogsAddOn.toQUuid(), 4, true}));

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        rig.core.services.opened.clear();
        QTest::mousePress(wave, button, {}, QPoint(50, 9));
        QTest::mouseRelease(wave, button, {}, QPoint(50, 9));
        ASSERT_EQ(rig.core.services.opened.size(), 1) << button;
        EXPECT_EQ(rig.core.services.opened.at(0), (RecordingServices::Opened{GUID_DialogsAddOn.toQUuid(), 45, true}));
    }
}

TEST_F(ElementAddOn, OpenedOnALoadedVoiceItShowsItsTypesAtOnce)
{
    // The voice in the edit buffer has a dual low-pass filter, a peaking
    // EQ and the half damper on in element 3.
    rig.param(kFilterType, 3)->set(13);
    rig.param(kEQType, 3)->set(1);
    rig.param(kHalfDamper, 3)->set(1);
    rig.param(kEQType, 1)->set(5);
    pump();
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    // No change is reported after the window was bound: it read them.
    EXPECT_TRUE(proxyAddress(graph(w, "filter_edit")).endsWith(QLatin1String("kNrmElmDistance")));
    EXPECT_EQ(graph(w, "eq_edit")->property("eqType").toInt(), 1);
    EXPECT_EQ(ownNotifiers(graph(w, "eq_edit")).size(), 3);
    // Type 2 has the sustain point: nine observers instead of eight.
    EXPECT_EQ(ownNotifiers(graph(w, "amp_env_edit")).size(), 9);
    // The wave name is shown.
    auto* wave = w->findChild<CHotspotLabel*>(QStringLiteral("waveSelectorHotspot"));
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->text().isEmpty());

    QWidget* w1 = rig.open(1);
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(graph(w1, "eq_edit")->property("eqType").toInt(), 5);
    EXPECT_TRUE(ownNotifiers(graph(w1, "eq_edit")).isEmpty());

    // Later changes follow as well.
    rig.param(kHalfDamper, 3)->set(0);
    EXPECT_TRUE(waitFor([&] { return ownNotifiers(graph(w, "amp_env_edit")).size() == 8; }));
}

TEST_F(ElementAddOn, TheSameMemoryApiTwiceConnectsOnce)
{
    QWidget* w = rig.open(2);
    ASSERT_NE(w, nullptr);
    IEditorExtensions* ext = rig.lib->editorExtensions(w, nullptr);
    ASSERT_NE(ext, nullptr);
    const int all = static_cast<int>(w->findChildren<CSimpleNotifier*>().size());
    EXPECT_EQ(ext->setMemAPI(rig.core.memAPI()), 0);
    pump();
    EXPECT_EQ(ownNotifiers(w).size(), 5);
    EXPECT_EQ(w->findChildren<CSimpleNotifier*>().size(), all);
}

TEST_F(ElementAddOn, VerticalDialsOneSelectsTheVerticalMode)
{
    struct Case {
        QVariant stored;
        bool vertical;
    };
    const Case cases[] = {{QVariant(1), true}, {QVariant(0), false}, {QVariant(2), false}, {QVariant(), false}};
    for (const Case& c : cases) {
        {
            QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
            if (c.stored.isValid())
                settings.setValue(kSettingsVerticalDials, c.stored);
            else
                settings.remove(kSettingsVerticalDials);
        }
        EXPECT_EQ(rig.lib->initialise(rig.core.memAPI(), &rig.core.services), 0);
        EXPECT_EQ(CDial::verticalMode(), c.vertical) << c.stored.toString().toStdString();
    }
    QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication).remove(kSettingsVerticalDials);
}

} // namespace
