// The drum key window on the real core: its form as built, the keyboard
// that chooses and sounds the key, the rebinding to the key played, the
// names, graphs, output picture and sends that follow the key, compare
// mode, and the note of a key held while the window closes.

#include "DrumKeyRig.h"

#include "DrumKey.h"
#include "DrumKeyAddOn.h"

#include <FormRows.h>

#include <CDial.h>
#include <CEQEdit.h>
#include <CEnvelopeEdit.h>
#include <CFilterEdit.h>
#include <CGraphEdit.h>
#include <CHotspotLabel.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CTextSlider.h>

#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace drumkeytest;

namespace {

// An address names a parameter but no drum key. The key is passed beside it to rig.param, so the
// same string reaches the wave type of key 10 in one call and that of key 36 in the next.
const char* const kWaveType = "FEkDrumKey/kDrmKeyWaveType";
const char* const kWaveNumber = "FEkDrumKey/kDrmKeyWaveNumber";
const char* const kVoiceNumber = "FEkDrumKey/kDrmKeyVoiceNumber";
const char* const kEQType = "FEkDrumKeyEQ/kDrmKeyEQType";
const char* const kInsEffSwitch = "FEkDrumKey/kDrmKeyInsEffSwitch";
const char* const kOutputSelect = "FEkDrumKey/kDrmKeyOutputSelect";

// The list holds ints so that a status byte such as 0x99 can be written as it is; in a list of
// signed char it would be a narrowing conversion and would not compile. The cast keeps the low
// eight bits, which is how QByteArray stores them.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// Google Test builds a new fixture object for each test, so the rig, its preferences and its
// recorded port start fresh and nothing a test sets reaches the next one. Notes given to press and
// release are MIDI notes, while rig.param and the document count drum keys from 0; the two differ
// by 24.
class DrumKeyWindow : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the rig without
    // asking again. Channel 9 is what makes the expected status bytes 0x99 and 0x89; a test that
    // wants another channel sets it again before it opens the window.
    void SetUp() override
    {
        ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
        rig.core.prefs.setValue(kMidiChannel, 9);
    }
    // Null when no child has both this name and this type. The one-line helpers below use the
    // result directly, so they need an opened drum key window, not a null one.
    template <class T>
    T* find(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // Press and release are apart so that a test can look at the notes and the window while the
    // key is still down, or close the window on a held key.
    void press(QWidget* w, int note) { QTest::mousePress(keyboardOf(w), Qt::LeftButton, {}, keyPoint(note)); }
    void release(QWidget* w, int note) { QTest::mouseRelease(keyboardOf(w), Qt::LeftButton, {}, keyPoint(note)); }
    QString noteLabel(QWidget* w) { return find<QLabel>(w, "DrumKeyNoteLabel")->text(); }
    int outputFrame(QWidget* w) { return find<CPixmapSwitcher>(w, "cPixmapSwitcherOutput")->getCurrentImageID(); }

    // The EQ graph's type, read by property: the window's classes are the
    // library's own.
    int eqTypeOf(QWidget* w) { return find<QWidget>(w, "drumkey_eq_edit")->property("eqType").toInt(); }
    // The graph's observers by address, with their values; each must be
    // bound to the key's parameter.
    QMap<QString, int> graphObservers(QWidget* w, const char* graph, int key)
    {
        // Keyed by address, so two observers of one address would count as one: the size is the
        // number of different parameters the graph watches.
        QMap<QString, int> out;
        for (CSimpleNotifier* n : find<QWidget>(w, graph)->findChildren<CSimpleNotifier*>()) {
            // A second binding to the same address, resolved for the key the test expects.
            // Comparing the graph's own notifier with it tells a graph bound to this key from one
            // still connected to another key, which isConnected alone cannot.
            const KeyParam reference(rig.core.memAPI(), n->namedAddress(), key);
            // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be
            // used in a function that returns a map.
            EXPECT_TRUE(n->isConnected() && sameParameter(*n, reference.notifier()))
                << n->namedAddress().toStdString();
            out.insert(n->namedAddress(), n->getValue());
        }
        return out;
    }

    DrumKeyRig rig;
};

// --- the form as built

TEST(DrumKeyForm, LayoutNamesTabOrderAndImages)
{
    DrumKey form;
    EXPECT_EQ(form.objectName(), QStringLiteral("DrumKey"));
    // Equal minimum and maximum pin the form at one size. The geometry checked below is fixed, and
    // the background picture has the same 638 by 372, so a form that could be resized would no
    // longer match either.
    EXPECT_EQ(form.minimumSize(), QSize(638, 372));
    EXPECT_EQ(form.maximumSize(), QSize(638, 372));
    EXPECT_EQ(form.size(), QSize(638, 372));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Drum Key Editor"));
    EXPECT_EQ(form.findChildren<CDial*>().size(), 14);
    // CPopup is an on/off button too; the pull-downs are the five pop-ups.
    EXPECT_EQ(form.findChildren<CPopup*>().size(), 5);
    // Unbound: no keyboard yet and the key shown as the first one.
    EXPECT_EQ(form.findChild<CKeyboard*>(), nullptr);
    auto* note = form.findChild<QLabel*>(QStringLiteral("DrumKeyNoteLabel"));
    EXPECT_EQ(note->text(), QStringLiteral("C 0"));
    // Pale cyan on black, placed as a label places its text.
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(155, 255, 255));
    EXPECT_EQ(note->palette().color(QPalette::Window), QColor(0, 0, 0));
    // Compared with a fresh label and not with a named constant: the label must keep whatever
    // alignment QLabel has by default.
    EXPECT_EQ(note->alignment(), QLabel().alignment());
    // The alternate group draws cyan on the face it inherits from the frame.
    auto* group = form.findChild<CTextSlider*>(QStringLiteral("cTextSliderDrumKeyAlternateGroup"));
    auto* frame = form.findChild<QWidget*>(QStringLiteral("frame"));
    // Both pointers are used without a further check, so the test stops here if either is missing.
    ASSERT_TRUE(group && frame);
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(group->palette().brush(QPalette::Window), frame->palette().brush(QPalette::Window));

    // The graphs lie on the form above the frame, with their kinds.
    auto* eq = form.findChild<CEQEdit*>(QStringLiteral("drumkey_eq_edit"));
    auto* env = form.findChild<CEnvelopeEdit*>(QStringLiteral("drumkey_amplitudeEG_edit"));
    auto* filter = form.findChild<CFilterEdit*>(QStringLiteral("drumkey_filter_graph"));
    ASSERT_TRUE(eq && env && filter);
    // A widget's geometry is relative to its parent. The rectangles below are therefore places on
    // the form only because the parent is the form; inside the frame the same numbers could mean
    // another place.
    EXPECT_EQ(eq->parentWidget(), &form);
    EXPECT_EQ(eq->geometry(), QRect(484, 200, 142, 74));
    EXPECT_EQ(env->geometry(), QRect(324, 200, 142, 74));
    EXPECT_EQ(filter->geometry(), QRect(164, 200, 142, 74));
    EXPECT_EQ(eq->namedAddress(), QStringLiteral("FEkDrumKeyEQ/kDrmKeyEQType"));
    EXPECT_EQ(env->getEnvType(), 4);
    EXPECT_EQ(filter->getFilterType(), CFilterEdit::DrumKey);

    // The three radio buttons share one parameter and stand for 1, 2, 0.
    struct Radio {
        const char* name;
        int value;
    };
    for (const Radio& r : {Radio{"InsEffA", 1}, Radio{"InsEffB", 2}, Radio{"InsEffThru", 0}}) {
        auto* b = form.findChild<CRadioButton*>(QString::fromLatin1(r.name));
        ASSERT_NE(b, nullptr) << r.name;
        // The buttons share an address, so this value alone tells them apart: clicking InsEffA is
        // what writes 1 to the switch, as the click test further down reads back.
        EXPECT_EQ(b->onValue(), r.value) << r.name;
        EXPECT_EQ(b->namedAddress(), QStringLiteral("FEkDrumKey/kDrmKeyInsEffSwitch"));
    }
    for (const char* h : {"cHotspotLabelDrumKeyWave", "cHotspotLabelDrumKeyVoiceType"})
        EXPECT_EQ(form.findChild<CHotspotLabel*>(QString::fromLatin1(h))->hotButtons(), 3) << h;

    // Tab runs from the key switch through the chain to the chorus send.
    const QStringList chain{QStringLiteral("cOnOffButtonDrumKeySw"), QStringLiteral("CPullDownMenuDrumKeyWaveType"),
                            QStringLiteral("cHotspotLabelDrumKeyWave"), QStringLiteral("cHotspotLabelDrumKeyVoiceType"),
                            QStringLiteral("DrumKeyPitchVelocity"), QStringLiteral("DrumKeyPitchFine"),
                            QStringLiteral("DrumKeyPitchCoarse"), QStringLiteral("DrumKeyFilterVelocity"),
                            QStringLiteral("DrumKeyFilterReso"), QStringLiteral("DrumKeyFilterCutOff"),
                            QStringLiteral("DrumKeyFilterHPF"), QStringLiteral("DrumKeyAmplitudeVelocity"),
                            QStringLiteral("cOnOffButtonDrumKeyDetail"), QStringLiteral("CPullDownMenuDrumKeyRcvNote"),
                            QStringLiteral("CPullDownMenuDrumKeyKeyAssign"),
                            QStringLiteral("cTextSliderDrumKeyAlternateGroup"), QStringLiteral("CPullDownMenuDrumEQType"),
                            QStringLiteral("DrumKeyLevel"), QStringLiteral("DrumKeyPan"),
                            QStringLiteral("DrumKeyRandomPan"), QStringLiteral("DrumKeyAlterPan"),
                            QStringLiteral("CPullDownMenuDrumKeyOutput"), QStringLiteral("InsEffA"),
                            QStringLiteral("InsEffB"), QStringLiteral("InsEffThru"), QStringLiteral("DrumKeyReverb"),
                            QStringLiteral("DrumKeyChorus")};
    // The focus chain also holds widgets that take no Tab focus, such as labels and frames, so the
    // inner loop steps over them. It steps before it tests, since the widget it starts on takes
    // Tab focus itself and the walk would otherwise stay there.
    QWidget* w = form.findChild<QWidget*>(chain.first());
    for (int i = 1; i < chain.size(); ++i) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        // Fatal, because after one wrong stop the following names would be shifted and would fail
        // as well. An extra Tab stop between two listed controls is found here too.
        ASSERT_EQ(w->objectName(), chain[i]) << i;
    }

    // The images in the sizes the controls cut them by.
    struct Image {
        const char* name;
        QSize size;
    };
    for (const Image& i : {Image{"halvar_HLV_DrumKey.png", {638, 372}}, Image{"halvar_knob1states.png", {26, 754}},
                           Image{"halvar_HLV_DETAIL.png", {40, 33}}, Image{"halvar_HLV_OFF.png", {22, 33}},
                           Image{"halvar_HLV_EF1.png", {35, 39}}, Image{"halvar_HLV_EF2.png", {35, 39}},
                           Image{"halvar_HLV_THRU.png", {35, 39}}, Image{"halvar_drumkey_inseff.png", {26, 78}},
                           Image{"halvar_keybd_drumkey.png", {522, 38}}}) {
        // A picture missing from the resources loads as a null pixmap of size 0 by 0, so the size
        // check also proves that it is there. The dials are 26 by 26: the strip of 26 by 754
        // divides into 29 such squares and the one of 26 by 78 into 3.
        const QPixmap p(QStringLiteral(":/corliss_drumkey/") + QString::fromLatin1(i.name));
        EXPECT_EQ(p.size(), i.size) << i.name;
        EXPECT_FALSE(p.hasAlphaChannel()) << i.name;
    }
}

// --- the keyboard

TEST_F(DrumKeyWindow, Note60SoundsOnChannel9AndMakesKey36Current)
{
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    CKeyboard* kb = keyboardOf(w);
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->pos(), QPoint(76, 30));
    EXPECT_EQ(kb->size(), QSize(520, 33));
    EXPECT_TRUE(kb->rangeEnabled);
    // Notes 24 to 96 are the 73 drum keys, and the key is the note less 24: 24 is key 0, 60 is key
    // 36 and 96 is key 72.
    EXPECT_EQ(kb->lowKey, 24);
    EXPECT_EQ(kb->highKey, 96);
    // The form has no keyboard until it is opened on a memory API. Once made, the keyboard must
    // stand directly before the key switch, where the Tab order of the bare form begins.
    EXPECT_EQ(kb->nextInFocusChain()->objectName(), QStringLiteral("cOnOffButtonDrumKeySw"));
    // Forgets what opening the window may have sent, so that the counts below cover this press and
    // release alone.
    rig.core.port.clear();

    // The key lit at opening (24) is stopped first, then 60 sounds.
    press(w, 60);
    ASSERT_EQ(rig.notes().size(), 2);
    // In a MIDI message the high half of the first byte is the kind, 8 for note-off and 9 for
    // note-on, and the low half the channel. 0x18 is note 24, 0x3C is note 60 and 0x64 is velocity
    // 100.
    EXPECT_EQ(rig.notes().at(0), bytes({0x89, 0x18, 0x64}));
    EXPECT_EQ(rig.notes().at(1), bytes({0x99, 0x3C, 0x64}));
    EXPECT_EQ(rig.data()->getCurrDrumKeyChannel(), 36);
    // The octave shown is the note divided by 12, less 2: 60 / 12 - 2 gives C 3, and 24 / 12 - 2
    // gives the C 0 of an unbound form.
    EXPECT_EQ(noteLabel(w), QStringLiteral("C 3"));
    release(w, 60);
    ASSERT_EQ(rig.notes().size(), 3);
    EXPECT_EQ(rig.notes().at(2), bytes({0x89, 0x3C, 0x64}));
    // Letting go ends the sound but not the lighting: the keyboard keeps the current drum key down
    // with a hold count of 1, the same state in which a window opens.
    EXPECT_EQ(kb->pressedKey(), 60);
    EXPECT_EQ(kb->holdCount(60), 1);
    pump();

    // Every control, observer and graph of the window names key 36 now:
    // the parameter its address resolves to for connection 36.
    int checked = 0;
    int graphs = 0;
    // Walks plain QObjects and casts, so that controls, bare notifiers and the graphs with their
    // children are met by one loop whatever their class.
    for (QObject* o : w->findChildren<QObject*>()) {
        auto* p = dynamic_cast<TMemProxy*>(o);
        // The prefix also covers the longer groups, such as FEkDrumKeyEQ and FEkDrumKeyPitch.
        // Proxies of other addresses are passed over, as they need not follow the drum key.
        if (!p || !p->namedAddress().startsWith(QLatin1String("FEkDrumKey")))
            continue;
        ASSERT_TRUE(p->isConnected()) << o->objectName().toStdString() << p->namedAddress().toStdString();
        const KeyParam key36(rig.core.memAPI(), p->namedAddress(), 36);
        // Key 0 was current when the window opened. Without this second comparison, an address
        // that resolved to one parameter for both keys would pass although nothing had been
        // rebound.
        const KeyParam key0(rig.core.memAPI(), p->namedAddress(), 0);
        ASSERT_TRUE(key36.bound());
        EXPECT_TRUE(sameParameter(*p, key36.notifier())) << p->namedAddress().toStdString();
        EXPECT_FALSE(sameParameter(*p, key0.notifier())) << p->namedAddress().toStdString();
        ++checked;
        if (o->inherits("CGraphEdit") || (o->parent() && o->parent()->inherits("CGraphEdit")))
            ++graphs;
    }
    // 14 dials, 5 pop-ups, the switch, the slider, 3 radio buttons, the
    // window's 7 observers, and the graphs' proxy and observers.
    EXPECT_GE(checked, 31 + graphs);
    // These are lower bounds. They make sure that the loop met the controls and the graphs, since
    // a loop that found nothing to check would pass in silence.
    EXPECT_GE(graphs, 8);
}

TEST_F(DrumKeyWindow, AChannelAbove15IsMaskedToItsLowFourBits)
{
    // 0x1A keeps 0x0A, which gives the status bytes 0x9A and 0x8A. Unmasked, the extra bit would
    // spill into the kind of message: 0x80 | 0x1A is 0x9A, so a note-off would go out as a
    // note-on.
    rig.core.prefs.setValue(kMidiChannel, 0x1A);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    rig.core.port.clear();
    press(w, 37);
    release(w, 37);
    ASSERT_EQ(rig.notes().size(), 3);
    EXPECT_EQ(rig.notes().at(0), bytes({0x8A, 24, 100}));
    EXPECT_EQ(rig.notes().at(1), bytes({0x9A, 37, 100}));
    EXPECT_EQ(rig.notes().at(2), bytes({0x8A, 37, 100}));
    EXPECT_EQ(noteLabel(w), QStringLiteral("C# 1"));
}

TEST_F(DrumKeyWindow, TheCurrentKeyIsLitOnOpeningAndASecondKeyStopsTheFirst)
{
    // Set before opening, since the window takes the current key from the document as it opens:
    // key 12 is note 36.
    rig.data()->setCurrDrumKeyChannel(12);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    CKeyboard* kb = keyboardOf(w);
    EXPECT_EQ(kb->pressedKey(), 36);
    // The count is 1 although nobody pressed the key: opening lights it as if it were held. That
    // is why the next press sends a note-off for a note that never sounded.
    EXPECT_EQ(kb->holdCount(36), 1);
    EXPECT_EQ(noteLabel(w), QStringLiteral("C 1"));
    rig.core.port.clear();

    // The key lit but not played is stopped first all the same.
    press(w, 62);
    ASSERT_EQ(rig.notes().size(), 2);
    EXPECT_EQ(rig.notes().at(0), bytes({0x89, 36, 100}));
    EXPECT_EQ(rig.notes().at(1), bytes({0x99, 62, 100}));
    EXPECT_EQ(rig.data()->getCurrDrumKeyChannel(), 38);
    // Outside the drum keys nothing sounds and the key stays.
    press(w, 100);
    // Note 100 lies above the top key, 96, and would be key 76 where the last is 72. Not even the
    // note-off of 62 goes out, so the count stays at 2.
    EXPECT_EQ(rig.notes().size(), 2);
    EXPECT_EQ(rig.data()->getCurrDrumKeyChannel(), 38);
}

TEST(DrumKeyForm, ABareFormNeitherPlaysNorBinds)
{
    // No memory API: a key played changes nothing.
    DrumKey form;
    // The form lives in this thread, so a slot invoked by name runs before the call returns and
    // its effect can be checked at once. Note 60 would otherwise have turned the label to C 3.
    QMetaObject::invokeMethod(&form, "kbdOn", Q_ARG(int, 60));
    QMetaObject::invokeMethod(&form, "connectMemAPI");
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("DrumKeyNoteLabel"))->text(), QStringLiteral("C 0"));
    // Connecting without a memory API must stop before the keyboard is made, so the form stays as
    // it was built.
    EXPECT_EQ(form.findChild<CKeyboard*>(), nullptr);
}

// A key held while the window closes would sound on: its note-off goes
// out as the window goes away.
TEST_F(DrumKeyWindow, AKeyHeldWhileTheWindowClosesIsStopped)
{
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    rig.core.port.clear();
    press(w, 48);
    ASSERT_EQ(rig.notes().size(), 2);
    EXPECT_EQ(rig.notes().at(1), bytes({0x99, 48, 100}));
    // Closing hides this window and does not delete it; the pointer is used again below to show it
    // a second time.
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(rig.notes().size(), 3);
    EXPECT_EQ(rig.notes().at(2), bytes({0x89, 48, 100}));

    // A key already let go is not stopped twice.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    rig.core.port.clear();
    press(w, 50);
    release(w, 50);
    // Counted after the release, so that the comparison does not depend on how many messages the
    // press itself sent. Closing must add none.
    const auto before = rig.notes().size();
    EXPECT_EQ(rig.notes().last(), bytes({0x89, 50, 100}));
    w->close();
    EXPECT_EQ(rig.notes().size(), before);
}

// --- what follows the key

TEST_F(DrumKeyWindow, WaveType1ShowsTheVoiceOnTwoLines)
{
    // Asked of the document and not assumed, so that the parameters written here belong to the key
    // the window will show.
    const int key = rig.data()->getCurrDrumKeyChannel();
    auto type = rig.param(kWaveType, key);
    auto voice = rig.param(kVoiceNumber, key);
    type->set(0);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    auto* waveLabel = find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave");
    auto* voiceLabel = find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType");
    EXPECT_TRUE(waveLabel->isVisible());
    EXPECT_FALSE(voiceLabel->isVisible());

    // Voice 5 of the first preset bank (select 63, 0).
    voice->set((63 << 16) | (0 << 8) | 4);
    // The value packs bank select and number into one integer, a byte each: 63, 0 and 4 make
    // 0x3F0004. It is read back so that the expected text is built from what the core kept.
    const int v = voice->get();
    type->set(1);
    ASSERT_TRUE(waitFor([&] { return voiceLabel->isVisible(); }));
    EXPECT_FALSE(waveLabel->isVisible());
    // Waited for apart from the visibility, since the label may be shown before its text has been
    // filled in.
    ASSERT_TRUE(waitFor([&] { return !voiceLabel->text().isEmpty(); }));
    const int msb = (v >> 16) & 0xFF, lsb = (v >> 8) & 0xFF, number = v & 0xFF;
    QString category;
    const QString name = rig.data()->voiceNameAndCategory(short(msb), short(lsb), short(number), category);
    // The number counts from 0 in the parameter and from 1 on the label, so 4 is shown as 005.
    const QString expected = rig.data()->shortBankName(msb, lsb) + QLatin1Char(' ') +
                             QString::asprintf("%03d", number + 1) + QLatin1Char(' ') + category + QLatin1Char('\n') +
                             name;
    EXPECT_EQ(voiceLabel->text(), expected);
    // "bank %03d category" over the name.
    static const QRegularExpression shape(QStringLiteral("^\\S* \\d{3} [^\\n]*\\n[^\\n]*$"));
    EXPECT_TRUE(shape.match(voiceLabel->text()).hasMatch()) << voiceLabel->text().toStdString();
    // The expected text comes from the document's lookups and would change along with them. These
    // lines hold the result to fixed values: voice 4, a name that is not empty, and the literal
    // start of the label.
    EXPECT_EQ(number, 4);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(voiceLabel->text().startsWith(QStringLiteral("PRE1 005 "))) << voiceLabel->text().toStdString();

    // Wave type 1 alone shows the voice label here; 2 returns to the wave label, as 0 did at the
    // start.
    type->set(2);
    ASSERT_TRUE(waitFor([&] { return waveLabel->isVisible(); }));
    EXPECT_FALSE(voiceLabel->isVisible());
}

TEST_F(DrumKeyWindow, OpenedOnALoadedDrumVoiceItShowsTheKeyAtOnce)
{
    ASSERT_TRUE(rig.loadDrumVoice());
    pump();
    const int key = rig.data()->getCurrDrumKeyChannel();
    // Written before the window exists, so no change is reported to it later: what it shows must
    // come from its own reading of the key as it opens.
    rig.param(kWaveType, key)->set(0);
    rig.param(kWaveNumber, key)->set(5);
    rig.param(kEQType, key)->set(1);
    rig.param(kInsEffSwitch, key)->set(0);
    rig.param(kOutputSelect, key)->set(2);
    rig.param("FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level", key)->set(90);
    rig.param("FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq", key)->set(33);
    pump();

    QWidget* w = rig.open(false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(eqTypeOf(w), 1);
    // The peaking band's three parameters, bound to the key.
    const auto eq = graphObservers(w, "drumkey_eq_edit", key);
    EXPECT_EQ(eq.size(), 3);
    EXPECT_TRUE(eq.contains(QStringLiteral("FEkDrumKeyEQ/kDrmKeyEQResonance")));
    const auto env = graphObservers(w, "drumkey_amplitudeEG_edit", key);
    // The default of -1 tells an observer that is missing from one that is there with another
    // value.
    EXPECT_EQ(env.value(QStringLiteral("FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level"), -1), 90);
    const auto filter = graphObservers(w, "drumkey_filter_graph", key);
    EXPECT_EQ(filter.value(QStringLiteral("FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq"), -1), 33);

    auto* waveLabel = find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave");
    const KeyParam wave(rig.core.memAPI(), kWaveNumber, key);
    QString text;
    // The expected name is asked of the core through the address parts of a separate binding, so
    // the test holds whatever wave 5 is called. The check that follows keeps two empty texts from
    // counting as a match.
    rig.core.memAPI()->MAPI_valueText(short(wave.notifier().middle() + wave.notifier().channelBase()), 0, &text,
                                      nullptr, 5, 0, short(wave.notifier().high()), short(wave.notifier().low()));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(waveLabel->text(), text);
    // isHidden looks at the label's own state, whereas isVisible also needs its parents to be on
    // the screen.
    EXPECT_FALSE(waveLabel->isHidden());
    EXPECT_TRUE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType")->isHidden());
    EXPECT_EQ(outputFrame(w), 0);
    EXPECT_FALSE(find<CDial>(w, "DrumKeyReverb")->isHidden());
    EXPECT_FALSE(find<CDial>(w, "DrumKeyChorus")->isHidden());
    EXPECT_FALSE(find<CPopup>(w, "CPullDownMenuDrumKeyOutput")->labels().isEmpty());
}

TEST_F(DrumKeyWindow, OpenedOnAVoiceKeyItNamesTheVoiceAtOnce)
{
    ASSERT_TRUE(rig.loadDrumVoice());
    pump();
    rig.data()->setCurrDrumKeyChannel(20);
    rig.param(kWaveType, 20)->set(1);
    // Bank select 63, 1 and number 9, packed as 0x3F0109; the label shows them as PRE2 010.
    rig.param(kVoiceNumber, 20)->set((63 << 16) | (1 << 8) | 9);
    rig.param(kInsEffSwitch, 20)->set(2);
    pump();
    QWidget* w = rig.open(false);
    ASSERT_NE(w, nullptr);
    auto* voiceLabel = find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType");
    EXPECT_FALSE(voiceLabel->isHidden());
    EXPECT_TRUE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isHidden());
    EXPECT_TRUE(voiceLabel->text().startsWith(QStringLiteral("PRE2 010 "))) << voiceLabel->text().toStdString();
    EXPECT_EQ(voiceLabel->text().count(QLatin1Char('\n')), 1);
    EXPECT_EQ(outputFrame(w), 1);
    EXPECT_TRUE(find<CDial>(w, "DrumKeyReverb")->isHidden());
    EXPECT_TRUE(find<CDial>(w, "DrumKeyChorus")->isHidden());
    // Key 20 is note 44: 44 / 12 gives 3, less 2 is octave 1, and the remainder 8 is G#.
    EXPECT_EQ(noteLabel(w), QStringLiteral("G# 1"));
}

TEST_F(DrumKeyWindow, TheOutputPictureAndTheSendsFollowTheSwitchAndTheOutput)
{
    const int key = rig.data()->getCurrDrumKeyChannel();
    auto sw = rig.param(kInsEffSwitch, key);
    auto out = rig.param(kOutputSelect, key);
    sw->set(0);
    out->set(0);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    auto* reverb = find<CDial>(w, "DrumKeyReverb");
    auto* chorus = find<CDial>(w, "DrumKeyChorus");
    EXPECT_EQ(outputFrame(w), 1);
    EXPECT_TRUE(reverb->isVisible());

    // Two rules meet in these cases. The sends are shown exactly when the insertion switch is 0.
    // The picture is frame 0 when the switch is 0 and the output is not; otherwise it is frame 1,
    // so 0 with 3 gives 0, while 0 with 0 and 1 with 2 give 1.
    struct Case {
        int insertion, output, frame;
        bool sends;
    };
    for (const Case& c : {Case{1, 0, 1, false}, Case{2, 3, 1, false}, Case{0, 3, 0, true}, Case{0, 0, 1, true},
                          Case{1, 2, 1, false}}) {
        sw->set(c.insertion);
        out->set(c.output);
        // Both results are waited for together, because the switch and the output are written one
        // after the other and the window may pass through a state that belongs to neither case.
        ASSERT_TRUE(waitFor([&] { return outputFrame(w) == c.frame && reverb->isVisible() == c.sends; }))
            << c.insertion << " " << c.output;
        EXPECT_EQ(chorus->isVisible(), c.sends);
    }

    // The radio buttons write the switch; the picture follows the click.
    sw->set(0);
    out->set(2);
    // Frame 0 is reached first, so that the change to frame 1 below can only come from the click.
    ASSERT_TRUE(waitFor([&] { return outputFrame(w) == 0; }));
    QTest::mouseClick(find<CRadioButton>(w, "InsEffA"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return sw->get() == 1 && outputFrame(w) == 1 && !reverb->isVisible(); }));
}

TEST_F(DrumKeyWindow, AnotherKeyShowsItsOwnNamesGraphsAndOutputAtOnce)
{
    // Writes to a key whether or not it is the current one. Keys 10 and 36 get different values in
    // all four parameters, so whatever the window kept from the old key would show.
    auto set = [this](int key, int waveType, int eqType, int insertion, int output) {
        rig.param(kWaveType, key)->set(waveType);
        rig.param(kEQType, key)->set(eqType);
        rig.param(kInsEffSwitch, key)->set(insertion);
        rig.param(kOutputSelect, key)->set(output);
    };
    rig.data()->setCurrDrumKeyChannel(10);
    set(10, 0, 0, 0, 2);
    set(36, 1, 3, 2, 0);
    pump();
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(eqTypeOf(w), 0);
    EXPECT_EQ(outputFrame(w), 0);

    // There is no pump or wait between the press and the checks: the rebinding and the reading of
    // key 36 must be finished when the mouse press returns.
    press(w, 60);
    // No change is reported on the new key: the window reads it itself.
    EXPECT_EQ(eqTypeOf(w), 3);
    EXPECT_EQ(outputFrame(w), 1);
    EXPECT_TRUE(find<CDial>(w, "DrumKeyReverb")->isHidden());
    EXPECT_FALSE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType")->isHidden());
    EXPECT_TRUE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isHidden());
    release(w, 60);

    // Note 34 is key 10 again, which must bring back its own values and not leave those of key 36.
    press(w, 34);
    EXPECT_EQ(eqTypeOf(w), 0);
    EXPECT_EQ(outputFrame(w), 0);
    EXPECT_FALSE(find<CDial>(w, "DrumKeyReverb")->isHidden());
    EXPECT_FALSE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isHidden());
}

// --- compare mode

TEST_F(DrumKeyWindow, CompareModeDisablesNamesAndGraphsOfAVoiceKeyAndGivesThemBack)
{
    const int key = rig.data()->getCurrDrumKeyChannel();
    auto type = rig.param(kWaveType, key);
    type->set(1);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    const QList<QWidget*> graphs{find<QWidget>(w, "drumkey_eq_edit"), find<QWidget>(w, "drumkey_amplitudeEG_edit"),
                                 find<QWidget>(w, "drumkey_filter_graph")};
    auto* voiceLabel = find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType");
    // The window lives in this thread, so the slot has run when the call returns and the checks
    // below need no wait.
    auto compare = [&](bool on) {
        // The slot runs in the window's own library; it is reached by name.
        QMetaObject::invokeMethod(w, "OnEnterCompareMode", Q_ARG(bool, on));
    };
    for (QWidget* g : graphs)
        EXPECT_TRUE(g->isEnabled());

    // Compare mode takes the name label away for either kind of key, but the graphs for a voice
    // key only; the second half of the test holds the other side of that rule.
    compare(true);
    EXPECT_FALSE(voiceLabel->isEnabled());
    for (QWidget* g : graphs)
        EXPECT_FALSE(g->isEnabled()) << g->objectName().toStdString();
    // Leaving compare mode gives the graphs back.
    compare(false);
    EXPECT_TRUE(voiceLabel->isEnabled());
    for (QWidget* g : graphs)
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();

    // A key that plays a wave keeps its graphs in compare mode.
    type->set(0);
    // Lets the window take in the new wave type first, since what compare mode disables depends on
    // it.
    pump();
    compare(true);
    for (QWidget* g : graphs)
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
    EXPECT_FALSE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isEnabled());
    compare(false);
    EXPECT_TRUE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isEnabled());
}

TEST_F(DrumKeyWindow, TheDocumentsCompareModeReachesTheWindow)
{
    ASSERT_TRUE(rig.loadDrumVoice());
    pump();
    const int key = rig.data()->getCurrDrumKeyChannel();
    rig.param(kWaveType, key)->set(2);
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    auto* eq = find<QWidget>(w, "drumkey_eq_edit");
    // Read again inside the wait below, because the type can change with the voice under
    // comparison: 0 must leave the EQ graph enabled, 1 or 2 must disable it.
    auto type = rig.param(kWaveType, key);
    rig.data()->setCompareMode(true);
    ASSERT_TRUE(rig.data()->compareMode());
    // The compared voice may bring another wave type for the key.
    ASSERT_TRUE(waitFor([&] { return eq->isEnabled() == (type->get() == 0); }));
    EXPECT_FALSE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isEnabled());
    rig.data()->setCompareMode(false);
    EXPECT_TRUE(waitFor([&] { return eq->isEnabled(); }));
    // Either label will do, since the key's wave type decides which of the two is in use after
    // compare mode.
    EXPECT_TRUE(find<CHotspotLabel>(w, "cHotspotLabelDrumKeyWave")->isEnabled() ||
                find<CHotspotLabel>(w, "cHotspotLabelDrumKeyVoiceType")->isEnabled());
}


// Rows of the window's layout, its graphs among them; addresses as the
// form leaves them once built.
const formrows::FormRow kLayout[] = {
    {"DrumKeyPitchCoarse", "CDial", 191, 125, 26, 26, "FEkDrumKeyPitch/kDrmKeyCoarseTune"},
    {"DrumKeyFilterHPF", "CDial", 357, 125, 26, 26, "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq"},
    {"DrumKeyChorus", "CDial", 482, 318, 26, 26, "FEkDrumKey/kDrmKeyChorusSend"},
    {"cOnOffButtonDrumKeyDetail", "COnOffButton", 586, 150, 40, 11, ""},
    {"cOnOffButtonDrumKeySw", "COnOffButton", 131, 80, 22, 11, "FEkDrumKey/kDrmKeyAssign"},
    {"cHotspotLabelDrumKeyVoiceType", "CHotspotLabel", 44, 135, 107, 25, nullptr},
    {"CPullDownMenuDrumEQType", "CPopup", 562, 177, 60, 15, "FEkDrumKeyEQ/kDrmKeyEQType"},
    {"cTextSliderDrumKeyAlternateGroup", "CTextSlider", 95, 248, 33, 15, "FEkDrumKey/kDrmKeyAlternateGroup"},
    {"InsEffB", "CRadioButton", 35, 0, 35, 13, "FEkDrumKey/kDrmKeyInsEffSwitch"},
    {"InsEffThru", "CRadioButton", 70, 0, 35, 13, "FEkDrumKey/kDrmKeyInsEffSwitch"},
    {"CPullDownMenuDrumKeyOutput", "CPopup", 213, 324, 42, 14, "FEkDrumKey/kDrmKeyOutputSelect"},
    {"drumkey_eq_edit", "CEQEdit", 484, 200, 142, 74, "FEkDrumKeyEQ/kDrmKeyEQType"},
    {"drumkey_filter_graph", "CFilterEdit", 164, 200, 142, 74, nullptr},
};

// Runs one test for a single row of the layout, so a control that has moved fails under its own
// row and does not hide the others.
class DrumKeyLayout : public ::testing::TestWithParam<formrows::FormRow> {};

TEST_P(DrumKeyLayout, PlacedAndBoundAsLaidOut)
{
    // A bare form is enough: places and addresses are set when it is built, and no memory API is
    // needed to read them.
    DrumKey form;
    formrows::expectRow(&form, GetParam());
}

// Takes the rows straight from the table, so a row added there becomes a test of its own with no
// other change.
INSTANTIATE_TEST_SUITE_P(Rows, DrumKeyLayout, ::testing::ValuesIn(kLayout));

} // namespace
