// The drum and plug-in controller-set windows on a real core: one table of
// source values, the pop-ups in compare mode, knob and field on one
// parameter, the tab order; and a document of another kind.

#include "LFOTestSupport.h"

#include <CDial.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <IHalvarVoiceData.h>
#include <MapMemAPI.h>

using namespace lfotest;

namespace {

// Opens the drum and plug-in windows on a core and checks that clicks, key presses and document
// changes meet in the same parameters. Source buttons are found by a name built from kSources and
// a row number, and their values are read back through a Watch. Each test opens its own windows,
// which lets one of them enter compare mode before the window exists. The last test replaces the
// core with a memory API over a plain QObject and binds all four windows to it.
struct Source {
    const char* stem;
    // What the button writes to its row's source parameter. It is not the button's place in the
    // row: FS comes first but writes 5.
    int value;
};
// The one table both windows' buttons follow.
const Source kSources[] = {{"FS", 5}, {"FC1", 4}, {"FC2", 12}, {"BC", 7}, {"AT", 3},
                           {"PB", 0}, {"MW", 1},  {"RB", 6},   {"AS1", 8}, {"AS2", 9}};

// The stem stands between the prefix and the row: sourceButton("BC", 3) gives CSetBC_3.
QString sourceButton(const char* stem, int row)
{
    return QStringLiteral("CSet%1_%2").arg(QLatin1String(stem)).arg(row);
}

class CtrlSetWindows : public ::testing::Test {
protected:
    // Opens no window and loads no voice. A test that depends on a certain voice has to load it
    // itself.
    void SetUp() override { ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString(); }
    LFORig rig;
};

TEST_F(CtrlSetWindows, DrumSourceButtonsWriteAndShowTheirValues)
{
    QWidget* w = rig.open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("Drum_CtrlSet"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Control Set"));
    // Two of the six rows stand for all of them. Each row has a parameter of its own, numbered
    // like the row.
    for (int row : {3, 6}) {
        Watch* src = rig.watch(QStringLiteral("FEkDrumCommonController/kDrmComCtrlSrc%1").arg(row));
        for (const Source& s : kSources) {
            // Clicking the source that is already set could not show that the click wrote
            // anything.
            if (s.value == src->value())
                continue;
            auto* b = w->findChild<QAbstractButton*>(sourceButton(s.stem, row));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
            pumpUntil([&] { return src->value() == s.value; });
            EXPECT_EQ(src->value(), s.value) << s.stem << row;
        }
        // Shown from the document: 7 checks BC.
        src->set(7);
        pumpUntil([&] { return checked(w, sourceButton("BC", row)); });
        EXPECT_TRUE(checked(w, sourceButton("BC", row)));
    }
}

// Compare mode is on before the window is opened, so the window has to take up the current state
// when it opens and cannot rely on being told of a change.
TEST_F(CtrlSetWindows, DrumOpenedInCompareModeDisablesExactlyItsSixPopups)
{
    rig.core.voiceData()->setCompareMode(true);
    pump();
    QWidget* w = rig.open(2);
    ASSERT_NE(w, nullptr);
    // The first popup has no number, so only 2 to 6 are built in the loop.
    QSet<QString> expected{"cPullDownMenu1"};
    for (int n = 2; n <= 6; ++n)
        expected << QStringLiteral("cPullDownMenu1_%1").arg(n);
    EXPECT_EQ(disabledNames(w), expected);
    rig.core.voiceData()->setCompareMode(false);
    pump();
    EXPECT_TRUE(disabledNames(w).isEmpty());
}

TEST_F(CtrlSetWindows, DrumKnobAndFieldShareTheDepthAndTabRunsAlongARow)
{
    QWidget* w = rig.open(2);
    // The names are numbered differently but both controls belong to the third depth, so a key
    // press on the dial must reach the field through the shared parameter.
    auto* dial = child<CDial>(w, "cDial1_2_2");
    auto* field = child<CTextSlider>(w, "CCtrlDepth_3");
    ASSERT_TRUE(dial && field);
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_Up);
    pumpUntil([&] { return field->value() == dial->value(); });
    EXPECT_EQ(field->value(), dial->value());

    const char* chain[] = {"CSetAS2_1", "CCtrlDepth", "cDial1", "cPullDownMenu1", "CSetFS_2"};
    // Five names give four neighbouring pairs. Reading Qt's own focus chain makes this strict: a
    // widget in between would fail, even one that cannot take focus.
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_EQ(child(w, chain[i])->nextInFocusChain(), child(w, chain[i + 1])) << chain[i];
    // Each destination lists the texts of its values.
    auto* dest = child<CPopup>(w, "cPullDownMenu1_6");
    EXPECT_FALSE(dest->labelList().isEmpty());
    EXPECT_EQ(dest->columnsCount(), 6);
}

TEST_F(CtrlSetWindows, PluginDialDrivesItsDepthAndCompareModeDisablesItsThreePopups)
{
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("Plugin_CtrlSet"));
    auto* dial = child<CDial>(w, "cDial1_3_2_2");
    auto* field = child<CTextSlider>(w, "CCtrlDepth_2_2_2_3");
    ASSERT_TRUE(dial && field);
    EXPECT_EQ(dial->namedAddress(), QStringLiteral("FEkPluginElement/kPlgElmATPM"));
    // Equal addresses show that dial and field are bound to one parameter. The key presses then
    // show that a change travels from one to the other.
    EXPECT_EQ(field->namedAddress(), dial->namedAddress());
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_Up);
    QTest::keyClick(dial, Qt::Key_Up);
    pumpUntil([&] { return field->value() == dial->value(); });
    EXPECT_EQ(field->value(), dial->value());

    rig.core.voiceData()->setCompareMode(true);
    pump();
    EXPECT_EQ(disabledNames(w),
              (QSet<QString>{"cPullDownMenu1_1", "cPullDownMenu1_2", "cPullDownMenu1_3"}));
    rig.core.voiceData()->setCompareMode(false);
    pump();
    EXPECT_TRUE(disabledNames(w).isEmpty());

    EXPECT_EQ(child(w, "cPullDownMenu1_2")->nextInFocusChain(), child(w, "CCtrlDepth_2_2_3_3"));
    EXPECT_EQ(child(w, "cPullDownMenu1_3")->nextInFocusChain(), child(w, "CCtrlDepth_2_2"));
    // The same link is checked through nextTabStop as well, so the raw focus chain and the helper
    // have to agree.
    EXPECT_EQ(nextTabStop(child(w, "cPullDownMenu1_2")), child(w, "CCtrlDepth_2_2_3_3"));
    EXPECT_EQ(child<CPopup>(w, "cPullDownMenu1_3")->columnsCount(), 4);
    EXPECT_EQ(child<CPopup>(w, "cPullDownMenu1_1")->columnsCount(), 6);

    // No knob shows its value as a tool tip, the grid's as little as the
    // controller sets'.
    const QList<CDial*> knobs = w->findChildren<CDial*>();
    // Without the count the loop below would pass on an empty list.
    EXPECT_EQ(knobs.size(), 15);
    for (CDial* knob : knobs)
        EXPECT_FALSE(knob->numberToolTip()) << knob->objectName().toStdString();

    Watch* src2 = rig.watch(QStringLiteral("FEkPluginCommonController/kPlgComCtrlSrc2"));
    // Row 2 of the plug-in window uses the same table as the drum window: AS1 writes 8.
    QTest::mouseClick(child<QAbstractButton>(w, "CSetAS1_2"), Qt::LeftButton);
    pumpUntil([&] { return src2->value() == 8; });
    EXPECT_EQ(src2->value(), 8);
}

TEST_F(CtrlSetWindows, EveryValueFieldShowsItsTextAtOnceAlsoForZero)
{
    ASSERT_TRUE(rig.core.voiceData()->loadToEditBuffer(0, 0, false));
    pump();
    for (int number = 1; number <= 4; ++number) {
        QWidget* w = rig.open(number);
        ASSERT_NE(w, nullptr);
        int zeros = 0;
        for (CTextSlider* s : w->findChildren<CTextSlider*>()) {
            // A field without a connection has no parameter value to show as text, so it is left
            // out.
            if (!s->isConnected())
                continue;
            // The comparison adds 1 for a field at zero and 0 otherwise.
            zeros += s->value() == 0;
            EXPECT_FALSE(s->valueText().isEmpty()) << number << " " << s->objectName().toStdString();
        }
        // Makes sure the zero case was really met: if no plug-in field stood at 0, the text check
        // above would have proved nothing about it.
        if (number == 3) {
            EXPECT_GT(zeros, 0) << "the plug-in depths start at 0";
        }
    }
}

// A memory API whose document is not a voice document: binding still
// works and compare mode is simply not known.
TEST(CtrlSetWindowsElsewhere, ADocumentOfAnotherKindIsNoCrash)
{
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    // A plain QObject, so a window that looks for a voice document in it finds none. It is
    // declared before the API that points at it and outlives it.
    QObject otherDocument;
    auto* api = new MapMemAPI;
    api->setDocument(&otherDocument);
    for (int number = 1; number <= 4; ++number) {
        HRESULT hr = E_FAIL;
        // The window is destroyed at the end of each pass, so the next one binds to the API
        // afresh.
        std::unique_ptr<QWidget> w(lib->createEditor(number, &hr));
        ASSERT_NE(w, nullptr);
        IEditorExtensions* x = lib->editorExtensions(w.get(), &hr);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->setMemAPI(api), S_OK);
        pump();
        // With compare mode unknown the controls must stay enabled, as they are outside compare
        // mode.
        EXPECT_TRUE(disabledNames(w.get()).isEmpty()) << number;
    }
    // The API is reference-counted, so it is released and not deleted. This comes last, when the
    // windows bound to it are gone.
    api->Release();
}

} // namespace
