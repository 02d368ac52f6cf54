// The common LFO and controller-set window on a real core: the element
// switches over the controller-set and LFO bit sets, the source buttons,
// the caption, compare mode and the tempo-sync refresh after a load.

#include "LFOTestSupport.h"

#include <HalvarIMemAPI.h>
#include <IHalvarVoiceData.h>

#include <QAbstractButton>

using namespace lfotest;

namespace {

// Drives the common LFO window and the edit buffer against each other: a value set through a Watch
// must show on the buttons, and a click must arrive in the parameter. The fixture loads a voice
// first and then opens window 1, so the tests start from a loaded buffer. Updates arrive through
// the event loop, which is why changes are followed by pump() or pumpUntil() before they are
// judged. The recorded port and the list of opened editors collect everything since they were last
// cleared, so tests clear them just before the step they count.
const QString kCtrlBoxSw = QStringLiteral("FEkNormalElement/kNrmElmCtrlBoxSw");
const QString kLFOBoxSw = QStringLiteral("FEkNormalElement/kNrmElmLFOBoxSw");
const QString kTempoSync = QStringLiteral("FEkNormalCommonLFO/kNrmComLFOTempoSync");

// Set 1 has no suffix: setSwitch(3, 1) gives CSetEl3 and setSwitch(3, 5) gives CSetEl3_5.
QString setSwitch(int element, int set)
{
    return QStringLiteral("CSetEl%1").arg(element) + (set > 1 ? QStringLiteral("_%1").arg(set) : QString());
}
// Follows the same naming as setSwitch: lfoSwitch(2, 1) gives CLFOEl2 and lfoSwitch(2, 3) gives
// CLFOEl2_3.
QString lfoSwitch(int element, int dest)
{
    return QStringLiteral("CLFOEl%1").arg(element) + (dest > 1 ? QStringLiteral("_%1").arg(dest) : QString());
}

class ComLFOWindow : public ::testing::Test {
protected:
    // The order matters: the voice is loaded and its updates delivered before the window opens, so
    // messages and changes from the load do not mix with those of the window.
    void SetUp() override
    {
        ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
        ASSERT_TRUE(rig.core.voiceData()->loadToEditBuffer(0, 0, false));
        pump();
        window = rig.open(1);
        ASSERT_NE(window, nullptr);
    }
    // The name must be one the window has, since callers use the result without testing it for
    // null.
    QAbstractButton* button(const QString& name) { return window->findChild<QAbstractButton*>(name); }

    LFORig rig;
    // Borrowed from rig.open(), so the tests do not delete it.
    QWidget* window = nullptr;
};

// Set n is bit n - 1 of the element's value. 65 is 64 + 1, so only set 1 lights. The click on set
// 5 adds bit 4, worth 16, and 65 + 16 = 81 shows that bit 6 survived although no button stands for
// it.
TEST_F(ComLFOWindow, ElementThreeAtSixtyFiveLightsItsButtonsAndAClickWritesEightyOne)
{
    // The index counts elements from 0, so element 3 is watched at 2 and element 2 at 1.
    Watch* el3 = rig.watch(kCtrlBoxSw, 2);
    Watch* el2 = rig.watch(kCtrlBoxSw, 1);
    const int el2Before = el2->value();
    el3->set(65); // bits 0 and 6; bit 6 has no button
    pumpUntil([&] { return button(setSwitch(3, 1))->isChecked(); });
    EXPECT_TRUE(button(setSwitch(3, 1))->isChecked());
    for (int n = 2; n <= 6; ++n)
        EXPECT_FALSE(button(setSwitch(3, n))->isChecked()) << n;

    // Drops whatever setting 65 sent, so that the count at the end belongs to the click alone.
    rig.core.port.clear();
    QTest::mouseClick(button(setSwitch(3, 5)), Qt::LeftButton);
    pumpUntil([&] { return el3->value() == 81; });
    EXPECT_EQ(el3->value(), 81);
    EXPECT_EQ(el2->value(), el2Before);
    // The value has arrived already. This further turn of the event loop lets a surplus message
    // show up before the count is taken.
    pump();
    // One parameter change, for element 3 alone.
    EXPECT_EQ(rig.core.port.sent().size(), 1);
}

// Destination d is bit d - 1, so 5, which is 4 + 1, lights destinations 1 and 3 and leaves 2 dark.
TEST_F(ComLFOWindow, LFOSwitchesFollowTheDocumentAndWriteNothingBack)
{
    Watch* el2 = rig.watch(kLFOBoxSw, 1);
    el2->set(5);
    pumpUntil([&] { return button(lfoSwitch(2, 3))->isChecked(); });
    // Cleared once the buttons have followed. A button that answered its own update by writing
    // would send during the next pump and be caught below.
    rig.core.port.clear();
    pump();
    EXPECT_TRUE(button(lfoSwitch(2, 1))->isChecked());
    EXPECT_FALSE(button(lfoSwitch(2, 2))->isChecked());
    EXPECT_TRUE(button(lfoSwitch(2, 3))->isChecked());
    EXPECT_TRUE(rig.core.port.sent().isEmpty());
    EXPECT_EQ(el2->value(), 5);

    // A click clears the bit and keeps the bits beyond the buttons.
    el2->set(8 | 5);
    pumpUntil([&] { return el2->value() == 13; });
    pump();
    // 13 is 8 + 4 + 1. Clearing destination 1 takes off 1 and leaves 12, with the 8 that has no
    // switch still in place.
    QTest::mouseClick(button(lfoSwitch(2, 1)), Qt::LeftButton);
    pumpUntil([&] { return el2->value() == 12; });
    EXPECT_EQ(el2->value(), 12);
}

TEST_F(ComLFOWindow, UnboundButtonsStayShownAndWriteNoParameterOfTheirOwn)
{
    // Binding hands the memory API to every control; buttons without an
    // address must neither vanish as unavailable nor write anything.
    for (int e = 1; e <= 4; ++e) {
        for (int n = 1; n <= 6; ++n)
            EXPECT_TRUE(button(setSwitch(e, n))->isVisibleTo(window)) << setSwitch(e, n).toStdString();
        for (int d = 1; d <= 3; ++d)
            EXPECT_TRUE(button(lfoSwitch(e, d))->isVisibleTo(window)) << lfoSwitch(e, d).toStdString();
    }
    QAbstractButton* user = button(QStringLiteral("cOnOffButton1"));
    EXPECT_TRUE(user->isVisibleTo(window));
    rig.core.port.clear();
    // Emptied so that the size checked below counts only the request made by this click.
    rig.core.services.opened.clear();
    QTest::mouseClick(user, Qt::LeftButton);
    pump();
    EXPECT_TRUE(rig.core.port.sent().isEmpty());
    ASSERT_EQ(rig.core.services.opened.size(), 1);
    // The button asks the services for editor 4, the User LFO window, under the add-on's own id.
    EXPECT_EQ(rig.core.services.opened.front(),
              (testsupport::RecordingServices::Opened{GUID_LFOAddOn.toQUuid(), 4, true}));
}

TEST_F(ComLFOWindow, SourceButtonsShowTheirValueAndNoneForAValueWithoutAButton)
{
    const QString src1 = QStringLiteral("FEkNormalCommonController/kNrmComCtrlSrc1");
    const char* stems[] = {"FS", "FC1", "FC2", "BC", "AT", "PB", "MW", "RB", "AS1", "AS2"};
    // Looks through all ten buttons of row 1, because the case below has to prove that none of
    // them is checked.
    auto anyChecked = [&] {
        for (const char* s : stems)
            if (checked(window, QStringLiteral("CSet") + QLatin1String(s) + QStringLiteral("_1")))
                return true;
        return false;
    };
    // Checking BC first makes the next step meaningful: 2 belongs to none of the ten sources, so
    // the row has to drop BC instead of keeping the last match.
    ASSERT_TRUE(rig.setAndWait(src1, 0, 7, [&] { return checked(window, QStringLiteral("CSetBC_1")); }));
    ASSERT_TRUE(rig.setAndWait(src1, 0, 2, [&] { return !anyChecked(); }));
    // A click writes the button's own value.
    Watch* src = rig.watch(src1);
    QTest::mouseClick(child<QAbstractButton>(window, "CSetFC2_1"), Qt::LeftButton);
    pumpUntil([&] { return src->value() == 12; });
    EXPECT_EQ(src->value(), 12);
}

TEST_F(ComLFOWindow, AVoiceLoadTogglesTempoSyncWithoutMidiOrDirt)
{
    IHalvarVoiceData* doc = rig.core.voiceData();
    // What the window's own tempo-sync observer reports: every write of it.
    CSimpleNotifier* own = nullptr;
    // The window's observer is recognised by its address alone. The assertion after the loop
    // guards the connect below against a null sender.
    for (CSimpleNotifier* n : window->findChildren<CSimpleNotifier*>())
        if (n->namedAddress() == kTempoSync)
            own = n;
    ASSERT_NE(own, nullptr);
    QList<int> reported;
    QObject::connect(own, &CSimpleNotifier::valueChanged, [&](int v) { reported << v; });
    // A second observer, separate from the window's own: this one sets and reads the value while
    // the other's reports are recorded.
    Watch* sync = rig.watch(kTempoSync);

    // Both starting values are tried, so the toggle is seen from a parameter at 0 as well as at 1.
    for (int v : {0, 1}) {
        sync->set(v);
        pumpUntil([&] { return sync->value() == v; });
        pump();
        rig.core.port.clear();
        // Removes the reports caused by setting v, leaving the list to the reload alone.
        reported.clear();
        ASSERT_TRUE(doc->loadToEditBuffer(0, 1, false));
        pump();
        // The other value, then its own, for each report of the reload.
        ASSERT_GE(reported.size(), 2) << v;
        // The loaded voice brings its own value, so the expectation uses the current one and not
        // v. If it is 1 the reports begin 0, 1; if it is 0 they begin 1, 0.
        EXPECT_EQ(reported.mid(0, 2), (QList<int>{sync->value() == 0 ? 1 : 0, sync->value()})) << v;
        EXPECT_TRUE(rig.core.port.sent().isEmpty()) << v;
        EXPECT_FALSE(doc->isEditBufferDirty()) << v;
    }

    // A dirty edit buffer stays dirty through a reload of the whole buffer.
    doc->setEditBufferDirty(true);
    rig.core.port.clear();
    reported.clear();
    doc->flush(false);
    pump();
    EXPECT_GE(reported.size(), 2);
    // Together with the clean case above this shows that the toggle leaves the dirty flag alone in
    // both states.
    EXPECT_TRUE(doc->isEditBufferDirty());
    EXPECT_TRUE(rig.core.port.sent().isEmpty());
}

// Does without the fixture, whose SetUp already opens a window. Here the load must be over and the
// port cleared before the first window opens, so that what is recorded comes from opening alone.
TEST(ComLFOOpening, OpeningTheWindowSendsNothingAndKeepsTheBufferClean)
{
    LFORig rig;
    ASSERT_TRUE(rig.ready());
    IHalvarVoiceData* doc = rig.core.voiceData();
    ASSERT_TRUE(doc->loadToEditBuffer(0, 0, false));
    pump();
    rig.core.port.clear();
    for (int number = 1; number <= 4; ++number)
        ASSERT_NE(rig.open(number), nullptr);
    pump();
    EXPECT_TRUE(rig.core.port.sent().isEmpty());
    EXPECT_FALSE(doc->isEditBufferDirty());
}

TEST_F(ComLFOWindow, CaptionNamesTheVoiceWithoutItsPaddingAndStarsAnEdit)
{
    IHalvarVoiceData* doc = rig.core.voiceData();
    // A short name is stored padded to the field with blanks.
    doc->setEditVoiceName(QStringLiteral("Pad"), 0);
    pump();
    ASSERT_EQ(doc->getEditVoiceName(), QStringLiteral("Pad       "));
    // Set clean explicitly, so that the first caption has no star whatever renaming did to the
    // flag.
    doc->setEditBufferDirty(false);
    pump();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Normal - Pad - CtrlSet/ComLFO"));
    doc->setEditBufferDirty(true);
    pump();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Normal - Pad - CtrlSet/ComLFO*"));
    doc->setEditBufferDirty(false);
    pump();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Normal - Pad - CtrlSet/ComLFO"));
}

TEST_F(ComLFOWindow, CompareModeDisablesSwitchesAndPopupsButNotTheUserLFOButton)
{
    IHalvarVoiceData* doc = rig.core.voiceData();
    doc->setCompareMode(true);
    pump();
    QSet<QString> expected;
    for (int e = 1; e <= 4; ++e) {
        for (int n = 1; n <= 6; ++n)
            expected << setSwitch(e, n);
        for (int d = 1; d <= 3; ++d)
            expected << lfoSwitch(e, d);
    }
    // Popups are gathered by class, not by a list of names, so one added to the window is expected
    // to be disabled too.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (QByteArray(w->metaObject()->className()) == "CPopup")
            expected << w->objectName();
    // Four elements with 6 set switches and 3 LFO switches give 24 + 12 = 36, and the window has
    // 17 popups. As a set merges equal names, the count also proves that no two of them share one.
    EXPECT_EQ(expected.size(), 36 + 17);
    // The comparison is exact: a missing name fails, and so does a further disabled control.
    EXPECT_EQ(disabledNames(window), expected);

    rig.core.services.opened.clear();
    // There is no pump between click and check, so the request has to reach the services during
    // the click itself.
    QTest::mouseClick(child<QAbstractButton>(window, "cOnOffButton1"), Qt::LeftButton);
    EXPECT_EQ(rig.core.services.opened.size(), 1);

    doc->setCompareMode(false);
    pump();
    EXPECT_TRUE(disabledNames(window).isEmpty());
}

} // namespace
