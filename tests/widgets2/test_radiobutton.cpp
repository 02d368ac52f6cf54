// CRadioButton: buttons of one parameter stay in step, clicks write their
// value, notifications write nothing, the click delay and the pictures.

#include "CRadioButton.h"
#include "Images.h"
#include "Widgets2Core.h"

#include <QButtonGroup>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three buttons with the on values 0, 1 and 2 share one parameter, so a test can compare the
// button that is on directly with the parameter's value.
class RadioButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last three numbers are the minimum, the maximum and the starting value: 0 to 2,
        // starting at 0, which leaves no value without a button.
        core.add("00Blk/kWave", 4, 1, 0, 2, 0);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new CRadioButton(&window);
            buttons[i]->setGeometry(0, 30 * i, 60, 20);
            buttons[i]->setOnValue(i);
            core.bind(*buttons[i], "00Blk/kWave");
        }
        window.show();
    }
    // Gives -1 when no button is on and 99 when more than one is, so a single comparison also
    // proves that the others are off. With buttons 0 and 2 on, found goes from -1 to 0 and then to
    // 99.
    int checkedIndex() const
    {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (buttons[i]->isChecked())
                found = found == -1 ? i : 99;
        return found;
    }

    // The core stands before the window so that it is destroyed after it: the window deletes its
    // child buttons while the core they are bound to still exists.
    Widgets2Core core;
    QWidget window;
    CRadioButton* buttons[3] = {};
};

TEST_F(RadioButtonTest, ButtonsOfOneParameterStayInStep)
{
    core.change("00Blk/kWave", 1);
    EXPECT_EQ(checkedIndex(), 1);
    // The focus policy follows the checked state, so the keyboard reaches the row through the
    // button that is on.
    EXPECT_EQ(buttons[1]->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(buttons[2]->focusPolicy(), Qt::NoFocus);
    core.change("00Blk/kWave", 0);
    EXPECT_EQ(checkedIndex(), 0);
    // Both changes came from the core. A button that wrote its value back on being notified would
    // raise this count.
    EXPECT_EQ(core.asked(), 0);

    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core.value("00Blk/kWave"), 2);
    EXPECT_EQ(core.lastSent(), 2);
    EXPECT_EQ(checkedIndex(), 2);
    // Button 0 was on before the click on button 2, so it has to give up its focus policy without
    // being clicked itself.
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);
}

TEST_F(RadioButtonTest, ExclusiveGroupKeepsTheWrittenValue)
{
    QButtonGroup group;
    for (CRadioButton* b : buttons)
        group.addButton(b);
    core.change("00Blk/kWave", 1);
    EXPECT_EQ(checkedIndex(), 1);
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core.value("00Blk/kWave"), 0);
    EXPECT_EQ(checkedIndex(), 0);
}

TEST_F(RadioButtonTest, ValueThatNoButtonStandsForLeavesNoneOn)
{
    // A row of sources whose parameter also takes values without a button.
    core.add("00Blk/kSource", 4, 2, 0, 11, 0);
    // Qt refuses to uncheck the checked button of an exclusive set, so value 10 is the hard case.
    // The first pass has only the buttons' own auto-exclusion, the second adds an exclusive
    // QButtonGroup.
    for (const bool grouped : {false, true}) {
        QButtonGroup group;
        for (CRadioButton* b : buttons) {
            core.bind(*b, "00Blk/kSource");
            if (grouped)
                group.addButton(b);
        }
        core.change("00Blk/kSource", 1);
        EXPECT_EQ(checkedIndex(), 1) << grouped;
        core.change("00Blk/kSource", 10);
        EXPECT_EQ(checkedIndex(), -1) << grouped;
        for (CRadioButton* b : buttons)
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << grouped;
        core.change("00Blk/kSource", 2);
        EXPECT_EQ(checkedIndex(), 2) << grouped;
        // Leaving no button on must not cost the row its exclusivity.
        EXPECT_TRUE(grouped ? group.exclusive() : buttons[0]->autoExclusive());
        EXPECT_EQ(core.asked(), 0) << grouped;
        // The row still works as one choice.
        QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(core.value("00Blk/kSource"), 0) << grouped;
        EXPECT_EQ(checkedIndex(), 0) << grouped;
        // The second pass expects asked() to be 0 before its own click, so the counts of this
        // click have to go.
        core.resetCounts();
    }
}

TEST_F(RadioButtonTest, SecondPressWithinTheClickDelayIsIgnored)
{
    for (CRadioButton* b : buttons)
        b->setTrackingState(combinedImage(1, 1, 20, 20));
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(buttons[1]->trackingMark());
    // Sets the value back to 0 behind the button, so that a second click that got through would
    // show as 1.
    core.change("00Blk/kWave", 0);
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core.value("00Blk/kWave"), 0);
    EXPECT_TRUE(waitUntil([&] { return !buttons[1]->trackingMark(); }, 1000));
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core.value("00Blk/kWave"), 1);
}

TEST_F(RadioButtonTest, KeyboardFocusSwitchesAnOffButtonOn)
{
    core.change("00Blk/kWave", 0);
    // An off button has the policy NoFocus. The test lifts that and sends the focus event itself,
    // so it does not depend on the desktop making the window active.
    buttons[2]->setFocusPolicy(Qt::StrongFocus);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(buttons[2], &in);
    EXPECT_EQ(core.value("00Blk/kWave"), 2);
}

TEST(RadioButtonPictures, CombinedImageNeedsThreeRows)
{
    QWidget window;
    auto* b = new CRadioButton(&window);
    b->resize(20, 10);
    b->setCombinedImage(combinedImage(1, 3, 20, 10));
    b->setnSubImages(3);
    // Row 1 of the combined image is the off picture and row 0 the on picture.
    EXPECT_EQ(b->grab().toImage().pixelColor(5, 5), frameColour(0, 1));
    b->setChecked(true);
    EXPECT_EQ(b->grab().toImage().pixelColor(5, 5), frameColour(0, 0));
    // Two rows: the combined image is not used; the separate images are.
    QPixmap on(20, 10);
    on.fill(Qt::green);
    b->setOnState(on);
    b->setnSubImages(2);
    EXPECT_EQ(b->grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    // A null off image gives no size to take: the button keeps its own.
    b->setOffState(QPixmap());
    EXPECT_EQ(b->size(), QSize(20, 10));
}

} // namespace
