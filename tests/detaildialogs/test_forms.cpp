// The reverb, chorus, arpeggio, portamento and controller-set dialogs on
// the real core: what they bind for each voice kind, their labels, and
// the faults mended in the arpeggio dialog.

#include <Arpeggio.h>
#include <DrumKeyDetail.h>
#include <ELDetail.h>
#include <Fenwick.h>
#include <PluginElementDetail.h>
#include <CtrlSet.h>
#include <InsertionEffect.h>
#include <DetailDialogsIEditorExtensions.h>
#include <PortamentoDetail.h>
#include <ReverbChorus.h>

#include <AddOnRig.h>
#include <FormRows.h>

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <SharedSettings.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "VoiceBanks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using detailtest::bankOfKind;


// Fixture with a core of its own for every test. A test calls load to put a voice in the edit
// buffer and then open to bind a dialog to it. Dialogs held by the test body are destroyed before
// the core member, which they keep using until then.
class OnCore : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use the core
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(core.ready()); }
    void load(const char* kind)
    {
        // bankOfKind takes the first bank whose name contains the kind and answers -1 when there
        // is none, so the result is checked before it serves as a bank number.
        const short bank = bankOfKind(core.voiceData(), kind);
        ASSERT_GE(bank, 0) << kind;
        ASSERT_TRUE(core.voiceData()->loadToEditBuffer(bank, 0, false));
    }
    // A dialog as the add-on makes it, bound to the core.
    template <class Form>
    std::unique_ptr<DetailDialogsIEditorExtensions<Form>> open(TDetailDialogsVoiceKind kind, const char* name)
    {
        // Construction alone leaves the dialog unbound; setMemAPI connects its controls and fills
        // its labels. The dialog keeps the address of core.services, so it must not outlive the
        // fixture.
        auto w = std::make_unique<DetailDialogsIEditorExtensions<Form>>(nullptr, &core.services, kind, nullptr, name);
        w->setMemAPI(core.memAPI());
        return w;
    }
    testsupport::CoreRig core;
};

// Searches the whole tree below w, not just direct children. The result is null unless both the
// name and the class match.
template <class W>
W* child(QWidget* w, const QString& name)
{
    return w->findChild<W*>(name);
}
QString text(QWidget* w, const QString& name)
{
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// --- insertion effects

template <class Form>
void checkBareInsertion(const char* caption, const char* tab, const char* firstLabel, const char* firstAddress,
                        const char* lastLabel, const char* lastAddress, const char* popup)
{
    // The form is built with no voice kind and no core, so this checks the state every later
    // binding starts from: normal-voice addresses, placeholder texts and an empty type list.
    Form form;
    EXPECT_EQ(form.windowTitle(), QString::fromLatin1(caption));
    EXPECT_EQ(child<QTabWidget>(&form, QStringLiteral("tabWidget2"))->tabText(0), QString::fromLatin1(tab));
    EXPECT_EQ(form.minimumSize(), QSize(367, 349));
    EXPECT_EQ(form.maximumSize(), QSize(367, 349));
    EXPECT_EQ(form.labelAddressMap.size(), 16);
    EXPECT_EQ(form.labelAddressMap.value(QString::fromLatin1(firstLabel)), QString::fromLatin1(firstAddress));
    EXPECT_EQ(form.labelAddressMap.value(QString::fromLatin1(lastLabel)), QString::fromLatin1(lastAddress));
    // The choices come from the core, so an unbound pop-up has none. The placeholder "StaticText"
    // is what other tests look for to tell that a label was never filled.
    EXPECT_TRUE(child<CPopup>(&form, QString::fromLatin1(popup))->labels().isEmpty());
    EXPECT_EQ(text(&form, QString::fromLatin1(firstLabel)), QStringLiteral("StaticText"));
    // The spies must exist before connectMemAPI is called. Counts cannot be negative, so a sum of
    // 0 means that neither signal was emitted.
    QSignalSpy registered(&form, SIGNAL(signalRegisterNotifier(QString, bool)));
    QSignalSpy initialised(&form, SIGNAL(signalInitialise()));
    form.connectMemAPI();
    EXPECT_EQ(registered.count() + initialised.count(), 0) << "nothing without a memory API";
}

TEST(InsertionForms, BareFormsAsDrawn)
{
    // The sixteen name labels are numbered in sequence: 2545 + 15 = 2560 here and 2611 + 15 = 2626
    // for the B form. B's names are A's plus 66, which also takes the pop-up from 2495 to 2561.
    checkBareInsertion<InsertionEFA>("Insertion EF A", "INSERTION EFFECT A", "textLabel2545",
                                     "00kNormalCommonInsA/kNrmInsAParam1", "textLabel2560",
                                     "00kNormalCommonInsA/kNrmInsAParam16", "cPullDownMenu2495");
    checkBareInsertion<InsertionEFB>("Insertion EF B", "INSERTION EFFECT B", "textLabel2611",
                                     "00kNormalCommonInsB/kNrmInsBParam1", "textLabel2626",
                                     "00kNormalCommonInsB/kNrmInsBParam16", "cPullDownMenu2561");
    // Rows stand 32 pixels apart: 178, then 210, then 242 for the number label of the seventh row.
    InsertionEFB b;
    EXPECT_EQ(child<QLabel>(&b, QStringLiteral("textLabel2601"))->pos(), QPoint(14, 242)) << "the number 7. of B";
    EXPECT_EQ(child<QLabel>(&b, QStringLiteral("textLabel2615"))->pos(), QPoint(35, 178));
    EXPECT_EQ(child<QLabel>(&b, QStringLiteral("textLabel2616"))->pos(), QPoint(35, 210));
    // Each name label maps to the parameter of the controls below it.
    for (auto it = b.labelAddressMap.cbegin(); it != b.labelAddressMap.cend(); ++it) {
        // Pairs by place, not by name: a label at (35, 178) needs a slider at (35, 194) that
        // carries the address mapped to the label. A wrong map entry or a moved control leaves
        // found false.
        auto* label = child<QLabel>(&b, it.key());
        bool found = false;
        for (CTextSlider* s : b.findChildren<CTextSlider*>())
            found = found || (s->pos() == label->pos() + QPoint(0, 16) && s->namedAddress() == it.value());
        EXPECT_TRUE(found) << it.key().toStdString();
    }
}

// execute runs the dialog modally while it has a memory API: the run ends
// when the dialog is closed or its memory API is taken away, and the dialog
// goes afterwards (closing itself only hides it, as the server keeps these
// windows).
TEST_F(OnCore, ExecuteRunsTheDialogModallyUntilItCloses)
{
    load("Norm");
    for (bool byClosing : {true, false}) {
        // Ownership is released because execute arranges the deletion itself; a unique_ptr still
        // holding the dialog would delete it twice.
        auto* w = open<InsertionEFA>(kVoiceKindNormal, "Insertion Effect 1").release();
        // With this attribute off, close only hides the dialog, so the deletion awaited below has
        // to come from execute.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The guard turns null when the dialog is destroyed, which makes it the way to learn of
        // the deletion without touching a dead object.
        QPointer<QWidget> guard(w);
        IEditorExtensions* ext = w;
        bool modal = false;
        bool forced = false;
        // Runs inside the modal loop; the second ends a run that would not.
        QTimer::singleShot(0, w, [&] {
            modal = QApplication::activeModalWidget() == w && w->isVisible();
            if (byClosing)
                w->close();
            else
                ext->setMemAPI(nullptr);
        });
        // Turns a run that never ends into a failure instead of a hang: forced stays false unless
        // the dialog is still visible after three seconds. Since w is the timer's context,
        // deleting the dialog in time cancels the call, and the captured pointer is not used
        // afterwards.
        QTimer::singleShot(3000, w, [&] {
            forced = w->isVisible();
            w->done(QDialog::Rejected);
        });
        EXPECT_EQ(ext->execute(), S_OK);
        EXPECT_TRUE(modal) << byClosing;
        EXPECT_FALSE(forced) << byClosing;
        // Code that called execute may still use the dialog right after it returns, as the next
        // check does. The deletion happens once qWaitFor runs the event loop.
        ASSERT_FALSE(guard.isNull()) << "deleted later, not at once";
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 3000)) << byClosing;
        // Does nothing when the guard is null, and cleans up when the wait above ran out.
        delete guard.data();
    }
}

// --- reverb and chorus

TEST_F(OnCore, ReverbAndChorusMapsAndReturnPage)
{
    Reverb bareReverb;
    Chorus bareChorus;
    // Labels 2677 to 2692 account for sixteen of the reverb's entries. The map holds the labels
    // that name a parameter; captions such as "Type" and the row numbers must stay out of it.
    EXPECT_EQ(bareReverb.labelAddressMap.size(), 18);
    EXPECT_EQ(bareChorus.labelAddressMap.size(), 19);
    EXPECT_EQ(bareReverb.labelAddressMap.value(QStringLiteral("textLabel2677")),
              QStringLiteral("00kNormalCommonReverb/kNrmRevParam1"));
    EXPECT_EQ(bareReverb.labelAddressMap.value(QStringLiteral("textLabel2692")),
              QStringLiteral("00kNormalCommonReverb/kNrmRevParam16"));
    EXPECT_EQ(bareChorus.labelAddressMap.value(QStringLiteral("textLabel2773")),
              QStringLiteral("00kNormalCommonChorus/kNrmChoChoToRev"));
    EXPECT_FALSE(bareReverb.labelAddressMap.contains(QStringLiteral("textLabel2660"))) << "the Type label";
    EXPECT_FALSE(bareReverb.labelAddressMap.contains(QStringLiteral("textLabel2661"))) << "a number label";
    EXPECT_EQ(bareReverb.windowTitle(), QStringLiteral("Reverb"));
    // These two faders stand two pixels out of line with each other, and the test holds them to
    // those places.
    EXPECT_EQ(child<QWidget>(&bareReverb, QStringLiteral("cFader2653"))->x(), 278);
    EXPECT_EQ(child<QWidget>(&bareReverb, QStringLiteral("cFader2657"))->x(), 280);

    // The send label stands 15 pixels above its control and is paired with it.
    auto* send = child<QLabel>(&bareChorus, QStringLiteral("textLabel2773"));
    auto* sendSlider = child<CTextSlider>(&bareChorus, QStringLiteral("cTextSlider2769"));
    // The gap is 109 - 94 = 15, where the insertion forms have 16. The helper still has to pair
    // the two, as the check on the bound dialog below shows.
    EXPECT_EQ(sendSlider->y() - send->y(), 15);
    EXPECT_EQ(send->size(), QSize(123, 15));

    load("Drum");
    auto chorus = open<Chorus>(kVoiceKindDrum, "Chorus");
    auto* tabs = child<QTabWidget>(chorus.get(), QStringLiteral("tabWidget2"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("CHORUS"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("RETURN"));
    EXPECT_EQ(chorus->populationHelper()->labelOf(sendSlider == nullptr ? nullptr
                                                                          : child<CTextSlider>(chorus.get(),
                                                                                               QStringLiteral("cTextSlider2769"))),
              child<QLabel>(chorus.get(), QStringLiteral("textLabel2773")));
    // The bare form above carries 00kNormalCommonChorus/kNrmChoChoToRev for the same control.
    // Opening it for the drum kind changes both the block and the parameter part of the address.
    EXPECT_EQ(child<CTextSlider>(chorus.get(), QStringLiteral("cTextSlider2769"))->namedAddress(),
              QStringLiteral("00kDrumCommonChorus/kDrmChoChoToRev"));
    // The return page's labels take the parameters' names from the core.
    for (const char* name : {"textLabel2771", "textLabel2772", "textLabel2773"}) {
        const QString t = text(chorus.get(), QString::fromLatin1(name));
        EXPECT_FALSE(t.isEmpty()) << name;
        EXPECT_NE(t, QStringLiteral("StaticText")) << name;
    }
}

TEST_F(OnCore, ReverbAndChorusTypeChangeRenamesAndHidesRows)
{
    load("Norm");
    auto reverb = open<Reverb>(kVoiceKindNormal, "Reverb");
    auto* type = child<CPopup>(reverb.get(), QStringLiteral("cPullDownMenu2627"));
    EXPECT_EQ(type->namedAddress(), QStringLiteral("00kNormalCommonReverb/kNrmRevType"));
    EXPECT_EQ(text(reverb.get(), QStringLiteral("textLabel2677")), QStringLiteral("Reverb Time"));
    // The name label of row k is 2676 + k, so row 11 is 2687 and row 12 is 2688. The loaded
    // voice's reverb type uses eleven parameters, and the rows after them are hidden.
    EXPECT_FALSE(child<QLabel>(reverb.get(), QStringLiteral("textLabel2687"))->isHidden()) << "row 11";
    EXPECT_TRUE(child<QLabel>(reverb.get(), QStringLiteral("textLabel2688"))->isHidden()) << "row 12";
    // No effect: no row is left.
    type->setSelection(0);
    // The refresh arrives through the event loop, so the label has to be waited for. The controls
    // of a row go together with its label.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return child<QLabel>(reverb.get(), QStringLiteral("textLabel2677"))->isHidden(); }, 3000));
    EXPECT_TRUE(child<CTextSlider>(reverb.get(), QStringLiteral("cTextSlider2628"))->isHidden());

    auto chorus = open<Chorus>(kVoiceKindNormal, "Chorus");
    EXPECT_EQ(text(chorus.get(), QStringLiteral("textLabel2749")), QStringLiteral("LFO Frequency"));
    auto* ctype = child<CPopup>(chorus.get(), QStringLiteral("cPullDownMenu2699"));
    // The pop-up's value is the position of the type in its semicolon-separated labels. indexOf
    // gives -1 for an unknown name, so the check for more than 0 rules out both that and the first
    // entry.
    const int delay = int(ctype->labels().split(QLatin1Char(';')).indexOf(QStringLiteral("Delay LCR")));
    ASSERT_GT(delay, 0);
    ctype->setSelection(delay);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return text(chorus.get(), QStringLiteral("textLabel2749")) == QStringLiteral("Delay Time L"); }, 3000));
    // Here row k is label 2748 + k: 2756 is the last of the eight rows this type uses.
    EXPECT_FALSE(child<QLabel>(chorus.get(), QStringLiteral("textLabel2756"))->isHidden()) << "row 8";
    EXPECT_TRUE(child<QLabel>(chorus.get(), QStringLiteral("textLabel2757"))->isHidden()) << "row 9";
}

// A form's every connection asks for a watch of its type, and gets one;
// attaching the memory API it holds already connects nothing.
TEST_F(OnCore, EveryConnectionWatchesTheTypeAgain)
{
    load("Norm");
    auto reverb = open<Reverb>(kVoiceKindNormal, "Reverb");
    // open has already connected once, which accounts for the first notifier. A direct
    // connectMemAPI adds another and keeps the old one, while setMemAPI with the same pointer
    // returns S_OK without connecting.
    EXPECT_EQ(reverb->findChildren<CSimpleNotifier*>().size(), 1);
    reverb->connectMemAPI();
    EXPECT_EQ(reverb->findChildren<CSimpleNotifier*>().size(), 2);
    EXPECT_EQ(reverb->setMemAPI(core.memAPI()), S_OK);
    EXPECT_EQ(reverb->findChildren<CSimpleNotifier*>().size(), 2);

    auto arp = open<Arpeggio>(kVoiceKindNormal, "Arpeggio");
    // Eighteen is three voice kinds times six: the arpeggio type and five SF assignments for each,
    // whatever kind the dialog was opened for.
    EXPECT_EQ(arp->findChildren<CSimpleNotifier*>().size(), 18 + 1) << "its eighteen and the helper's one on the type";
}

// --- arpeggio

TEST_F(OnCore, ArpeggioTypeTexts)
{
    load("Norm");
    auto arp = open<Arpeggio>(kVoiceKindNormal, "Arpeggio");
    // The first index is the voice kind (0 normal, 1 drum) and the second the parameter, with 0
    // for the type and 1 for the first SF assignment.
    CSimpleNotifier* type = arp->notifier(0, 0);
    ASSERT_NE(type, nullptr);
    struct Case {
        int value;
        const char* text;
    };
    // The first and last preset types of the shipped type list.
    const Case cases[] = {{0, "Preset\nPf Rock 1"},      {1786, "Preset\nSynth Jazz 10"}, {1787, "No Type"},
                          {8191, "No Type"},             {8192, "User\nUser 1"},          {8447, "User\nUser 256"},
                          {8448, "No Type"},             {-1, "No Type"}};
    // User types are shown counting from 1: 8192 gives "User 1", 8192 + 255 = 8447 gives "User
    // 256", and 8448 is past the end. Values from 1787 to 8191 belong to neither bank. The cast
    // turns -1 into the largest unsigned value, which must also give "No Type".
    for (const Case& c : cases)
        EXPECT_EQ(Arpeggio::typeText(core.memAPI(), unsigned(c.value), type), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(OnCore, ArpeggioLabelsAndHeadAfterBinding)
{
    load("Norm");
    auto arp = open<Arpeggio>(kVoiceKindNormal, "Arpeggio");
    auto* type = child<CHotspotLabel>(arp.get(), QStringLiteral("cWaveLabel2442"));
    EXPECT_EQ(type->size(), QSize(91, 32));
    EXPECT_EQ(child<QLabel>(arp.get(), QStringLiteral("textLabel2425"))->pos(), QPoint(40, 24));
    // The bank label and its pop-up exist in the form but stay hidden, and the pop-up has no
    // address, so it cannot change a parameter.
    EXPECT_TRUE(child<QLabel>(arp.get(), QStringLiteral("textLabelARPBank"))->isHidden());
    auto* bank = child<CPopup>(arp.get(), QStringLiteral("cPullDownMenuARPBank"));
    EXPECT_TRUE(bank->isHidden());
    EXPECT_TRUE(bank->namedAddress().isEmpty());
    // The labels show the voice's type and assignments at once.
    EXPECT_TRUE(type->text().startsWith(QStringLiteral("Preset\n")) || type->text().startsWith(QStringLiteral("User\n"))
                || type->text() == QStringLiteral("No Type"))
        << type->text().toStdString();
    EXPECT_FALSE(text(arp.get(), QStringLiteral("cWaveLabel2450")).isEmpty());
    EXPECT_EQ(child<CTextSlider>(arp.get(), QStringLiteral("cTextSlider2393"))->namedAddress(),
              QStringLiteral("00kNormalCommonExtra/kNrmComARPSw"));
    // The helper's pairing decides which label a control's row is hidden or renamed with, so it is
    // checked on the bound dialog.
    EXPECT_EQ(arp->populationHelper()->labelOf(child<CTextSlider>(arp.get(), QStringLiteral("cTextSlider2409"))),
              child<QLabel>(arp.get(), QStringLiteral("textLabel2434")));
}

// SF label 3 opens the selection of SF 3 (editor 48) with the left and the
// right button; the middle button does nothing.
TEST_F(OnCore, ArpeggioSfLabelOpensItsSelection)
{
    load("Norm");
    auto arp = open<Arpeggio>(kVoiceKindNormal, "Arpeggio");
    arp->show();
    auto* sf3 = child<CHotspotLabel>(arp.get(), QStringLiteral("cWaveLabel2450"));
    ASSERT_NE(sf3, nullptr);
    // The record is emptied before each button is tried, so comparing the whole list shows that
    // exactly one selection was opened, not merely that the right one is in it.
    core.services.opened.clear();
    const QList<testsupport::RecordingServices::Opened> sf3Selection{{GUID_DialogsAddOn.toQUuid(), 48, true}};
    QTest::mousePress(sf3, Qt::MiddleButton, {}, QPoint(10, 10));
    QTest::mouseRelease(sf3, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_TRUE(core.services.opened.isEmpty());
    QTest::mousePress(sf3, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(sf3, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(core.services.opened, sf3Selection);
    core.services.opened.clear();
    QTest::mousePress(sf3, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(sf3, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(core.services.opened, sf3Selection);
    core.services.opened.clear();
    // Only a press is sent here, without a release, so the selection has to open on the press
    // itself.
    QTest::mousePress(child<CHotspotLabel>(arp.get(), QStringLiteral("cWaveLabel2442")), Qt::LeftButton, {},
                      QPoint(10, 10));
    const QList<testsupport::RecordingServices::Opened> typeSelection{{GUID_DialogsAddOn.toQUuid(), 10, true}};
    EXPECT_EQ(core.services.opened, typeSelection);
}

// The labels show the edit buffer's voice: a drum dialog with a normal
// voice in the edit buffer names the normal voice's type and SF
// assignments, while its faders stay on the drum addresses.
TEST_F(OnCore, ArpeggioLabelsFollowTheEditBuffersVoiceKind)
{
    load("Norm");
    auto drum = open<Arpeggio>(kVoiceKindDrum, "Arpeggio");
    auto* type = child<CHotspotLabel>(drum.get(), QStringLiteral("cWaveLabel2442"));
    auto* sf1 = child<CHotspotLabel>(drum.get(), QStringLiteral("cWaveLabel2448"));
    CSimpleNotifier* drumType = drum->notifier(1, 0);
    CSimpleNotifier* normalType = drum->notifier(0, 0);
    // A drum dialog also holds the normal voice's notifiers. All four are checked first because
    // the lines below dereference them.
    ASSERT_TRUE(drumType && normalType && drum->notifier(1, 1) && drum->notifier(0, 1));
    // The four values differ, so each text shows which notifier it came from: 8192 + 4 would read
    // "User 5" and 8192 + 9 reads "User 10"; for the SF label 8192 + 6 would read "User 7" and
    // 8192 + 11 reads "User 12".
    drumType->setValue(8192 + 4);
    drum->notifier(1, 1)->setValue(8192 + 6);
    normalType->setValue(8192 + 9);
    drum->notifier(0, 1)->setValue(8192 + 11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return type->text() == QStringLiteral("User\nUser 10"); }, 3000))
        << type->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sf1->text() == QStringLiteral("User\nUser 12"); }, 3000))
        << sf1->text().toStdString();
    // A later drum report changes nothing: the edit buffer holds a normal voice.
    drumType->setValue(8192 + 5);
    // Gives the event loop time to deliver the drum change. Without the wait, the old text would
    // still be there even if the label followed the wrong voice.
    QTest::qWait(50);
    EXPECT_EQ(type->text(), QStringLiteral("User\nUser 10"));
    EXPECT_EQ(child<CTextSlider>(drum.get(), QStringLiteral("cTextSlider2393"))->namedAddress(),
              QStringLiteral("00kDrumCommonExtra/kDrmComARPSw"));
}

// A second memory API makes a second set of eighteen notifiers on it: the
// labels take that document's values at once and follow its changes.
TEST_F(OnCore, ArpeggioOnANewMemoryApiFollowsThatDocument)
{
    load("Norm");
    // Declared before the dialog that is later attached to it, so it is destroyed after that
    // dialog.
    testsupport::CoreRig second;
    ASSERT_TRUE(second.ready());
    const short bank = bankOfKind(second.voiceData(), "Norm");
    ASSERT_GE(bank, 0);
    ASSERT_TRUE(second.voiceData()->loadToEditBuffer(bank, 0, false));
    // This notifier belongs to the test, not to the dialog. Setting it changes the second document
    // from outside, so the dialog can learn of the change only through that document.
    CSimpleNotifier secondType(nullptr, nullptr);
    CSimpleNotifier::Create(*second.memAPI(), nullptr, QStringLiteral("00kNormalCommonExtra/kNrmComARPType"), 0,
                            nullptr, &secondType, nullptr);
    ASSERT_TRUE(secondType.isConnected());
    // Set before the dialog attaches: 8192 + 20 is "User 21", which the label must show right
    // after setMemAPI, with no wait.
    secondType.setValue(8192 + 20);

    auto arp = open<Arpeggio>(kVoiceKindNormal, "Arpeggio");
    auto* type = child<CHotspotLabel>(arp.get(), QStringLiteral("cWaveLabel2442"));
    CSimpleNotifier* firstType = arp->notifier(0, 0);
    ASSERT_NE(firstType, nullptr);
    firstType->setValue(8192 + 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return type->text() == QStringLiteral("User\nUser 3"); }, 3000))
        << type->text().toStdString();
    // The count is taken before the switch because the first set of notifiers is kept: attaching
    // adds nineteen to it and removes none.
    const auto before = arp->findChildren<CSimpleNotifier*>().size();

    EXPECT_EQ(arp->setMemAPI(second.memAPI()), S_OK);
    EXPECT_EQ(arp->findChildren<CSimpleNotifier*>().size(), before + 18 + 1) << "a new set, and the helper's one";
    // notifier now hands out the new set. The old pointer stays valid, since the first notifier is
    // still a child of the dialog, and it is read again below.
    ASSERT_NE(arp->notifier(0, 0), firstType);
    EXPECT_EQ(arp->notifier(0, 0)->memAPI(), second.memAPI());
    EXPECT_EQ(type->text(), QStringLiteral("User\nUser 21"));

    // Binding the dialog on the new memory API took the first set along.
    EXPECT_EQ(firstType->memAPI(), second.memAPI());
    secondType.setValue(8192 + 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return type->text() == QStringLiteral("User\nUser 31"); }, 3000))
        << type->text().toStdString();
}

// The normal type and every SF assignment refresh the pages; the drum and
// plug-in types do not (the helper watches the dialog's own type).
TEST_F(OnCore, OnlyTheNormalTypeAndTheAssignmentsRefreshThePages)
{
    load("Drum");
    auto drum = open<Arpeggio>(kVoiceKindDrum, "Arpeggio");
    // Only refreshes after opening are counted, because binding has already updated the pages. The
    // slots are called directly, so the counts can be read without waiting.
    QSignalSpy refreshes(drum.get(), SIGNAL(signalUpdateTabs()));
    drum->arpChangedDrum(0);
    drum->arpChangedPlugin(0);
    EXPECT_EQ(refreshes.count(), 0);
    // Three calls must give three refreshes. The SF slots of the drum and plug-in kinds count too,
    // unlike the type slots of those kinds above.
    drum->arpChangedNormal(0);
    drum->sf2AssignChangedDrum(0);
    drum->sf5AssignChangedPlugin(0);
    EXPECT_EQ(refreshes.count(), 3);
}

// --- portamento

TEST_F(OnCore, PortamentoRowsAsDrawn)
{
    load("Norm");
    auto p = open<PortamentoDetail>(kVoiceKindNormal, "Portamento");
    EXPECT_EQ(p->minimumSize(), QSize(327, 244));
    EXPECT_EQ(p->maximumSize(), QSize(327, 244));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Portamento Detail"));
    // The labels stand as drawn: "Time Mode" over the portamento mode,
    // "Mode" over the other mode parameter.
    struct Row {
        const char* label;
        const char* text;
        const char* slider;
        const char* fader;
        const char* address;
    };
    for (const Row& r : {Row{"textLabel1874", "Time Mode", "cTextSlider1866", "cFader1867",
                             "00kNormalCommon/kNrmComPortamentoMode"},
                         Row{"textLabel1875", "Mode", "cTextSlider1868", "cFader1869",
                             "00kNormalCommon/kNrmComQEDPortamentoMode"},
                         Row{"textLabel1872", "Switch", "cTextSlider1862", "cFader1863",
                             "00kNormalCommon/kNrmComQEDPortamentoSw"}}) {
        // Slider and fader are two views of one parameter: both carry the row's address and both
        // must lead the helper to the same label.
        auto* label = child<QLabel>(p.get(), QString::fromLatin1(r.label));
        auto* slider = child<CTextSlider>(p.get(), QString::fromLatin1(r.slider));
        auto* fader = child<CFader>(p.get(), QString::fromLatin1(r.fader));
        EXPECT_EQ(label->text(), QString::fromLatin1(r.text));
        EXPECT_EQ(slider->namedAddress(), QString::fromLatin1(r.address));
        EXPECT_EQ(fader->namedAddress(), QString::fromLatin1(r.address));
        EXPECT_TRUE(slider->isConnected()) << r.address;
        EXPECT_EQ(p->populationHelper()->labelOf(slider), label);
        EXPECT_EQ(p->populationHelper()->labelOf(fader), label);
    }
    // The spies start after open, so they see only the second connection. It initialises and
    // updates once but registers no notifier, unlike the reverb form, where each connection adds a
    // watch.
    QSignalSpy registered(p.get(), SIGNAL(signalRegisterNotifier(QString, bool)));
    QSignalSpy initialised(p.get(), SIGNAL(signalInitialise()));
    QSignalSpy updated(p.get(), SIGNAL(signalUpdateTabs()));
    p->connectMemAPI();
    EXPECT_EQ(registered.count(), 0);
    EXPECT_EQ(initialised.count(), 1);
    EXPECT_EQ(updated.count(), 1);
}

// --- controller sets

// A control is bound when it got a parameter the voice has.
struct Binding {
    int bound = 0;
    int shown = 0;
    int total = 0;
    // Keeps the names of controls that are shown without a usable parameter, so a failure says
    // which ones they are and not just how many.
    QStringList unboundShown;
};
Binding bindingOf(QWidget* w, IMemAPI* memAPI)
{
    Binding b;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // findChildren returns every widget; the cast keeps those that also carry a parameter
        // address and drops plain labels, frames and buttons.
        auto* proxy = dynamic_cast<TMemProxy*>(c);
        if (!proxy)
            continue;
        ++b.total;
        bool available = false, editable = false;
        // Being connected is not enough, because the voice may lack the parameter; the core has to
        // call it available as well. The core is asked only about connected controls, and it takes
        // the address as high, low, middle. editable is filled in but not weighed.
        const bool bound = proxy->isConnected()
            && memAPI->MAPI_parameterState(proxy->high(), proxy->low(), proxy->middle(), &available, &editable) == S_OK
            && available;
        if (bound)
            ++b.bound;
        // isHidden asks about the control itself, so one on a tab page that is not in front still
        // counts as shown.
        if (!c->isHidden()) {
            ++b.shown;
            if (!bound)
                b.unboundShown << c->objectName();
        }
    }
    return b;
}

// bank selects the voice to load and kind the addresses the dialog binds, so both must name the
// same kind. bound is the expected count of bound controls and of shown ones.
struct CtrlCase {
    const char* bank;
    TDetailDialogsVoiceKind kind;
    bool withLfo;
    int bound;
};
void PrintTo(const CtrlCase& c, std::ostream* os)
{
    *os << (c.withLfo ? "CtrlSetComLFO " : "CtrlSet ") << c.kind;
}
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from OnCore.
class ControllerSets : public OnCore, public ::testing::WithParamInterface<CtrlCase> {};

TEST_P(ControllerSets, BoundAndHiddenByVoiceKind)
{
    const CtrlCase& c = GetParam();
    load(c.bank);
    // The two forms have different types, so the dialog is held as a plain QWidget, which can own
    // either.
    std::unique_ptr<QWidget> w;
    if (c.withLfo)
        w = open<CtrlSetComLFO>(c.kind, "Controller Set Common LFO");
    else
        w = open<CtrlSet>(c.kind, "Controller Set");
    w->show();
    const Binding b = bindingOf(w.get(), core.memAPI());
    // The total depends on the form, not on the voice: 41 is the 28 text sliders plus 13 pop-ups
    // counted in the test of the bare forms.
    EXPECT_EQ(b.total, c.withLfo ? 41 : 18);
    EXPECT_EQ(b.bound, c.bound);
    // Together with the empty list below, equal counts mean that the bound controls and the shown
    // ones are the same. A plug-in voice on the larger form binds 4 of 41, so the other 37 must be
    // hidden.
    EXPECT_EQ(b.shown, c.bound) << "unbound controls hide";
    EXPECT_TRUE(b.unboundShown.isEmpty()) << b.unboundShown.join(' ').toStdString();
    // The bound pop-ups show their parameters' value texts.
    for (CPopup* popup : w->findChildren<CPopup*>())
        if (popup->isConnected()) {
            EXPECT_FALSE(popup->labels().isEmpty()) << popup->objectName().toStdString();
        }
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// The same form fills very differently by kind: the plain set binds 18 controls for a plug-in
// voice but 4 for the others, while the set with LFO binds 41 for a normal voice, 12 for a drum
// and 4 for a plug-in.
INSTANTIATE_TEST_SUITE_P(Table, ControllerSets,
                         ::testing::Values(CtrlCase{"Norm", kVoiceKindNormal, false, 4},
                                           CtrlCase{"Drum", kVoiceKindDrum, false, 4},
                                           CtrlCase{"Plug", kVoiceKindPlugin, false, 18},
                                           CtrlCase{"Norm", kVoiceKindNormal, true, 41},
                                           CtrlCase{"Plug", kVoiceKindPlugin, true, 4},
                                           CtrlCase{"Drum", kVoiceKindDrum, true, 12}));

TEST(ControllerSetForms, SizesTextsAndButtons)
{
    CtrlSet set;
    EXPECT_EQ(set.minimumSize(), QSize(565, 300));
    EXPECT_EQ(set.maximumSize(), QSize(565, 300));
    EXPECT_EQ(set.windowTitle(), QStringLiteral("CtrlSet"));
    EXPECT_EQ(child<QTabWidget>(&set, QStringLiteral("tabWidget2"))->tabText(0), QStringLiteral("Sheet1"));
    // findChildren also matches derived classes, so pop-ups are left out of the count and only
    // plain buttons remain.
    auto buttons = [](QWidget* w) {
        int n = 0;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            n += qobject_cast<CPopup*>(b) ? 0 : 1;
        return n;
    };
    EXPECT_EQ(buttons(&set), 35);
    EXPECT_EQ(child<QPushButton>(&set, QStringLiteral("pushButton2375_10"))->geometry(), QRect(246, 42, 23, 13));
    CtrlSetComLFO lfo;
    EXPECT_EQ(lfo.minimumSize(), QSize(585, 450));
    EXPECT_EQ(lfo.windowTitle(), QStringLiteral("CtrlSet/ComLFO"));
    EXPECT_EQ(child<QTabWidget>(&lfo, QStringLiteral("tabWidget2"))->tabText(0), QStringLiteral("CTRL SET"));
    EXPECT_EQ(buttons(&lfo), 106);
    EXPECT_EQ(lfo.findChildren<CTextSlider*>().size(), 28);
    EXPECT_EQ(lfo.findChildren<CPopup*>().size(), 13);
    EXPECT_EQ(child<CTextSlider>(&lfo, QStringLiteral("cTextSlider131"))->namedAddress(),
              QStringLiteral("01kNormalElementLFO/kNrmElmLFODepth1"));
    EXPECT_EQ(child<CTextSlider>(&lfo, QStringLiteral("cTextSlider145"))->namedAddress(),
              QStringLiteral("03kNormalElementLFO/kNrmElmLFODepth3"));
    EXPECT_EQ(child<CPopup>(&lfo, QStringLiteral("cPullDownMenu114"))->pos(), QPoint(342, 162));
}

} // namespace

namespace {

// The enum is scoped because most of its names are also form classes; unscoped, they would collide
// with those names in makeDialog.
enum class Dialog {
    Reverb, Chorus, InsertionB, Arpeggio, Portamento, CtrlSet, CtrlSetComLFO, Element, DrumKey, PluginElement,
    FenwickQM, FenwickSW
};

using DialogRow = formrows::RowOf<Dialog>;

// Makes the bare form, with no voice kind or core, so a row is compared with the addresses and
// texts it is built with. There is no default case, which lets a compiler warn about an enumerator
// without a form; the final return covers values outside the enum.
std::unique_ptr<QWidget> makeDialog(Dialog d)
{
    switch (d) {
    case Dialog::Reverb: return std::make_unique<Reverb>();
    case Dialog::Chorus: return std::make_unique<Chorus>();
    case Dialog::InsertionB: return std::make_unique<InsertionEFB>();
    case Dialog::Arpeggio: return std::make_unique<Arpeggio>();
    case Dialog::Portamento: return std::make_unique<PortamentoDetail>();
    case Dialog::CtrlSet: return std::make_unique<CtrlSet>();
    case Dialog::CtrlSetComLFO: return std::make_unique<CtrlSetComLFO>();
    case Dialog::Element: return std::make_unique<ELDetail>();
    case Dialog::DrumKey: return std::make_unique<DrumKeyDetail>();
    case Dialog::PluginElement: return std::make_unique<PluginElementDetail>();
    case Dialog::FenwickQM: return std::make_unique<FenwickQM>();
    case Dialog::FenwickSW: return std::make_unique<FenwickSW>();
    }
    return nullptr;
}

// Rows of the dialogs' layouts as built, the places that leave their grid
// among them ("AMP EG" after its controls moved onto the grid).
const DialogRow kDialogRows[] = {
    {Dialog::Reverb, {"cPullDownMenu2627", "CPopup", 100, 20, 94, 16, "00kNormalCommonReverb/kNrmRevType"}},
    {Dialog::Reverb, {"textLabel2673", "QLabel", 190, 178, 20, 16, "13."}},
    {Dialog::Reverb, {"cFader2653", "CFader", 278, 194, 55, 16, "00kNormalCommonReverb/kNrmRevParam13"}},
    {Dialog::Chorus, {"textLabel2773", "QLabel", 15, 94, 123, 15, "Send Chorus To Reverb"}},
    {Dialog::Chorus, {"cTextSlider2769", "CTextSlider", 35, 109, 60, 16, "00kNormalCommonChorus/kNrmChoChoToRev"}},
    {Dialog::InsertionB, {"textLabel2601", "QLabel", 14, 242, 20, 16, "7."}},
    {Dialog::InsertionB, {"cTextSlider2592", "CTextSlider", 210, 290, 60, 16, "00kNormalCommonInsB/kNrmInsBParam16"}},
    {Dialog::Arpeggio, {"cFader2394", "CFader", 90, 50, 55, 16, "00kNormalCommonExtra/kNrmComARPSw"}},
    {Dialog::Arpeggio, {"textLabel2441", "QLabel", 170, 264, 110, 16, "QuantizeStrength(%)"}},
    {Dialog::Arpeggio, {"textLabel2447", "QLabel", 15, 236, 90, 16, "SF Assign Type5"}},
    {Dialog::Arpeggio, {"cWaveLabel2452", "CHotspotLabel", 20, 252, 91, 32, nullptr}},
    {Dialog::Portamento, {"textLabel1874", "QLabel", 15, 72, 80, 16, "Time Mode"}},
    {Dialog::Portamento, {"cFader1867", "CFader", 90, 88, 55, 16, "00kNormalCommon/kNrmComPortamentoMode"}},
    {Dialog::CtrlSet, {"pushButton2375_10", "QPushButton", 246, 42, 23, 13, "4"}},
    {Dialog::CtrlSet, {"pushButton2387", "QPushButton", 422, 177, 26, 26, "203"}},
    {Dialog::CtrlSet, {"cPullDownMenu2392", "CPopup", 108, 220, 74, 13, "00kNormalElement/kNrmElmAC1CtrlNo"}},
    {Dialog::CtrlSetComLFO, {"pushButton124", "QPushButton", 101, 257, 57, 16, "0"}},
    {Dialog::CtrlSetComLFO,
     {"cPullDownMenu114", "CPopup", 342, 162, 72, 13, "00kNormalCommonController/kNrmComCtrlDest5"}},
    {Dialog::CtrlSetComLFO,
     {"cTextSlider126", "CTextSlider", 507, 260, 22, 12, "02kNormalElementLFO/kNrmElmLFOPhaseOffset"}},
    {Dialog::CtrlSetComLFO, {"pushButton135", "QPushButton", 309, 324, 26, 26, "203"}},
    {Dialog::CtrlSetComLFO,
     {"cTextSlider145", "CTextSlider", 545, 392, 22, 12, "03kNormalElementLFO/kNrmElmLFODepth3"}},
    {Dialog::Element, {"cFader477", "CFader", 245, 269, 55, 16, "FEkNormalElement/kNrmElmScalingPan"}},
    {Dialog::Element, {"textLabel572", "QLabel", 15, 222, 145, 16, "EG Time Key Follow Cntr Note"}},
    {Dialog::Element,
     {"cPullDownMenu592", "CPopup", 20, 46, 75, 16, "FEkNormalElementFilter/kNrmElmFilterType"}},
    {Dialog::Element, {"textLabel687", "QLabel", 18, 35, 136, 20, "Cutoff Frequency Scaling"}},
    {Dialog::Element, {"textLabel768", "QLabel", 170, 157, 130, 16, "Break Point4"}},
    {Dialog::Element, {"line701", "QFrame", 6, 16, 460, 282, nullptr}},
    {Dialog::Element,
     {"cTextSlider800", "CTextSlider", 175, 238, 60, 16, "FEkNormalElementAmplitude/kNrmElmAEGSustainTime"}},
    {Dialog::Element, {"textLabel805", "QLabel", 325, 222, 130, 16, "Half Damper Switch"}},
    {Dialog::Element, {"textLabel799", "QLabel", 325, 62, 95, 16, "Fade In Time"}},
    {Dialog::DrumKey, {"cTextSlider2251", "CTextSlider", 120, 15, 32, 16, "FEkDrumKey/kDrmKeyAssign"}},
    {Dialog::DrumKey, {"cDrumVoiceSelect2253", "CHotspotLabel", 44, 65, 108, 32, nullptr}},
    {Dialog::DrumKey, {"cFader2263", "CFader", 90, 237, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Gain"}},
    {Dialog::DrumKey, {"cTextSlider2282", "CTextSlider", 329, 174, 60, 16, "FEkDrumKey/kDrmKeyAssignMode"}},
    {Dialog::DrumKey, {"textLabel2305", "QLabel", 325, 157, 130, 16, "FEkDrumKey/kDrmKeyAssignMode"}},
    {Dialog::DrumKey, {"textLabel2341", "QLabel", 170, 167, 71, 20, "AmplitudeEG"}},
    {Dialog::PluginElement, {"cFader2472", "CFader", 245, 271, 55, 16, "00kNormalElement/kNrmElmLFODelay"}},
    {Dialog::PluginElement, {"textLabel2493", "QLabel", 325, 94, 130, 16, "EQ High Frequency (kHz)"}},
    {Dialog::FenwickQM, {"textLabel58", "QLabel", 325, 222, 150, 16, "AC1 Control Destination Param"}},
    {Dialog::FenwickQM, {"cFader39", "CFader", 400, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAC1Destination"}},
    {Dialog::FenwickSW, {"textLabel56", "QLabel", 170, 125, 130, 16, "Note Select 2 Level"}},
    {Dialog::FenwickSW, {"textLabel69", "QLabel", 480, 158, 150, 16, "Note Select 4 Pan"}},
};

class DialogLayout : public ::testing::TestWithParam<DialogRow> {};

// A row gives the object name, class, x, y, width and height, then the text or parameter address.
// For example, pushButton2375_10 is expected at 246, 42 with a size of 23 by 13, the same geometry
// the controller-set test checks. Every row builds its own dialog, so rows cannot affect each
// other.
TEST_P(DialogLayout, PlacedAndBoundAsLaidOut)
{
    const std::unique_ptr<QWidget> dialog = makeDialog(GetParam().which);
    formrows::expectRow(dialog.get(), GetParam().row);
}

// Each entry of kDialogRows becomes a test of its own, so a new row needs nothing more. A row for
// another form also needs an enumerator and a case in makeDialog.
INSTANTIATE_TEST_SUITE_P(Rows, DialogLayout, ::testing::ValuesIn(kDialogRows));

} // namespace
