// The drum key and plug-in element detail dialogs with their forms linked
// in: the forms as drawn (bare dialogs), the order of what they ask of the
// population helper when bound, the "Type" label beside the key's Assign
// display, and a second document's memory API.

#include <DetailDialogsIEditorExtensions.h>
#include <DrumKeyDetail.h>
#include <PluginElementDetail.h>

#include <DetailRig.h>

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace detailtest;

namespace {

// One expected placement. The geometry is relative to the widget's direct parent, so it means
// something only together with page, the object name that parent must have.
struct Place {
    const char* name;
    QRect geometry;
    const char* page;
};

} // namespace

// Builds the form without a core or a launcher, so what is checked is the drawing alone: sizes,
// places, addresses not yet bound, and the order of children.
TEST(DrumKeyDetailForm, DrawnAsTwoFixedPages)
{
    DrumKeyDetail d;
    // The bare form is named after its class; the dialog the add-on creates goes by "Drum Key"
    // instead.
    EXPECT_EQ(d.objectName(), QStringLiteral("DrumKeyDetail"));
    // Equal minimum and maximum sizes keep the dialog from being resized, and the tab widget below
    // fills it completely.
    EXPECT_EQ(d.minimumSize(), QSize(487, 339));
    EXPECT_EQ(d.maximumSize(), QSize(487, 339));
    EXPECT_EQ(d.size(), QSize(487, 339));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("DrumKey Detail"));
    auto* tabs = child<QTabWidget>(&d, QStringLiteral("tabWidget2"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, 487, 339));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("tab0"));
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("tab0_2"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("OSCILLATOR"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("PARAMETER"));

    // One value display more than there are faders: each fader pairs with the display numbered one
    // lower, and the Assign display cTextSlider2251 is left over, as 2252 is the wave name.
    EXPECT_EQ(countOf(&d, "CTextSlider"), 29);
    EXPECT_EQ(countOf(&d, "CFader"), 28);
    EXPECT_EQ(countOf(&d, "CPopup"), 2);
    EXPECT_EQ(countOf(&d, "CHotspotLabel"), 2);
    EXPECT_EQ(countOf(&d, "QLabel"), 36);
    EXPECT_EQ(countOf(&d, "QFrame"), 5);
    // QLabel derives from QFrame, so findChildren returns the labels too; comparing the exact
    // class name leaves just the five drawn boxes.
    for (QFrame* f : d.findChildren<QFrame*>())
        if (QLatin1String(f->metaObject()->className()) == QLatin1String("QFrame")) {
            EXPECT_EQ(f->frameShape(), QFrame::Box) << f->objectName().toStdString();
            EXPECT_EQ(f->frameShadow(), QFrame::Sunken) << f->objectName().toStdString();
        }

    // The places of the table, its odd ones included.
    for (const Place& p : {Place{"cPullDownMenu2250", {44, 15, 72, 16}, "tab0"},
                           Place{"cTextSlider2251", {120, 15, 32, 16}, "tab0"},
                           Place{"cWaveLabel2252", {44, 42, 108, 16}, "tab0"},
                           Place{"cDrumVoiceSelect2253", {44, 65, 108, 32}, "tab0"},
                           Place{"line2254", {8, 105, 147, 195}, "tab0"},
                           Place{"cPullDownMenu2255", {85, 110, 60, 16}, "tab0"},
                           Place{"cFader2263", {90, 237, 55, 16}, "tab0"},
                           Place{"cTextSlider2282", {329, 174, 60, 16}, "tab0"},
                           Place{"textLabel2305", {325, 157, 130, 16}, "tab0"},
                           Place{"textLabel2308", {11, 15, 25, 16}, "tab0"},
                           Place{"textLabel2289", {11, 71, 30, 16}, "tab0"},
                           Place{"textLabel2290", {18, 95, 23, 20}, "tab0"},
                           Place{"cTextSlider2278", {330, 36, 60, 16}, "tab0"},
                           Place{"cFader2279", {400, 36, 55, 16}, "tab0"},
                           Place{"cFader2321", {90, 205, 55, 16}, "tab0_2"},
                           Place{"line2311", {160, 17, 306, 120}, "tab0_2"},
                           Place{"textLabel2341", {170, 167, 71, 20}, "tab0_2"},
                           Place{"cTextSlider2336", {330, 238, 60, 16}, "tab0_2"},
                           Place{"textLabel2353", {325, 222, 130, 16}, "tab0_2"}}) {
        QWidget* w = child(&d, QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.geometry) << p.name;
        // Geometry alone would not notice a control placed on the wrong tab, since both pages have
        // their own origin at 0, 0.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.page)) << p.name;
    }
    // Every fader carries its value display's address.
    for (CFader* f : d.findChildren<CFader*>()) {
        // "cFader" is six characters, so the rest is the number: cFader2263 gives 2263, and its
        // value display must be cTextSlider2262.
        const int n = f->objectName().mid(6).toInt();
        auto* s = child<CTextSlider>(&d, QStringLiteral("cTextSlider%1").arg(n - 1));
        ASSERT_NE(s, nullptr) << n;
        EXPECT_EQ(f->namedAddress(), s->namedAddress()) << n;
        // Fader and display share a line except in two pairs, where the fader sits one pixel
        // higher: cFader2263 is at y 237, so cTextSlider2262 is expected at 238.
        EXPECT_EQ(f->y() - s->y(), n == 2263 || n == 2321 ? -1 : 0) << n;
        // The usual step from display to fader is 70 pixels, as from 330 to 400 for 2278 and 2279.
        // From 2283 to 2287 it is 71: cTextSlider2282 starts at 329, which still puts cFader2283
        // at 400.
        EXPECT_EQ(f->x() - s->x(), n >= 2283 && n <= 2287 ? 71 : 70) << n;
    }
    EXPECT_EQ(child<CPopup>(&d, QStringLiteral("cPullDownMenu2255"))->namedAddress(),
              QStringLiteral("FEkDrumKeyEQ/kDrmKeyEQType"));
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider2251"))->namedAddress(),
              QStringLiteral("FEkDrumKey/kDrmKeyAssign"));
    // Parameter labels hold their address until bound; the others their texts.
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel2297"))->text(), QStringLiteral("FEkDrumKey/kDrmKeyPan"));
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel2351"))->text(),
              QStringLiteral("FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time"));
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel2302"))->text(), QStringLiteral("Insertion Effect"));
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel2341"))->text(), QStringLiteral("AmplitudeEG"));

    // Both names answer the left and the right button, over the whole label.
    for (const char* name : {"cWaveLabel2252", "cDrumVoiceSelect2253"})
        EXPECT_EQ(child<CHotspotLabel>(&d, QString::fromLatin1(name))->hotButtons(), int(Qt::LeftButton | Qt::RightButton))
            << name;
    // No observers before a memory API.
    EXPECT_EQ(d.waveNumberNotifier(), nullptr);
    // The form's observers are created when it is bound, so the accessors must give null until
    // then. The search by type after them also catches an observer that no accessor returns.
    EXPECT_EQ(d.waveTypeNotifier(), nullptr);
    EXPECT_EQ(d.voiceNumberNotifier(), nullptr);
    EXPECT_EQ(d.eqTypeNotifier(), nullptr);
    EXPECT_TRUE(d.findChildren<CSimpleNotifier*>().isEmpty());

    // Each page's labels come after its controls.
    for (QWidget* page : {tabs->widget(0), tabs->widget(1)}) {
        // Set at the first plain QLabel of the page; from then on any other kind of child fails.
        // The exact class name makes a CHotspotLabel count as a control here. The order of
        // children is also the stacking order, so the labels lie above the controls.
        bool labels = false;
        for (QObject* o : page->children()) {
            const bool isLabel = QLatin1String(o->metaObject()->className()) == QLatin1String("QLabel");
            EXPECT_FALSE(labels && !isLabel) << o->objectName().toStdString() << " after a label";
            labels = labels || isLabel;
        }
    }
}

// Calls the handlers that normally run on binding, on a key change, on compare mode and on a wave
// type change, all with no memory API set. They have to return without creating observers or
// changing the names.
TEST(DrumKeyDetailForm, WithoutAMemoryApiNothingHappens)
{
    DrumKeyDetail d;
    QSignalSpy wave(&d, SIGNAL(signalDrumWaveTypeSelect()));
    d.connectMemAPI();
    d.slotNoteChanged(5);
    d.OnEnterCompareMode(true);
    d.cPullDownMenu2250_slotWaveTypeChanged(0);
    EXPECT_TRUE(d.findChildren<CSimpleNotifier*>().isEmpty());
    // On a bound dialog compare mode disables this name; without a memory API the
    // OnEnterCompareMode(true) above must leave it enabled.
    EXPECT_TRUE(child<QWidget>(&d, QStringLiteral("cWaveLabel2252"))->isEnabled());
    // A click on the name still asks; only the launcher knows where to.
    QTest::mouseClick(child<QWidget>(&d, QStringLiteral("cWaveLabel2252")), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(wave.count(), 1);
    // A press on the dialog itself is taken there.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(470, 330), QPointF(470, 330), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A new mouse event starts out accepted. Clearing the flag first means that finding it set
    // afterwards proves the dialog's own handler accepted the press.
    press.ignore();
    // The tab widget covers the whole dialog, so a simulated click at this point would land on a
    // child. Sending the event directly brings it to the dialog itself.
    QCoreApplication::sendEvent(&d, &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST(PluginElementDetailForm, DrawnAsOneFixedPageOfFourteenPairs)
{
    PluginElementDetail d;
    EXPECT_EQ(d.objectName(), QStringLiteral("PluginElementDetail"));
    EXPECT_EQ(d.minimumSize(), QSize(487, 339));
    EXPECT_EQ(d.maximumSize(), QSize(487, 339));
    EXPECT_EQ(d.size(), QSize(487, 339));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Plugin Element Detail"));
    auto* tabs = child<QTabWidget>(&d, QStringLiteral("tabWidget2"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, 487, 339));
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ELEMENT"));
    EXPECT_EQ(countOf(&d, "CTextSlider"), 14);
    EXPECT_EQ(countOf(&d, "CFader"), 14);
    EXPECT_EQ(countOf(&d, "QLabel"), 14);
    // One parameter's row: the numbers of its value display and its label, the display's position,
    // the tail of its address and the label's text. The fader's number and all other geometry are
    // derived from these.
    struct Row {
        int slider;
        int label;
        int x;
        int y;
        const char* parameter;
        const char* text;
    };
    for (const Row& r : {Row{2453, 2481, 20, 46, "VeloSensDepth", "Velocity Sense Depth"},
                         Row{2455, 2482, 20, 78, "VeloSensOffset", "Velocity Sense Offset"},
                         Row{2457, 2483, 20, 142, "HPFCutoffFreq", "HPF Cutoff Frequency"},
                         Row{2459, 2484, 175, 46, "PitchEGInitialLevel", "Pitch EG Initial Level"},
                         Row{2461, 2485, 175, 78, "PitchEGAttackTime", "Pitch EG Attack Time"},
                         Row{2463, 2486, 175, 110, "PitchEGReleaseLevel", "Pitch EG Release Level"},
                         Row{2465, 2487, 175, 142, "PitchEGReleaseTime", "Pitch EG Release Time"},
                         Row{2467, 2488, 175, 206, "LFOSpeed", "LFO Speed"},
                         Row{2469, 2489, 175, 238, "LFOPitchDepth", "LFO Pitch Depth"},
                         Row{2471, 2490, 175, 270, "LFODelay", "LFO Delay"},
                         Row{2473, 2491, 330, 46, "EQLowFreq", "EQ Low Frequency (kHz)"},
                         Row{2475, 2492, 330, 78, "EQLowGain", "EQ Low Gain"},
                         Row{2477, 2493, 330, 110, "EQHighFreq", "EQ High Frequency (kHz)"},
                         Row{2479, 2494, 330, 142, "EQHighGain", "EQ High Gain"}}) {
        // A bare form names the normal element's parameters. The tail is what the two kinds of
        // element share: attaching a memory API exchanges the part before it for the plug-in
        // element's.
        const QString address = QStringLiteral("00kNormalElement/kNrmElm") + QLatin1String(r.parameter);
        auto* s = child<CTextSlider>(&d, QStringLiteral("cTextSlider%1").arg(r.slider));
        auto* f = child<CFader>(&d, QStringLiteral("cFader%1").arg(r.slider + 1));
        auto* l = child<QLabel>(&d, QStringLiteral("textLabel%1").arg(r.label));
        ASSERT_TRUE(s && f && l) << r.slider;
        EXPECT_EQ(s->geometry(), QRect(r.x, r.y, 60, 16)) << r.slider;
        // The fader starts 70 pixels right of the display on the same line, except for the LFO
        // delay, where the display is at y 270 and the fader at 271.
        EXPECT_EQ(f->geometry(), QRect(r.x + 70, r.slider == 2471 ? 271 : r.y, 55, 16)) << r.slider;
        // The label ends where the display begins and spans the pair. For the first row, display
        // at 20, 46, it covers x 15 to 145 and y 30 to 46; the fader's right edge is 20 + 70 + 55,
        // also 145.
        EXPECT_EQ(l->geometry(), QRect(r.x - 5, r.y - 16, 130, 16)) << r.slider;
        EXPECT_EQ(s->namedAddress(), address);
        EXPECT_EQ(f->namedAddress(), address);
        EXPECT_EQ(l->text(), QString::fromLatin1(r.text));
    }
    // These labels have their final texts from the start, unlike the drum key form's parameter
    // labels, which hold an address until bound.
    EXPECT_TRUE(d.labelAddressMap.isEmpty());
}

namespace {

// A dialog as the add-on makes it, on a real core with a drum or plug-in
// voice loaded.
template <class Form>
class OnCore {
public:
    // Returns early with dialog still null if the core is not ready or no voice of the bank loads.
    // Fatal assertions cannot be used in a constructor, so each test must check dialog before
    // using it.
    OnCore(TDetailDialogsVoiceKind kind, const char* name, const char* bank)
    {
        if (!core.ready())
            return;
        // A negative result means there is no bank of that kind; otherwise the bank's first voice,
        // number 0, is loaded.
        const short b = bankOfKind(core.voiceData(), bank);
        if (b < 0 || !core.voiceData()->loadToEditBuffer(b, 0, false))
            return;
        // Compare mode disables the controls, so it is switched off before the dialog exists.
        core.voiceData()->setCompareMode(false);
        // No memory API is given yet. A test can therefore set the current key and connect to the
        // signals before attach() binds the form.
        dialog = std::make_unique<DetailDialogsIEditorExtensions<Form>>(nullptr, &core.services, kind, nullptr, name);
        // The unique_ptr owns the dialog; if closing deleted it as well, it would be destroyed
        // twice.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Binds first and shows afterwards, so the signals sent on binding come during this call.
    // Needs a non-null dialog.
    void attach()
    {
        dialog->setMemAPI(core.memAPI());
        dialog->show();
    }

    // Declared before dialog and so destroyed after it: the dialog goes while the memory API and
    // services it uses still exist.
    testsupport::CoreRig core;
    std::unique_ptr<DetailDialogsIEditorExtensions<Form>> dialog;
};

} // namespace

TEST(DrumKeyDetailOnCore, BindingAsksTheHelperForItsWatchesThenTheSetUp)
{
    OnCore<DrumKeyDetail> rig(kVoiceKindDrum, "Drum Key", "Drum");
    ASSERT_NE(rig.dialog, nullptr);
    // Chosen before attaching, so the observers found on key 7 below show that binding reads the
    // document's current key.
    rig.core.voiceData()->setCurrDrumKeyChannel(7);
    QStringList said;
    DrumKeyDetail* d = rig.dialog.get();
    // All three signals write into one list, which records their order relative to each other and
    // not just how often each came. " keep" marks a true second argument.
    QObject::connect(d, &DrumKeyDetail::signalRegisterNotifier, d, [&](const QString& a, bool keep) {
        said << a + (keep ? QStringLiteral(" keep") : QString());
    });
    QObject::connect(d, &DrumKeyDetail::signalInitialise, d, [&] { said << QStringLiteral("initialise"); });
    QObject::connect(d, &DrumKeyDetail::signalUpdateTabs, d, [&] { said << QStringLiteral("update"); });
    rig.attach();
    // The exact sequence matters: the watches are registered before the set-up is asked for. Three
    // are kept, the EQ type's is not, and the first binding sends no separate update.
    const QStringList expected{"FEkDrumKey/kDrmKeyInsEffSwitch keep", "FEkDrumKey/kDrmKeyAlternateGroup keep",
                               "FEkDrumKey/kDrmKeyWaveType keep", "FEkDrumKeyEQ/kDrmKeyEQType", "initialise"};
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(rig.dialog->populationHelper()->initialised());
    // The four observers, each on key 7.
    for (CSimpleNotifier* n : {d->waveNumberNotifier(), d->waveTypeNotifier(), d->voiceNumberNotifier(),
                               d->eqTypeNotifier()}) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->isConnected());
        EXPECT_EQ(n->middle(), 7);
        // Being children of the dialog, the observers are deleted along with it.
        EXPECT_EQ(n->parent(), d);
    }
    EXPECT_EQ(d->waveNumberNotifier()->namedAddress(), QStringLiteral("FEkDrumKey/kDrmKeyWaveNumber"));
    EXPECT_EQ(d->eqTypeNotifier()->namedAddress(), QStringLiteral("FEkDrumKeyEQ/kDrmKeyEQType"));

    // A new key: bound anew and the pages refreshed, no new watches.
    said.clear();
    // The list is compared right after this call, with no event loop in between, so the dialog
    // must follow the key before the setter returns.
    rig.core.voiceData()->setCurrDrumKeyChannel(9);
    EXPECT_EQ(said, QStringList{"update"});
    EXPECT_EQ(d->voiceNumberNotifier()->middle(), 9);
    // Still the four watches registered on binding; registering them again for the new key would
    // raise the count.
    EXPECT_EQ(rig.dialog->populationHelper()->notifierCount(), 4);
}

// Unlike the drum key form, this one registers no watches, and its first binding asks for an
// update after the set-up.
TEST(PluginElementDetailOnCore, BindingAsksOnlyForTheSetUpAndARefresh)
{
    OnCore<PluginElementDetail> rig(kVoiceKindPlugin, "Plugin Element", "Plug");
    ASSERT_NE(rig.dialog, nullptr);
    QStringList said;
    PluginElementDetail* d = rig.dialog.get();
    QObject::connect(d, &PluginElementDetail::signalRegisterNotifier, d, [&](const QString& a, bool) { said << a; });
    QObject::connect(d, &PluginElementDetail::signalInitialise, d, [&] { said << QStringLiteral("initialise"); });
    QObject::connect(d, &PluginElementDetail::signalUpdateTabs, d, [&] { said << QStringLiteral("update"); });
    rig.attach();
    EXPECT_EQ(said, (QStringList{"initialise", "update"}));
    EXPECT_EQ(rig.dialog->populationHelper()->notifierCount(), 0);
    EXPECT_EQ(rig.dialog->connectionCount(), 3);
    // Each label stands over its pair.
    auto* label = child<QWidget>(d, QStringLiteral("textLabel2490"));
    EXPECT_EQ(rig.dialog->populationHelper()->labelOf(child<QWidget>(d, QStringLiteral("cTextSlider2471"))), label);
    EXPECT_EQ(rig.dialog->populationHelper()->labelOf(child<QWidget>(d, QStringLiteral("cFader2472"))), label);
}

// "Type" stands on the line of the key's Assign display, the nearest label
// above it: the helper pairs the two, and the label shows while the display
// does. With the data's Assign parameter that is on every key, whatever the
// key plays; an Assign display without its parameter takes the label along.
TEST(DrumKeyDetailOnCore, TheTypeLabelShowsWithTheAssignDisplay)
{
    OnCore<DrumKeyDetail> rig(kVoiceKindDrum, "Drum Key", "Drum");
    ASSERT_NE(rig.dialog, nullptr);
    DrumKeyDetail* d = rig.dialog.get();
    const int key = rig.core.voiceData()->getCurrDrumKeyChannel();
    IMemAPI* api = rig.core.memAPI();
    rig.attach();
    auto* assign = child<CTextSlider>(d, QStringLiteral("cTextSlider2251"));
    auto* type = child<QLabel>(d, QStringLiteral("textLabel2308"));
    ASSERT_TRUE(assign && type);
    EXPECT_EQ(rig.dialog->populationHelper()->labelOf(assign), type);
    // Alternating the values makes the dialog change between wave and voice in both directions,
    // not just once.
    for (int waveType : {0, 1, 0, 1}) {
        api->MAPI_setValue(0x47, 0x01, key, waveType, 0, 1);
        // The voice name is shown for wave type 1 and hidden for 0. Waiting for that proves the
        // write has reached the dialog, so the checks below see the state after the change.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return child<QWidget>(d, QStringLiteral("cDrumVoiceSelect2253"))->isHidden() == (waveType != 1); },
            3000));
        // Requests one more refresh of the pages, so the label must also survive the helper's own
        // decision on what to show.
        emit d->signalUpdateTabs();
        EXPECT_FALSE(assign->isHidden()) << "wave type " << waveType;
        EXPECT_FALSE(type->isHidden()) << "wave type " << waveType;
    }
    rig.core.voiceData()->setCurrDrumKeyChannel(key + 1);
    EXPECT_FALSE(type->isHidden()) << "another key";

    // No parameter goes by this name. Returning to the first key rebinds the dialog and refreshes
    // the pages, after which the display is hidden and must have taken its label with it.
    assign->setNamedAddress(QStringLiteral("FEkDrumKey/kDrmKeyNoSuchParameter"));
    rig.core.voiceData()->setCurrDrumKeyChannel(key);
    ASSERT_TRUE(assign->isHidden());
    EXPECT_TRUE(type->isHidden());
}

// Another document's memory API: the dialog follows that document's current
// key, with one set of observers on it, and no longer the first document's.
TEST(DrumKeyDetailOnCore, ANewMemoryApiFollowsThatDocumentAlone)
{
    OnCore<DrumKeyDetail> rig(kVoiceKindDrum, "Drum Key", "Drum");
    ASSERT_NE(rig.dialog, nullptr);
    DrumKeyDetail* d = rig.dialog.get();
    rig.attach();
    // A QPointer turns null when its object is deleted, so it can later show that the first
    // document's observer is really gone, which a plain pointer could not.
    QPointer<CSimpleNotifier> firstWave = d->waveNumberNotifier();
    ASSERT_FALSE(firstWave.isNull());

    // Declared after rig and so destroyed before it, while rig would still own a dialog bound to
    // this core. That is why the test deletes the dialog itself at the end.
    testsupport::CoreRig other;
    ASSERT_TRUE(other.ready());
    const short bank = bankOfKind(other.voiceData(), "Drum");
    ASSERT_GE(bank, 0);
    ASSERT_TRUE(other.voiceData()->loadToEditBuffer(bank, 0, false));
    other.voiceData()->setCompareMode(false);
    other.voiceData()->setCurrDrumKeyChannel(7);
    EXPECT_EQ(rig.dialog->setMemAPI(other.memAPI()), S_OK);
    EXPECT_TRUE(firstWave.isNull());
    for (CSimpleNotifier* n : {d->waveNumberNotifier(), d->waveTypeNotifier(), d->voiceNumberNotifier(),
                               d->eqTypeNotifier()}) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->memAPI(), other.memAPI());
        EXPECT_EQ(n->middle(), 7);
    }
    // An ordinary control is followed along with the observers, since both have to move to the new
    // document.
    auto* level = child<CTextSlider>(d, QStringLiteral("cTextSlider2266"));
    ASSERT_EQ(level->middle(), 7);

    // Key 3 differs from the other document's 7, so a connection left over from the first document
    // would show up as a move to 3.
    rig.core.voiceData()->setCurrDrumKeyChannel(3);
    EXPECT_EQ(level->middle(), 7) << "the first document's key";
    EXPECT_EQ(d->waveNumberNotifier()->middle(), 7);
    other.voiceData()->setCurrDrumKeyChannel(9);
    EXPECT_EQ(level->middle(), 9);
    EXPECT_EQ(d->waveNumberNotifier()->middle(), 9);

    // Unbound before the other core goes.
    rig.dialog.reset();
}
