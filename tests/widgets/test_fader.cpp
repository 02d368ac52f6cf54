// The picture fader: flipped values, thumb frames, its text, and binding.

#include "MapMemAPI.h"
#include "widget_test_support.h"

#include <CFader.h>
#include <CValueTip.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace {

// A horizontal fader of 55 x 16 with a thumb of three 6 x 14 frames.
class FaderTest : public ::testing::Test {
protected:
    // Checks the picture fader, first on its own and then bound to a map-based memory API. Each
    // test starts with an enabled, unbound fader and a parameter that is registered but not yet
    // connected; tests that need the connection call bind(). From then on the fader takes range,
    // value and text from the memory API, while drags and typed numbers go the other way. Counting
    // the messages at the API's port shows whether the fader sent something, including an unwanted
    // echo.
    void SetUp() override
    {
        ensureAppServer();
        api = new MapMemAPI;
        api->addParameter("00kTest/kLevel", 0x30, 2, 0x11, 0, 127, 64);
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        fader = new CFader(window.get(), "ignored");
        fader->setOrientation(Qt::Horizontal);
        fader->setThumbImage(combinedImage(1, 3, QSize(6, 14)));
        fader->setnSubImages(3);
        fader->setGeometry(10, 10, 55, 16);
        fader->setRange(0, 127);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The window goes first, so that a bound fader is destroyed while the memory API still exists.
    void TearDown() override
    {
        window.reset();
        api->Release();
    }
    // Kept apart from SetUp so that a test can set a range or a text function before the fader
    // connects.
    void bind()
    {
        fader->setNamedAddress("00kTest/kLevel");
        api->MAPI_connectEditor(window.get(), 0);
    }
    // Reads a point halfway across the 6-pixel thumb, wherever the value has put it, so the colour
    // names the frame in use.
    QRgb thumbPixel() { return fader->grab().toImage().pixel(fader->sliderStart() + 3, 5); }

    MapMemAPI* api = nullptr;
    std::unique_ptr<QWidget> window;
    CFader* fader = nullptr;
};

TEST_F(FaderTest, IsUnnamedAndStartsAsTheEngineSays)
{
    EXPECT_TRUE(fader->objectName().isEmpty());
    EXPECT_EQ(fader->tableId(), 5);
    EXPECT_EQ(fader->focusPolicy(), Qt::WheelFocus);
    EXPECT_EQ(fader->getSlideLength(), 6);
    EXPECT_EQ(fader->getSlideThickness(), 14);
    // The thumb can travel the fader's length less its own: 55 - 6 = 49 pixels, so positions run
    // from 0 to 49.
    EXPECT_EQ(fader->available(), 49);
    EXPECT_EQ(fader->sizeHint(), QSize(24, 14));
}

TEST_F(FaderTest, FlippedValuesPutTheMaximumAtTheStart)
{
    EXPECT_EQ(fader->valueFromPosition(0), 0);
    EXPECT_EQ(fader->positionFromValue(127), 49);
    fader->setFlipValues(true);
    EXPECT_EQ(fader->valueFromPosition(0), 127);
    EXPECT_EQ(fader->positionFromValue(127), 0);
    EXPECT_EQ(fader->positionFromValue(0), 49);

    // The transformation for the other kinds of range, and its inverse.
    EXPECT_EQ(fader->applyFlipedTransformation(-10, -64, 63), 10);
    // This range lies wholly below zero, and the result is the negated value less the span of 90:
    // -20 becomes 20 - 90 = -70. The range across zero above gave the plain negation.
    EXPECT_EQ(fader->applyFlipedTransformation(-20, -100, -10), 20 - 90);
    // Applying the transformation twice must give the value back, at both ends of the range and
    // between them.
    for (int v : {-100, -55, -10})
        EXPECT_EQ(fader->applyFlipedTransformation(fader->applyFlipedTransformation(v, -100, -10), -100, -10), v);
}

TEST_F(FaderTest, ThumbFramesByState)
{
    EXPECT_EQ(thumbPixel(), frameColour(0, 0).rgb());
    // The switch picks the last of the three frames without disabling the fader; further down the
    // disabled state alone picks the same one.
    fader->useDisabledImage(true);
    EXPECT_EQ(thumbPixel(), frameColour(0, 2).rgb()) << "the disabled frame while enabled";
    fader->useDisabledImage(false);
    fader->setEnabled(false);
    EXPECT_EQ(thumbPixel(), frameColour(0, 2).rgb());
}

TEST_F(FaderTest, FocusHighlightsOnlyTheThumbsFirstFrame)
{
    const QColor focus(155, 255, 255);
    fader->clearFocus();
    fader->setFocusColor(focus);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fader->setFocus();
    QTRY_VERIFY(fader->hasFocus());
    const QImage shown = fader->grab().toImage();
    EXPECT_EQ(QColor::fromRgb(shown.pixel(fader->sliderStart() + 3, 5)).hsvHue(), focus.hsvHue());
    // Below the thumb's 14 rows lies the fader's own background again.
    EXPECT_EQ(shown.height(), 16);
    // The thumb covers rows 0 to 13 of 16, so row 15 must not carry its colour.
    EXPECT_NE(shown.pixel(fader->sliderStart() + 3, 15), shown.pixel(fader->sliderStart() + 3, 5));
}

TEST_F(FaderTest, TextWithoutMemoryAPIIsTheDecimalValueAndAChangeDoesNotSendIt)
{
    QSignalSpy text(fader, &CFader::textualValueChange);
    fader->setValue(42);
    // Setting a value sends no text while there is neither a memory API nor a tip; switching the
    // tip on sends it.
    EXPECT_EQ(text.count(), 0);
    fader->setNumberToolTip(true);
    ASSERT_GE(text.count(), 1);
    EXPECT_EQ(text.last().at(0).toString(), "42");
    // An assertion, since the next line uses the pointer.
    ASSERT_NE(fader->tip(), nullptr);
    EXPECT_EQ(fader->tip()->text(), "42");
    fader->setNumberToolTip(false);
    EXPECT_EQ(fader->tip(), nullptr);
}

TEST_F(FaderTest, TextComesFromTheMemoryAPIsListForTheBoundChannel)
{
    api->setTextFunction([](int channel, int table, int value, QPixmap*) {
        return QStringLiteral("list%1 ch%2 v%3").arg(table).arg(channel).arg(value);
    });
    bind();
    // The spy starts after binding, so a text sent while connecting isn't counted.
    QSignalSpy text(fader, &CFader::textualValueChange);
    fader->setValue(70);
    ASSERT_GE(text.count(), 1);
    // List 5 is the fader's starting table id, and channel 2 is the middle address of the
    // parameter.
    EXPECT_EQ(text.last().at(0).toString(), "list5 ch2 v70");
}

TEST_F(FaderTest, BlockedSignalsDeliverTheText50msLater)
{
    api->setTextFunction([](int, int, int value, QPixmap*) { return QStringLiteral("v%1").arg(value); });
    bind();
    QSignalSpy text(fader, &CFader::textualValueChange);
    fader->blockSignals(true);
    fader->setValue(33);
    fader->blockSignals(false);
    // The text is not lost with the blocked signals but still outstanding; it needs the event
    // loop, which runs in the wait below.
    EXPECT_EQ(text.count(), 0);
    ASSERT_TRUE(text.wait(2000));
    EXPECT_EQ(text.last().at(0).toString(), "v33");
}

TEST_F(FaderTest, BindingLoadsRangeAndValueWithoutWritingBack)
{
    // A range that differs from the parameter's 0 to 127 makes it visible that binding replaces
    // it.
    fader->setRange(0, 1023);
    bind();
    EXPECT_TRUE(fader->isConnected());
    EXPECT_EQ(fader->maxValue(), 127);
    EXPECT_EQ(fader->value(), 64);
    EXPECT_EQ(api->port().count(), 0);

    // A change reported by the memory API is shown, not sent again.
    api->MAPI_setValue(0x30, 0x11, 2, 90, 0, 1);
    EXPECT_EQ(fader->value(), 90);
    // The one message belongs to the call above; an echo from the fader would make it two.
    EXPECT_EQ(api->port().count(), 1);
}

TEST_F(FaderTest, BoundFaderIgnoresTheGrooveAndFollowsTheThumb)
{
    bind();
    const int start = fader->value();
    // At value 64 the thumb starts about 24 pixels along, so x = 2 and x = 52 both hit the groove,
    // one on each side of it.
    press(fader, QPoint(2, 8));
    release(fader, QPoint(2, 8));
    press(fader, QPoint(52, 8));
    release(fader, QPoint(52, 8));
    EXPECT_EQ(fader->value(), start);
    EXPECT_EQ(api->port().count(), 0);

    const QRect thumb = fader->sliderRect();
    press(fader, thumb.center());
    // Twenty of the 49 pixels of travel are worth about 52 values, so the result lies well above
    // the start of 64.
    moveHeld(fader, thumb.center() + QPoint(20, 0));
    moveHeld(fader, thumb.center() + QPoint(20, 300)); // a bound fader keeps following
    release(fader, thumb.center() + QPoint(20, 300));
    EXPECT_GT(fader->value(), start);
    ASSERT_GE(api->port().count(), 1);
    // The port, the memory API's store and the fader must agree at the end of the drag.
    EXPECT_EQ(api->port().changes().last().value, fader->value());
    EXPECT_EQ(api->stored(0x30, 2, 0x11), fader->value());
}

TEST_F(FaderTest, TypedNumberIsRecordedForUndo)
{
    bind();
    fader->acceptNum(100.0);
    EXPECT_EQ(fader->value(), 100);
    ASSERT_EQ(api->undoSteps().size(), 1);
    EXPECT_EQ(api->undoSteps().first().value, 64) << "the value before the change";
    fader->setUndoEnable(false);
    fader->acceptNum(10.0);
    // With undo off the value still changes, but no second step is recorded.
    EXPECT_EQ(api->undoSteps().size(), 1);
}

TEST_F(FaderTest, ZeroFramesDoNotDivideByZero)
{
    fader->setnSubImages(0);
    // With a count of zero the whole image serves as the thumb: three frames of 14 rows make 42.
    EXPECT_EQ(fader->sliderRect().height(), 42);
    // Painting works with the frame count too, so it is run once with zero.
    fader->grab();
    fader->setnSubImages(33); // five bits
    // 33 is 32 + 1, and five bits hold up to 31, so 1 remains.
    EXPECT_EQ(fader->nSubImages(), 1);
}

} // namespace
