// The knob on its own: frame choice, pictures by state, the two drag
// modes, wheel and keys.

#include "MapMemAPI.h"
#include "widget_test_support.h"

#include <CDial.h>
#include <NS_Utilities.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>

using namespace widget_test;

namespace {

// Tests the dial from its arithmetic up to its input handling. A table of cases first fixes which
// frame a value selects; the DialPicture fixture then reads single pixels to see which frame was
// drawn, and DialDrag sends mouse, wheel and key input to a dial whose values equal degrees. The
// later tests add a memory API for steps that depend on the sample rate, and an editor window that
// takes the focus after a wheel turn. The drag mode is shared by all dials, so the drag fixture
// resets it before and after each test.
struct FrameCase {
    int min, max, nSub, disabledIndex;
    bool inverted;
    int value, expected;
};

// Named by its fields: the raw bytes would include padding.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.min << ".." << c.max << " frames " << c.nSub << " disabled " << c.disabledIndex
        << (c.inverted ? " inverted" : "") << " value " << c.value;
}

class DialFrameIndex : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DialFrameIndex, ValueSelectsFrame)
{
    const FrameCase c = GetParam();
    CDial dial;
    // The range comes before the value, since a slider limits a new value to its current range:
    // -64 would become 0 under Qt's default of 0 to 99.
    dial.setRange(c.min, c.max);
    dial.setValue(c.value);
    dial.setnSubImages(c.nSub);
    dial.setdisabledImageIndex(c.disabledIndex);
    dial.setInverted(c.inverted);
    // The expected rows fit (value - min) * rows / (max - min), cut to a whole number and capped
    // at the last row. With 29 rows over 0 to 127, 4 gives 0.91 and so row 0, 5 gives 1.14 and so
    // row 1, and 127 gives 29, capped to 28. A disabled frame at either end leaves 28 rows for the
    // values.
    EXPECT_EQ(dial.currentIndex(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DialFrameIndex,
                         ::testing::Values(
                             // One frame and no disabled frame: every value shows frame 0.
                             FrameCase{0, 127, 1, -1, false, 0, 0}, FrameCase{0, 127, 1, -1, false, 127, 0},
                             // 29 frames over 0 .. 127.
                             FrameCase{0, 127, 29, -1, false, 0, 0}, FrameCase{0, 127, 29, -1, false, 4, 0},
                             FrameCase{0, 127, 29, -1, false, 5, 1}, FrameCase{0, 127, 29, -1, false, 64, 14},
                             FrameCase{0, 127, 29, -1, false, 127, 28},
                             // A signed range.
                             FrameCase{-64, 63, 29, -1, false, -64, 0}, FrameCase{-64, 63, 29, -1, false, 0, 14},
                             // Disabled frame first: the values use rows 1 .. 28.
                             FrameCase{0, 127, 29, 0, false, 0, 1}, FrameCase{0, 127, 29, 0, false, 127, 28},
                             // Disabled frame last: the values use rows 0 .. 27.
                             FrameCase{0, 127, 29, 28, false, 0, 0}, FrameCase{0, 127, 29, 28, false, 127, 27},
                             // Inverted: the same rows in reverse.
                             FrameCase{0, 127, 29, -1, true, 0, 28}, FrameCase{0, 127, 29, -1, true, 127, 0},
                             FrameCase{0, 127, 29, 0, true, 0, 28}, FrameCase{0, 127, 29, 0, true, 127, 1},
                             FrameCase{0, 127, 29, 28, true, 0, 27}, FrameCase{0, 127, 29, 28, true, 127, 0},
                             // An empty range does not divide by zero.
                             FrameCase{5, 5, 29, -1, false, 5, 0}));

TEST(DialFrames, AttenuationKnobIndex)
{
    CDial dial;
    dial.setRange(-960, 60);
    EXPECT_EQ(dial.getAttKnobIndex(-960), 0);
    // The part below zero is not evenly spread: 24 equal steps of 40 would put -300 at 16, not 15.
    EXPECT_EQ(dial.getAttKnobIndex(-300), 15);
    EXPECT_EQ(dial.getAttKnobIndex(0), 24);
    EXPECT_EQ(dial.getAttKnobIndex(60), 30);
    // From zero up, a sixth of the maximum makes one step: 60 / 6 = 10, so 30 lies three steps
    // above index 24.
    EXPECT_EQ(dial.getAttKnobIndex(30), 30 / 10 + 24);
    // A maximum below 6 leaves no sixth to divide by.
    dial.setRange(-960, 5);
    EXPECT_EQ(dial.getAttKnobIndex(3), 30);
}

// A shown dial of 4 frames of 10 x 10, each frame its own colour.
class DialPicture : public ::testing::Test {
protected:
    // The window owns the dial, so the fixture keeps a plain pointer. With four frames over 0 to
    // 3, value 2 selects row 2, which the tests take as the normal picture.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(100, 100);
        dial = new CDial(window.get(), "dial");
        dial->setRange(0, 3);
        dial->setCombinedImage(combinedImage(1, 4, QSize(10, 10)));
        dial->setnSubImages(4);
        dial->setValue(2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Renders the dial into a pixmap and reads a point near the middle of its 10 x 10 frame. As
    // each frame has one colour, this pixel tells which one was drawn.
    QRgb shown() { return dial->grab().toImage().pixel(5, 5); }

    std::unique_ptr<QWidget> window;
    CDial* dial = nullptr;
};

TEST_F(DialPicture, PolishFixesSizeToOneFrame)
{
    EXPECT_EQ(dial->size(), QSize(10, 10));
    EXPECT_EQ(dial->currentCategory(), 0);
    EXPECT_EQ(shown(), frameColour(0, 2).rgb());
    EXPECT_EQ(dial->backgroundPicture().toImage().pixel(5, 5), frameColour(0, 2).rgb());
}

TEST(DialFrames, FrameCountOrImageGivenAfterPolishStillSizeTheDialToOneFrame)
{
    // As a form builds it: image first, shown (and so polished), then the
    // frame count; or the image only after the dial is shown.
    QWidget window;
    window.resize(100, 100);
    auto* countLate = new CDial(&window, "countLate");
    countLate->setCombinedImage(combinedImage(1, 4, QSize(10, 10)));
    auto* imageLate = new CDial(&window, "imageLate");
    imageLate->setnSubImages(4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(countLate->size(), QSize(10, 40)) << "polished with the whole strip as one frame";
    countLate->setnSubImages(4);
    EXPECT_EQ(countLate->size(), QSize(10, 10));
    imageLate->setCombinedImage(combinedImage(2, 4, QSize(10, 10)));
    // Until two categories are set, both columns count as one picture, hence the width of 20.
    EXPECT_EQ(imageLate->size(), QSize(20, 10));
    imageLate->setnImageCategories(2);
    EXPECT_EQ(imageLate->size(), QSize(10, 10));
}

TEST_F(DialPicture, DisabledWithoutDisabledFrameIsGreyedFrame)
{
    dial->setEnabled(false);
    const QColor c = frameColour(0, 2);
    // The weights add up to 100, and the result has a floor of 50. Pure red gives 142, while pure
    // blue would give 28 and is raised to 50.
    const int grey = std::max(50, (56 * c.red() + 33 * c.green() + 11 * c.blue()) / 100);
    EXPECT_EQ(shown(), qRgb(grey, grey, grey));
}

TEST_F(DialPicture, DisabledFrameWhenGiven)
{
    dial->setdisabledImageIndex(3);
    dial->setEnabled(false);
    EXPECT_EQ(shown(), frameColour(0, 3).rgb());
    dial->setEnabled(true);
    // With the last row reserved, value 2 of 0 .. 3 falls in row 2 of 0 .. 2.
    EXPECT_EQ(shown(), frameColour(0, 2).rgb());
}

TEST_F(DialPicture, FocusHighlightTakesFocusHue)
{
    const QColor focus(155, 255, 255);
    // Focus must be gone first, or setFocus below would change nothing and the highlight would not
    // be seen to arrive.
    dial->clearFocus(); // the shown window gave it the focus already
    dial->setFocusColor(focus);
    window->activateWindow();
    // A widget gets keyboard focus only while its window is active, so the test waits for
    // activation before asking for focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    dial->setFocus();
    QTRY_VERIFY(dial->hasFocus());
    const QColor seen = QColor::fromRgb(shown());
    // Comparing hues leaves the highlight free to differ in saturation and brightness. The focus
    // colour has hue 180.
    EXPECT_EQ(seen.hsvHue(), focus.hsvHue());
    EXPECT_EQ(QColor::fromRgb(dial->backgroundPicture().toImage().pixel(5, 5)).hsvHue(), focus.hsvHue());
    dial->clearFocus();
    // Losing the focus must bring the unaltered frame back.
    QTRY_COMPARE(shown(), frameColour(0, 2).rgb());
}

TEST_F(DialPicture, CategoriesAndOutOfRangeRow)
{
    // Two categories side by side: the dial is one column wide and shows
    // nothing until a category is chosen.
    auto* two = new CDial(window.get(), "two");
    two->setRange(0, 3);
    two->setnImageCategories(2);
    two->setnSubImages(4);
    two->setCombinedImage(combinedImage(2, 4, QSize(10, 10)));
    two->setValue(1);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    two->show();
    two->ensurePolished();
    EXPECT_EQ(two->size(), QSize(10, 10));
    EXPECT_EQ(two->currentCategory(), -1);
    two->setCurrentImage(2); // out of range: ignored
    EXPECT_EQ(two->currentCategory(), -1);
    two->setCurrentImage(1);
    // Category 1 is the right column, and value 1 of 0 to 3 selects row 1 in it.
    EXPECT_EQ(two->grab().toImage().pixel(5, 5), frameColour(1, 1).rgb());
}

TEST_F(DialPicture, RowOutsideTheImageOrNoImageDrawsNothing)
{
    // When no frame is drawn, the palette's background is what remains, so it serves as the
    // expected colour.
    const QRgb plain = dial->palette().color(dial->backgroundRole()).rgb();
    // The image has rows 0 to 3, so row 7 lies outside it. The index takes effect once the dial is
    // disabled.
    dial->setdisabledImageIndex(7);
    dial->setEnabled(false);
    EXPECT_EQ(shown(), plain);
    dial->setEnabled(true);
    dial->setCombinedImage(QPixmap());
    EXPECT_EQ(shown(), plain);
}

TEST_F(DialPicture, TransparentMasksTheCornerColour)
{
    // Two 10 x 10 frames stacked, each magenta with a white 4 x 4 square at the same place, so the
    // expected mask is the same whichever frame is current.
    QImage img(10, 20, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    p.fillRect(QRect(3, 3, 4, 4), Qt::white);
    p.fillRect(QRect(3, 13, 4, 4), Qt::white);
    // The painter must let go of the image before it is converted to a pixmap.
    p.end();
    dial->setnSubImages(2);
    dial->setCombinedImage(QPixmap::fromImage(img));
    dial->setTransparent(true);
    EXPECT_FALSE(dial->mask().isEmpty());
    // Point (4, 4) lies in the white square, which covers 3 to 6 both ways; (0, 0) has the corner
    // colour and is cut away.
    EXPECT_TRUE(dial->mask().contains(QPoint(4, 4)));
    EXPECT_FALSE(dial->mask().contains(QPoint(0, 0)));
    dial->setTransparent(false);
    EXPECT_TRUE(dial->mask().isEmpty());
}

// A dial of 100 x 100 in a shown window, range 0 .. 270 so that one value
// is one degree of travel.
class DialDrag : public ::testing::Test {
protected:
    // Value 135 is the middle of the range and so points straight up, at angle 0. The centre of
    // the 100 x 100 dial is (50, 50), which at() relies on.
    void SetUp() override
    {
        CDial::setVerticalMode(false);
        window = std::make_unique<QWidget>();
        window->resize(200, 200);
        dial = new CDial(window.get(), "drag");
        dial->setGeometry(50, 50, 100, 100);
        dial->setRange(0, 270);
        dial->setValue(135);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The mode is static and would carry over into later tests in this process.
    void TearDown() override { CDial::setVerticalMode(false); }

    // The point at `degrees` (clockwise from up) and radius 40 around the
    // dial's centre, in dial coordinates.
    static QPoint at(double degrees)
    {
        const double a = degrees * M_PI / 180.0;
        return QPoint(50 + static_cast<int>(std::lround(40 * std::sin(a))),
                      50 - static_cast<int>(std::lround(40 * std::cos(a))));
    }
    // Moves the held mouse along the arc in small steps, starting one step after `from`, where the
    // pointer already is. `step` is a positive size; the direction comes from the two ends.
    // turn(0, 60, 5) sends 12 moves, and turn(175, -175, 5) goes back over the top rather than
    // through the dead zone.
    void turn(double from, double to, double step)
    {
        const double dir = to > from ? step : -step;
        for (double a = from + dir; dir > 0 ? a <= to : a >= to; a += dir)
            moveHeld(dial, at(a));
    }

    std::unique_ptr<QWidget> window;
    CDial* dial = nullptr;
};

TEST_F(DialDrag, ClickWithoutMovingChangesNothing)
{
    QSignalSpy pressed(dial, &CDial::dialPressed);
    QSignalSpy released(dial, &CDial::dialReleased);
    QSignalSpy changed(dial, &QDial::valueChanged);
    // The press is 60 degrees away from where the dial points, so a dial that jumped to the mouse
    // would show 195 here.
    press(dial, at(60));
    release(dial, at(60));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(dial->value(), 135);
    EXPECT_FALSE(dial->isDragging());
}

TEST_F(DialDrag, PressWithControlOrRightButtonIsNotAPress)
{
    QSignalSpy pressed(dial, &CDial::dialPressed);
    press(dial, at(0), Qt::LeftButton, Qt::ControlModifier);
    release(dial, at(0));
    press(dial, at(0), Qt::RightButton);
    release(dial, at(0), Qt::RightButton);
    EXPECT_EQ(pressed.count(), 0);
}

TEST_F(DialDrag, CircularDragFollowsTheAngleAndStopsAtTheLimits)
{
    QSignalSpy moved(dial, &CDial::dialMoved);
    press(dial, at(0));
    turn(0, 60, 5);
    // Sixty degrees from 135 make 195. The points are rounded to whole pixels, and at radius 40
    // one pixel is about 1.4 degrees, hence the tolerance.
    EXPECT_NEAR(dial->value(), 195, 2);
    EXPECT_TRUE(dial->isDragging());
    // On past the clockwise limit and round into the dead zone.
    turn(60, 175, 5);
    EXPECT_EQ(dial->value(), 270);
    // The angle stops at the limit too, although the mouse has gone 40 degrees further.
    EXPECT_DOUBLE_EQ(dial->GetAngle(), 135.0);
    // Back, and past the other limit.
    turn(175, -175, 5);
    EXPECT_EQ(dial->value(), 0);
    EXPECT_DOUBLE_EQ(dial->GetAngle(), -135.0);
    release(dial, at(-175));
    EXPECT_FALSE(dial->isDragging());
    // The turns send 105 moves in all; the low bound leaves room for those past a limit, which
    // need not signal.
    EXPECT_GT(moved.count(), 10);
}

TEST_F(DialDrag, JumpOfMoreThan135DegreesIsIgnored)
{
    press(dial, at(0));
    turn(0, -45, 5);
    // This leaves the mouse at -45 degrees, so the next move to 105 spans 150 degrees, more than
    // the accepted 135.
    EXPECT_NEAR(dial->value(), 90, 2);
    const int before = dial->value();
    // One move across 150 degrees.
    moveHeld(dial, at(105));
    EXPECT_EQ(dial->value(), before);
    // Tracking goes on from where the mouse now is.
    turn(105, 125, 5);
    // The ignored jump still moved the reference point to 105 degrees, so turning on to 125 adds
    // 20 and not 170.
    EXPECT_NEAR(dial->value(), before + 20, 2);
    release(dial, at(125));
}

TEST_F(DialDrag, VerticalModeMovesByRangeOver128PerPixel)
{
    CDial::setVerticalMode(true);
    CDial other;
    EXPECT_TRUE(other.verticalMode()) << "the mode is class-wide";

    // A range of 256 gives 256 / 128 = 2 values per pixel: five pixels up add 10, and three to the
    // right add 6.
    dial->setRange(0, 256);
    dial->setValue(100);
    press(dial, QPoint(50, 50));
    moveHeld(dial, QPoint(50, 50)); // the first move only starts the drag
    moveHeld(dial, QPoint(50, 45)); // five pixels up
    EXPECT_EQ(dial->value(), 110);
    moveHeld(dial, QPoint(53, 45)); // three pixels right
    EXPECT_EQ(dial->value(), 116);
    release(dial, QPoint(53, 45));

    dial->setRange(0, 100);
    dial->setValue(50);
    press(dial, QPoint(50, 50));
    moveHeld(dial, QPoint(50, 50));
    moveHeld(dial, QPoint(50, 40));
    // Here 100 / 128 is 0.78, yet ten pixels add 10: each pixel counts as one whole value. The
    // plain fraction would have ended near 58.
    EXPECT_EQ(dial->value(), 60);
    moveHeld(dial, QPoint(50, 200)); // far down: limited to the minimum
    // 160 pixels down would lead to -100, so the minimum holds it at 0.
    EXPECT_EQ(dial->value(), 0);
    release(dial, QPoint(50, 200));
}

TEST_F(DialDrag, WheelOnlyInsideAndByWholeNotches)
{
    // The dial is 100 wide, so x = 150 is outside it; the event is refused and the value stays.
    EXPECT_FALSE(wheel(dial, QPoint(150, 50), 120));
    EXPECT_EQ(dial->value(), 135);
    wheel(dial, QPoint(50, 50), 120);
    EXPECT_EQ(dial->value(), 136);
    // Qt counts 120 units as one wheel notch, so -240 is two steps down.
    wheel(dial, QPoint(50, 50), -240);
    EXPECT_EQ(dial->value(), 134);
    wheel(dial, QPoint(50, 50), 60); // half a notch: no step
    EXPECT_EQ(dial->value(), 134);
}

TEST_F(DialDrag, ArrowAndPageKeys)
{
    dial->setSingleStep(1);
    dial->setPageStep(10);
    QTest::keyClick(dial, Qt::Key_Up);
    QTest::keyClick(dial, Qt::Key_Right);
    EXPECT_EQ(dial->value(), 137);
    QTest::keyClick(dial, Qt::Key_Down);
    QTest::keyClick(dial, Qt::Key_Left);
    QTest::keyClick(dial, Qt::Key_PageUp);
    // From 137, two arrow keys go back to 135 and a page adds 10; the two pages down that follow
    // give 125.
    EXPECT_EQ(dial->value(), 145);
    QTest::keyClick(dial, Qt::Key_PageDown);
    QTest::keyClick(dial, Qt::Key_PageDown);
    EXPECT_EQ(dial->value(), 125);
}

TEST(DialKeys, TenthsOfTheRateWithTable7)
{
    ensureAppServer();
    MapMemAPI* api = new MapMemAPI;
    // The address is given as high, middle, low. The range reaches 100000, well past a slider's
    // default maximum of 99, so the value 4800 can show only if binding also brings the range.
    api->addParameter("00kTest/kRate", 0x40, 0, 0x10, 0, 100000, 4800);
    {
        // The dials stay in a scope of their own so that they are destroyed before the memory API
        // is released.
        CDial unbound;
        unbound.setTableId(-7);
        unbound.setRange(0, 100000);
        unbound.setValue(4800);
        unbound.addLine();
        EXPECT_EQ(unbound.value(), 4800) << "nothing happens without a memory API";

        CDial dial;
        dial.setTableId(-7);
        dial.setSingleStep(1);
        dial.setNamedAddress("00kTest/kRate");
        api->MAPI_connectProxy(&dial, 0);
        EXPECT_EQ(dial.value(), 4800);
        dial.addLine();
        // The step is 4800, a tenth of a rate of 48000, although the single step is set to 1. The
        // new value must also reach the memory API.
        EXPECT_EQ(dial.value(), 9600);
        EXPECT_EQ(api->stored(0x40, 0, 0x10), 9600);
        dial.subtractLine();
        EXPECT_EQ(dial.value(), 4800);

        // A memory API that reports no rate leaves the value alone.
        api->setSampleRate(0);
        dial.addLine();
        EXPECT_EQ(dial.value(), 4800);
    }
    api->Release();
}

} // namespace

#include <CSlider.h>
#include <IEditorExtensions.h>

namespace {

// An editor window as the add-ons make them.
class EditorWindow : public QWidget, public IEditorExtensions {
public:
    using QWidget::QWidget;
    // The interface needs these functions to make the window an editor; the stubs keep no data.
    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }
    HRESULT setMemAPI(IMemAPI*) override { return S_OK; }
    HRESULT plugin(IGenericEditorPluginInterface**) override { return E_FAIL; }
};

// Fills in the two overrides with neutral answers: values pass through unflipped and the table id
// is 0.
class WheelSlider : public CSlider {
public:
    using CSlider::CSlider;
    int applyFlipedTransformation(int value, int, int) const override { return value; }
    int tableId() const override { return 0; }
};

TEST(ControlWheel, HandsTheFocusToTheEditorWindow)
{
    QWidget top;
    top.resize(300, 200);
    // The chain is top, editor, panel, control. The plain panel between them shows that the focus
    // passes over the direct parent and stops at the editor, short of the top window.
    auto* editor = new EditorWindow(&top);
    editor->setGeometry(0, 0, 300, 200);
    auto* panel = new QWidget(editor);
    panel->setGeometry(0, 0, 300, 200);
    auto* dial = new CDial(panel, "dial");
    dial->setGeometry(10, 10, 50, 50);
    dial->setRange(0, 10);
    auto* slider = new WheelSlider(0, 10, 1, 5, Qt::Horizontal, panel, "slider");
    slider->setGeometry(10, 100, 200, 30);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));

    dial->setFocus();
    QTRY_VERIFY(dial->hasFocus());
    wheel(dial, QPoint(25, 25), 120);
    EXPECT_EQ(dial->value(), 1);
    // The wheel step must both change the value and take the focus away from the dial.
    QTRY_VERIFY(editor->hasFocus());

    slider->setFocus();
    QTRY_VERIFY(slider->hasFocus());
    wheel(slider, QPoint(50, 15), 120);
    // The same notch that raised the dial from 0 to 1 lowers the slider from 5 to 4.
    EXPECT_EQ(slider->value(), 4);
    QTRY_VERIFY(editor->hasFocus());
}

} // namespace
