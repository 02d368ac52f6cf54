// The user LFO window on a real core: opened once, templates written
// through its graph, a repeated choice ignored, reset, compare mode.

#include "LFOTestSupport.h"

#include <CDial.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <IHalvarVoiceData.h>

#include <QImage>
#include <QMap>
#include <QPair>
#include <QPointer>

#include <cstdlib>

using namespace lfotest;

namespace {

// A step's address is this text followed by its number, 1 to 16.
const QString kStep = QStringLiteral("FEkNormalCommonLFO/kNrmComUserWaveStepValue");
const QString kTotal = QStringLiteral("FEkNormalCommonLFO/kNrmComUserWaveTotalStep");

// The tests act on the window's controls and read the results through watches on the core's
// parameters, so they check what was stored rather than what was drawn. The watches are made
// before the window opens.
class UserLFOWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
        ASSERT_TRUE(rig.core.voiceData()->loadToEditBuffer(0, 0, false));
        pump();
        // The vector counts from 0 and the addresses from 1: steps[0] is step 1 and steps[3] is
        // step 4.
        for (int n = 1; n <= 16; ++n)
            steps.push_back(rig.watch(kStep + QString::number(n)));
        total = rig.watch(kTotal);
        window = rig.open(4);
        ASSERT_NE(window, nullptr);
        templates = child<CPopup>(window, "templateComboBox");
        ASSERT_NE(templates, nullptr);
    }
    std::vector<int> levels() const
    {
        std::vector<int> v;
        for (Watch* w : steps)
            v.push_back(w->value());
        return v;
    }
    // The parameter holds a choice, not a count: 6 selects sixteen steps. The value is awaited
    // first, and the extra pump lets the window follow it before a template is applied.
    void sixteenSteps()
    {
        total->set(6);
        pumpUntil([&] { return total->value() == 6; });
        pump();
    }

    LFORig rig;
    QWidget* window = nullptr;
    CPopup* templates = nullptr;
    std::vector<Watch*> steps;
    Watch* total = nullptr;
};

TEST_F(UserLFOWindow, OpensOnceWithNoTemplateChosenAndAllItsControlsShown)
{
    // The server's rule for this editor: one window, kept when closed.
    HRESULT hr = E_FAIL;
    // The library hands out the descriptor and takes it back through freeEditorDescriptor, so its
    // flags are read before that call.
    TEditorDescriptor* d = rig.lib->editorDescriptor(4, &hr);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->flags & TEditorDescriptor::SingleInstance);
    EXPECT_TRUE(d->flags & TEditorDescriptor::KeepOnClose);
    rig.lib->freeEditorDescriptor(d);
    // Handing the window the same memory API again binds nothing anew.
    const auto notifiers = window->findChildren<CSimpleNotifier*>().size();
    rig.lib->editorExtensions(window, &hr)->setMemAPI(rig.core.memAPI());
    EXPECT_EQ(window->findChildren<CSimpleNotifier*>().size(), notifiers);

    // -1 means that no entry is selected, so the first template picked counts as a change.
    EXPECT_EQ(templates->currentSelection(), -1);
    EXPECT_TRUE(templates->isVisibleTo(window));
    EXPECT_TRUE(child(window, "ResetButton")->isVisibleTo(window));
    EXPECT_TRUE(child(window, "m_Step8")->isVisibleTo(window));
    EXPECT_TRUE(child(window, "m_Step16")->isVisibleTo(window));
}

// Another document's memory API: the window keeps one total-step notifier,
// on that memory API.
TEST_F(UserLFOWindow, ANewMemoryApiReplacesTheTotalStepNotifier)
{
    // Only direct children with the total-step address count, so notifiers belonging to the
    // controls inside the window are left out.
    auto totalSteps = [this] {
        QList<CSimpleNotifier*> out;
        for (CSimpleNotifier* n : window->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly))
            if (n->namedAddress() == kTotal)
                out << n;
        return out;
    };
    ASSERT_EQ(totalSteps().size(), 1);
    // The QPointer turns null if the old notifier is deleted, which shows it was replaced and not
    // merely pointed at the other memory API.
    QPointer<CSimpleNotifier> first = totalSteps().first();
    // This core is local to the test and is destroyed before the fixture's rig, while the window
    // is by then bound to it.
    testsupport::CoreRig other;
    ASSERT_TRUE(other.ready());
    HRESULT hr = E_FAIL;
    EXPECT_EQ(rig.lib->editorExtensions(window, &hr)->setMemAPI(other.memAPI()), S_OK);
    ASSERT_EQ(totalSteps().size(), 1);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(totalSteps().first()->memAPI(), other.memAPI());
    // Unbound before the other core goes.
    rig.windows.clear();
}

TEST_F(UserLFOWindow, SawUpOnSixteenStepsSendsZeroToOneTwentySeven)
{
    sixteenSteps();
    // Emptying the port's record leaves only the template's own messages to be counted below.
    rig.core.port.clear();
    templates->setSelection(4);
    pump();
    std::vector<int> expected;
    // Integer division rounds down: i = 1 gives 127 / 15 = 8, i = 8 gives 1016 / 15 = 67, and i =
    // 15 gives exactly 127.
    for (int i = 0; i < 16; ++i)
        expected.push_back(127 * i / 15);
    EXPECT_EQ(levels(), expected);
    EXPECT_EQ(levels().front(), 0);
    EXPECT_EQ(levels().back(), 127);
    // Every step that changed went to the instrument.
    EXPECT_GE(rig.core.port.sent().size(), 15);

    // The same template picked again applies nothing.
    steps[3]->set(5);
    pumpUntil([&] { return steps[3]->value() == 5; });
    pump();
    // The edit itself may have been sent, so the record is emptied again before the repeated
    // choice.
    rig.core.port.clear();
    templates->setSelection(4);
    pump();
    EXPECT_EQ(steps[3]->value(), 5);
    EXPECT_TRUE(rig.core.port.sent().isEmpty());
}

TEST_F(UserLFOWindow, ResetSetsAllSixtyFourAndSelectsIt)
{
    sixteenSteps();
    QTest::mouseClick(child<QAbstractButton>(window, "ResetButton"), Qt::LeftButton);
    pump();
    EXPECT_EQ(levels(), std::vector<int>(16, 64));
    // Entry 2 is "All 64". Because the reset selects it, picking it afterwards is a repeated
    // choice and leaves the 9 written below alone.
    EXPECT_EQ(templates->currentSelection(), 2);
    rig.core.port.clear();
    steps[0]->set(9);
    pumpUntil([&] { return steps[0]->value() == 9; });
    templates->setSelection(2);
    pump();
    EXPECT_EQ(steps[0]->value(), 9);
}

TEST_F(UserLFOWindow, CompareModeDisablesFieldsAndPopupsButNotTheDials)
{
    IHalvarVoiceData* doc = rig.core.voiceData();
    doc->setCompareMode(true);
    pump();
    // The first step field has no number and the others run from _2 to _16, so the set holds
    // twenty names. The sets must be equal, so a further disabled control fails the test as surely
    // as a missing one.
    QSet<QString> expected{QStringLiteral("TotSteps"), QStringLiteral("SlopeComboBox"),
                           QStringLiteral("templateComboBox"), QStringLiteral("ResetButton"),
                           QStringLiteral("stepVal")};
    for (int n = 2; n <= 16; ++n)
        expected << QStringLiteral("stepVal_%1").arg(n);
    EXPECT_EQ(disabledNames(window), expected);
    for (int n = 1; n <= 16; ++n)
        EXPECT_TRUE(child(window, QStringLiteral("m_Step%1").arg(n).toLatin1().constData())->isEnabled());
    doc->setCompareMode(false);
    pump();
    EXPECT_TRUE(disabledNames(window).isEmpty());
}

// The slope draws its value in cyan on black. The template chooser shows
// its face and keeps the window's palette; the choices it opens read dark
// on light.
TEST_F(UserLFOWindow, TheTemplateChooserKeepsTheWindowsPaletteAndItsChoicesRead)
{
    auto* slope = child<CPopup>(window, "SlopeComboBox");
    ASSERT_NE(slope, nullptr);
    EXPECT_EQ(slope->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    EXPECT_EQ(slope->palette().color(QPalette::Window), QColor(0, 0, 0));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::Button,
                                     QPalette::Base})
        EXPECT_EQ(templates->palette().color(role), window->palette().color(role)) << role;
    // The background is compared as a whole brush, since a colour alone would not show a
    // difference in texture or style.
    EXPECT_EQ(templates->palette().brush(QPalette::Window), window->palette().brush(QPalette::Window));

    templates->dynamicPopup();
    CPopupItem* choices = templates->PopupItem();
    ASSERT_NE(choices, nullptr);
    const QList<CPopupLabel*> cells = choices->findChildren<CPopupLabel*>();
    ASSERT_EQ(cells.size(), 8);
    for (CPopupLabel* cell : cells) {
        const QImage drawn = cell->grab().toImage();
        const QColor face = cell->currentButtonColour();
        // Ink is a pixel whose red, green and blue differ from the cell's face by more than 192 in
        // total. On a face of 200, 200, 200, black differs by 600 and counts, while a soft edge of
        // 150, 150, 150 differs by 150 and does not.
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                if (std::abs(c.red() - face.red()) + std::abs(c.green() - face.green())
                        + std::abs(c.blue() - face.blue())
                    > 192)
                    ++ink;
            }
        EXPECT_GT(ink, 10) << cell->text().toStdString();
    }
    templates->cancel();
    // Carries out at once any deletion put off with deleteLater, which plain event processing may
    // leave pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UserLFOWindow, SlopeListsItsRangeAndTemplatesKeepTheirNames)
{
    auto* slope = child<CPopup>(window, "SlopeComboBox");
    ASSERT_NE(slope, nullptr);
    EXPECT_FALSE(slope->labelList().isEmpty());
    // The order matters as well as the names, since other tests pick templates by position: 2 is
    // "All 64" and 4 is "Saw Up".
    EXPECT_EQ(templates->labelList(),
              QStringList({"Random", "All 0", "All 64", "All 127", "Saw Up", "Saw Down", "Even Step", "Odd Step"}));
}

} // namespace
