// The slider engine unbound: groove paging with the repeat timer, dragging
// away and back, the wheel accumulator, keys.

#include "widget_test_support.h"

#include <CSlider.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace {

// The engine needs a subclass for its value transformation and table id.
class TestSlider : public CSlider {
public:
    using CSlider::CSlider;
    // Returns the value unchanged, so the numbers the tests expect are the slider's own values.
    int applyFlipedTransformation(int value, int, int) const override { return value; }
    int tableId() const override { return 0; }
    State state() const { return tracking_state(); }
};

// Gives each test a shown horizontal slider that starts at 0. The tests send it events at points
// inside the widget, then check its value, its tracking state and the signals it emitted.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        // Range 0 to 100, page step 10, start value 0; the line step is left at its default, which
        // the tests expect to be 1.
        slider = new TestSlider(0, 100, 10, 0, Qt::Horizontal, window.get(), "slider");
        slider->setGeometry(10, 10, 200, 30);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Gives the first QTimer found below the slider, or null when there is none, so the caller
    // checks it before use.
    QTimer* repeatTimer() { return slider->findChild<QTimer*>(); }
    // Worked out from where the handle is now, so the point moves right as the value rises. It
    // lies 20 pixels past the handle, at half the height of 30.
    QPoint afterHandle() { return QPoint(slider->sliderRect().right() + 20, 15); }

    // Deletes the slider as well, which is its child.
    std::unique_ptr<QWidget> window;
    TestSlider* slider = nullptr;
};

TEST_F(SliderTest, RangeModelBoundsAndSteps)
{
    slider->setValue(150);
    EXPECT_EQ(slider->value(), 100);
    slider->subtractStep();
    EXPECT_EQ(slider->value(), 90);
    slider->subtractLine();
    EXPECT_EQ(slider->value(), 89);
    slider->setRange(0, 50);
    EXPECT_EQ(slider->value(), 50) << "a narrower range bounds the value";
    // A maximum below the minimum is raised to it: 10 to 5 becomes 10 to 10, and the value drops
    // from 50 to 10.
    slider->setRange(10, 5);
    EXPECT_EQ(slider->maxValue(), 10);
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, HandleFollowsValue)
{
    const int a = slider->available();
    ASSERT_GT(a, 0);
    slider->setValue(100);
    // available() is the length of the handle's travel, so the maximum puts the handle's start
    // exactly there.
    EXPECT_EQ(slider->sliderStart(), a);
    slider->setValue(50);
    EXPECT_EQ(slider->sliderStart(), slider->positionFromValue(50));
    EXPECT_EQ(slider->valueFromPosition(slider->sliderStart()), 50);
    // Right to left mirrors the mapping in both directions: 100 now lies at position 0.
    slider->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(slider->positionFromValue(100), 0);
    EXPECT_EQ(slider->valueFromPosition(0), 100);
}

// The press pages from 0 to 10 at once and starts a single shot of 300 ms. When that fires, the
// value goes to 20 and the same timer goes on repeating every 100 ms until the release stops it.
TEST_F(SliderTest, HoldingTheGroovePagesThenRepeats)
{
    QSignalSpy begin(slider, &CSlider::alternativeDisplayBegin);
    QSignalSpy end(slider, &CSlider::alternativeDisplayEnd);
    press(slider, afterHandle());
    EXPECT_EQ(slider->value(), 10) << "one page at once";
    EXPECT_EQ(slider->state(), CSlider::TimingUp);
    EXPECT_EQ(begin.count(), 1);
    QTimer* t = repeatTimer();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(t->isSingleShot());
    EXPECT_EQ(t->interval(), 300);

    QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 20, 5000);
    EXPECT_FALSE(t->isSingleShot());
    EXPECT_EQ(t->interval(), 100);
    // Tests for at least 40 because the timer goes on paging between two polls.
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() >= 40, 5000);

    release(slider, afterHandle());
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(slider->state(), CSlider::Idle);
    EXPECT_EQ(end.count(), 1);
    const int stopped = slider->value();
    // Longer than two repeat intervals, so a timer still running would have moved the value.
    QTest::qWait(250);
    EXPECT_EQ(slider->value(), stopped);
}

TEST_F(SliderTest, GrooveBeforeTheHandlePagesDown)
{
    slider->setValue(50);
    // With the value at 50 the handle is near the middle, so x = 2 is in the groove before it.
    press(slider, QPoint(2, 15));
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(slider->state(), CSlider::TimingDown);
    release(slider, QPoint(2, 15));
}

TEST_F(SliderTest, RightPressDoesNothing)
{
    QSignalSpy begin(slider, &CSlider::alternativeDisplayBegin);
    // The same point with the left button would page to 10 and begin the alternative display.
    press(slider, afterHandle(), Qt::RightButton);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(begin.count(), 0);
    release(slider, afterHandle(), Qt::RightButton);
}

TEST_F(SliderTest, DraggingFarAwayReturnsToWhereThePressBegan)
{
    // The limit on how far the mouse may stray can come from the style, as PM_MaximumDragDistance,
    // so the test picks a style instead of taking the platform's.
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_TRUE(windows);
    slider->setStyle(windows.get());
    slider->setValue(20);
    QSignalSpy moved(slider, &CSlider::sliderMoved);
    QSignalSpy released(slider, &CSlider::sliderReleased);
    const QRect r = slider->sliderRect();
    press(slider, r.center());
    EXPECT_EQ(slider->state(), CSlider::Dragging);
    moveHeld(slider, r.center() + QPoint(60, 0));
    const int dragged = slider->value();
    EXPECT_GT(dragged, 20);
    EXPECT_GT(moved.count(), 0);
    // The button is still held here: the value goes back to the 20 it had at the press, but the
    // drag is not over, and the next move resumes it.
    moveHeld(slider, r.center() + QPoint(60, 400)); // far outside
    EXPECT_EQ(slider->value(), 20);
    moveHeld(slider, r.center() + QPoint(60, 0)); // back in range
    EXPECT_EQ(slider->value(), dragged);
    release(slider, r.center() + QPoint(60, 0));
    EXPECT_EQ(released.count(), 1);
    // setStyle() does not take ownership, and the style is destroyed at the end of this body,
    // before the fixture destroys the slider, so the slider must let go of it first.
    slider->setStyle(nullptr);
}

TEST_F(SliderTest, MiddleButtonCentresTheHandleAtThePress)
{
    press(slider, QPoint(100, 15), Qt::MiddleButton);
    EXPECT_EQ(slider->state(), CSlider::Dragging);
    // The handle's middle jumps to x = 100, so its start lies half a handle length before that.
    EXPECT_EQ(slider->sliderStart(), 100 - slider->getSlideLength() / 2);
    release(slider, QPoint(100, 15), Qt::MiddleButton);
}

TEST_F(SliderTest, WheelAccumulatesFractionsOfASTep)
{
    // With both steps at 1, a full notch of 120 moves the value by one. Each turn of 40 is a third
    // of that, so two leave 50 alone and the third gives 49.
    slider->setSteps(1, 1);
    slider->setValue(50);
    const QPoint inside(50, 15);
    wheel(slider, inside, 40);
    wheel(slider, inside, 40);
    EXPECT_EQ(slider->value(), 50);
    wheel(slider, inside, 40);
    EXPECT_EQ(slider->value(), 49) << "wheel up lowers the value unless horDir";
    wheel(slider, inside, 40);
    wheel(slider, inside, 40);
    EXPECT_EQ(slider->value(), 49);
    wheel(slider, inside, 40);
    EXPECT_EQ(slider->value(), 48);

    // Outside the slider nothing accumulates.
    wheel(slider, QPoint(250, 15), 120);
    // x = 250 is beyond the slider's width of 200; the same full notch inside it would have given
    // 47.
    EXPECT_EQ(slider->value(), 48);
}

// The slider gathers 80, then the other gets 40. Were the sum shared, 120 would move the other to
// 49; were the 80 kept, the last 40 would move the first to 49. Both must stay at 50.
TEST_F(SliderTest, WheelAccumulatorStartsAfreshForAnotherSlider)
{
    auto* other = new TestSlider(0, 100, 1, 50, Qt::Horizontal, window.get(), "other");
    other->setGeometry(10, 50, 200, 30);
    other->show();
    slider->setSteps(1, 1);
    slider->setValue(50);
    wheel(slider, QPoint(50, 15), 40);
    wheel(slider, QPoint(50, 15), 40);
    wheel(other, QPoint(50, 15), 40);
    EXPECT_EQ(other->value(), 50);
    wheel(slider, QPoint(50, 15), 40);
    EXPECT_EQ(slider->value(), 50) << "its fractions were dropped when the other slider took the wheel";
}

TEST_F(SliderTest, HorDirReversesHomeEndAndTheWheel)
{
    slider->setValue(50);
    QTest::keyClick(slider, Qt::Key_Home);
    // Without horDir, Home goes to the maximum and End to the minimum.
    EXPECT_EQ(slider->value(), 100);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 0);

    slider->setHorDir(true);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->value(), 0);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(50);
    // One full notch with the page step of 10; without horDir it would lower the value to 40.
    wheel(slider, QPoint(50, 15), 120);
    EXPECT_EQ(slider->value(), 60) << "max(line, page) per notch, upward";
}

// The value runs 50, 51, 50, 60, 50, 40: arrows move by 1, page keys by 10. Keys leave no tracking
// state behind.
TEST_F(SliderTest, KeysStepByLineAndPage)
{
    slider->setValue(50);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 51);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->value(), 60);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(slider->state(), CSlider::Idle);
}

TEST(SliderOrientation, TransposesItsOwnDefaultPolicyOnly)
{
    TestSlider s(Qt::Horizontal);
    EXPECT_EQ(s.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(s.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The policy has not been set by hand yet, so turning the slider swaps its two directions, and
    // the size hint becomes taller than wide.
    s.setOrientation(Qt::Vertical);
    EXPECT_EQ(s.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(s.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_GT(s.sizeHint().height(), s.sizeHint().width());

    // Two different policies, so that a swap would show: a transposed one would read Minimum
    // across and Preferred down. Once set by the caller, the policy stays as it is.
    s.setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum));
    s.setOrientation(Qt::Horizontal);
    EXPECT_EQ(s.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(s.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

} // namespace
