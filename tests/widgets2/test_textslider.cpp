// CTextSlider: text of a value (formats, match label, table text), the
// checked formatter, dragging with and without Shift, click stepping,
// wheel, keys, typed numbers and the binding.

#include "CTextSlider.h"
#include "CheckedFormat.h"
#include "Widgets2Core.h"

#include <CNumEdit.h>
#include <winui/winui.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

using NS_Widgets::formatChecked;

// The first usable conversion takes the value and the rest is text: "%0.0f %d %s" with 4 gives "4
// %d %s". This matters because printf would look for arguments that are not there, and %n would
// even write through one. For %d the number is cut to a whole one, 7.9 to 7, and held within int,
// so 1e12 gives 2147483647. An overlong width such as 999 makes the whole conversion plain text.
TEST(CheckedFormat, HonoursOneNumericConversionAndPrintsEveryOtherPercent)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%0.1f", 2.5, "2.5"},
        {"%0.0f dB", 25, "25 dB"},
        {"%0.0f%", 25, "25%"},
        {"%0.0f %", 25, "25 %"},
        {"%0.0f%%", 25, "25%"},
        {"%d", 7.9, "7"},
        {"%d", 1e12, "2147483647"},
        {"%s", 1, "%s"},
        {"%n%0.0f", 3, "%n3"},
        {"%0.0f %d %s", 4, "4 %d %s"},
        {"%", 1, "%"},
        {"%5.2f", 1.5, " 1.50"},
        {"%999f", 1, "%999f"},
        {"no number", 1, "no number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatChecked(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.expected)) << c.format;
}

// Sliders are children of the window and bound to one of three parameters that start at 0. The
// ranges matter: dragging behaves differently on 0 to 127 than on 0 to 100.
class TextSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.add("00Blk/kLevel", 2, 1, 0, 127, 0);
        core.add("00Blk/kSmall", 2, 2, 0, 100, 0);
        core.add("00Blk/kOff", 2, 3, 0, 127, 0);
    }
    // The hook is set through a free function and outlives the test that set it. Left in place, it
    // would make later tests see Shift as held.
    void TearDown() override { WinUI::setKeyboardModifierHook(nullptr); }

    // The height of 40 puts the middle line at y = 20, which the click tests rely on.
    // forceUpdate() follows the binding because binding alone does not load the parameter's value.
    CTextSlider* bound(const char* name)
    {
        auto* s = new CTextSlider(&window);
        s->setGeometry(0, 0, 33, 40);
        core.bind(*s, name);
        s->forceUpdate();
        return s;
    }
    // Y grows downward, so a toY smaller than fromY raises the value.
    void drag(CTextSlider* s, int fromY, int toY)
    {
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, fromY));
        // A move event names no button as its cause but lists the left one as held, which is what
        // marks it as part of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, toY), QPointF(10, toY), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(s, &move);
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(10, toY));
    }

    Widgets2Core core;
    QWidget window;
};

TEST_F(TextSliderTest, TenPixelDragOnRange127GivesFiftyAndWithShiftFive)
{
    window.show();
    CTextSlider* s = bound("00Blk/kLevel");
    EXPECT_EQ(s->maxValue(), 127);
    drag(s, 20, 10);
    // Ten pixels give 50, so five per pixel. With Shift below, the same way adds only 5, half a
    // step per pixel, and 50 becomes 55.
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(core.value("00Blk/kLevel"), 50);

    // The mouse events of drag() carry no modifier, so Shift reaches the slider through this hook
    // alone.
    WinUI::setKeyboardModifierHook([] { return int(WinUI::ShiftBit); });
    drag(s, 20, 10);
    EXPECT_EQ(s->value(), 55);

    WinUI::setKeyboardModifierHook(nullptr);
    CTextSlider* small = bound("00Blk/kSmall");
    drag(small, 20, 10);
    // On 0 to 100 the slider moves half a step per pixel even without Shift.
    EXPECT_EQ(small->value(), 5);
    // Downward, clamped at the minimum.
    drag(small, 10, 39);
    // 29 pixels down at half a step each would take off about 14 from 5.
    EXPECT_EQ(small->value(), 0);
}

TEST_F(TextSliderTest, TextOfAValue)
{
    CTextSlider* s = bound("00Blk/kLevel");
    core.change("00Blk/kLevel", 25);
    // Without any settings the divisor is 10 and one decimal is shown: 25 / 10 = 2.5.
    EXPECT_EQ(s->valueText(), "2.5");
    s->setRangeDiv(1);
    s->setFormatLabel("%0.0f");
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "25");
    // A unit with a percent sign is printed, never read as a conversion.
    s->setValueLabel(" %s%");
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "25 %s%");
    s->setValueLabel(" dB");
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "25 dB");
    s->setUseTableId(true);
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "25"); // the memory API's text
    // Below 1 the divisor is the sample rate.
    s->setUseTableId(false);
    s->setValueLabel("");
    s->setFormatLabel("%0.5f");
    s->setRangeDiv(0);
    s->forceUpdate();
    // 25 / 48000 is 0.00052 to five places, whereas 44100 would give 0.00057.
    EXPECT_EQ(s->valueText(), "0.00052");
    core.setSampleRate(0);
    s->forceUpdate();
    // A sample rate of 0 cannot be divided by, so the value is shown undivided.
    EXPECT_EQ(s->valueText(), "25.00000");
}

TEST_F(TextSliderTest, MatchLabelInBothTextModes)
{
    CTextSlider* s = bound("00Blk/kOff");
    s->setMatchValue(0);
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "0.0"); // a null label never matches
    s->setMatchLabel("Off");
    s->forceUpdate();
    EXPECT_EQ(s->valueText(), "Off");
    s->setUseTableId(true);
    s->forceUpdate();
    // The match label also goes before the table text, which would be "0" here.
    EXPECT_EQ(s->valueText(), "Off");
    s->setMatchLabel(QString(""));
    s->forceUpdate();
    EXPECT_TRUE(s->valueText().isEmpty());
}

TEST_F(TextSliderTest, UnboundSliderShowsNoTextAndWritesNothing)
{
    CTextSlider s(&window);
    // Runs the polishing that otherwise comes with the first show, so the empty text is not just
    // due to the window being hidden.
    s.ensurePolished();
    EXPECT_TRUE(s.valueText().isEmpty());
    s.setValue(12);
    EXPECT_EQ(s.value(), 12);
    EXPECT_TRUE(s.valueText().isEmpty());
    EXPECT_EQ(core.asked(), 0);
}

TEST_F(TextSliderTest, BindingDoesNotLoadAndNotificationsAreNotWrittenBack)
{
    auto* s = new CTextSlider(&window);
    core.change("00Blk/kLevel", 40);
    core.bind(*s, "00Blk/kLevel");
    // The parameter already held 40 when the slider was bound. The slider stays at 0 until the
    // next notification arrives.
    EXPECT_EQ(s->value(), 0);
    core.change("00Blk/kLevel", 30);
    EXPECT_EQ(s->value(), 30);
    EXPECT_EQ(core.asked(), 0);
}

TEST_F(TextSliderTest, NotificationOfAnUnchangedValueShowsItsText)
{
    // Polished before it is bound, the field has no text yet; its
    // parameter holds the value it starts with.
    window.show();
    auto* s = new CTextSlider(&window);
    s->setUseTableId(true);
    s->ensurePolished();
    core.bind(*s, "00Blk/kLevel");
    EXPECT_TRUE(s->valueText().isEmpty());
    s->process(nullptr, 0, 1); // as binding the window does
    EXPECT_EQ(s->valueText(), "0");
    // The texts of the parameter changed with another one; the value stayed.
    const QImage shown = s->erasePixmap().toImage();
    core.setTextFunction([](int, int, int value, QPixmap*) { return QStringLiteral("Wave %1").arg(value); });
    // The reported value is 0 as before. A slider that returned early on an equal value would keep
    // the old text "0".
    core.reportChange(2, 0, 1, 0);
    EXPECT_EQ(s->valueText(), "Wave 0");
    EXPECT_NE(s->erasePixmap().toImage(), shown) << "the new text is drawn";
    EXPECT_EQ(core.asked(), 0);
}

TEST_F(TextSliderTest, ClickSteppingAndTracking)
{
    window.show();
    CTextSlider* s = bound("00Blk/kSmall");
    s->setClickStepping(true);
    s->setValue(10);
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 5));
    // Clicks in the upper half step up and those in the lower half step down, and y = 20, exactly
    // the middle, still counts as up.
    EXPECT_EQ(s->value(), 11);
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 20)); // the middle line
    EXPECT_EQ(s->value(), 12);
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 30));
    EXPECT_EQ(s->value(), 11);

    // Without tracking a drag changes nothing until the release. Click stepping is still on here.
    s->setTracking(false);
    QSignalSpy moved(s, SIGNAL(dialMoved(int)));
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(s, &move);
    EXPECT_EQ(s->value(), 11);
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(10, 10));
    // Ten pixels at half a step each add 5 to 11. A release after a drag does not count as a click
    // too, or the result would be 17.
    EXPECT_EQ(s->value(), 16);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(TextSliderTest, WheelKeysAndTypedNumbers)
{
    CTextSlider* s = bound("00Blk/kSmall");
    s->setValue(10);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s, &e);
    };
    // Qt reports 120 units for one notch of a usual wheel, so 60 is half a notch and makes no
    // step, while -240 is two notches and takes 10 to 8.
    wheel(60);
    EXPECT_EQ(s->value(), 10);
    wheel(-240);
    EXPECT_EQ(s->value(), 8);

    QTest::keyClick(s, Qt::Key_End);
    EXPECT_EQ(s->value(), 100);
    QTest::keyClick(s, Qt::Key_PageDown);
    EXPECT_EQ(s->value(), 90);
    QTest::keyClick(s, Qt::Key_Down);
    EXPECT_EQ(s->value(), 89);
    // Built by hand so that its accepted flag can be read afterwards. The slider has no use for
    // the left key and must ignore it, which lets Qt offer it to the parent.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &left);
    EXPECT_FALSE(left.isAccepted());

    s->acceptNum(2.5); // rangeDiv 10
    EXPECT_EQ(s->value(), 25);
    EXPECT_EQ(core.value("00Blk/kSmall"), 25);
}

// The typed number is multiplied by the divisor before it is limited. 99999 fits an int, but times
// 100000 it is 9999900000 and does not, and converting such a double to int is undefined in C++.
// So the limiting has to be done on the double, after scaling. NaN compares false with both ends
// and needs its own answer: the value stays as it was.
TEST_F(TextSliderTest, TypedNumbersBeyondTheRangeTakeTheNearestEndAndNoNumberIsRefused)
{
    CTextSlider* s = bound("00Blk/kSmall"); // 0 .. 100
    struct Case {
        const char* what;
        int rangeDiv;
        double typed;
        int expected;
    } cases[] = {
        {"far above", 10, 5e9, 100},
        {"far below", 10, -5e9, 0},
        {"infinite", 10, std::numeric_limits<double>::infinity(), 100},
        {"minus infinite", 10, -std::numeric_limits<double>::infinity(), 0},
        {"in range only before scaling", 100000, 99999, 100},
        {"scaled below", 100000, -99999, 0},
        {"no number", 10, std::numeric_limits<double>::quiet_NaN(), 37},
    };
    for (const Case& c : cases) {
        s->setRangeDiv(c.rangeDiv);
        // 37 lies away from both ends, so a refused number can be told from a limited one. The
        // last row also expects 37 in the core, so setValue() has to write the parameter too.
        s->setValue(37);
        s->acceptNum(c.typed);
        EXPECT_EQ(s->value(), c.expected) << c.what;
        EXPECT_EQ(core.value("00Blk/kSmall"), c.expected) << c.what;
    }
}

TEST_F(TextSliderTest, DoubleClickOpensTheNumberEditorOnlyWhenEditable)
{
    CTextSlider* s = bound("00Blk/kSmall");
    QTest::mouseDClick(s, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(s->findChild<NS_Utilities::CNumEdit*>(), nullptr);
    s->setEditable(true);
    QTest::mouseDClick(s, Qt::LeftButton, {}, QPoint(5, 5));
    // The editor is created as a child of the slider, which is how findChild() can tell whether
    // one was opened.
    EXPECT_NE(s->findChild<NS_Utilities::CNumEdit*>(), nullptr);
}

TEST_F(TextSliderTest, LookupFunctionAndValueTextReplaceTheFormat)
{
    CTextSlider* s = bound("00Blk/kSmall");
    // The function fills in the text and returns true to say that it did, and the format is then
    // not used.
    s->setLookupFunc([](QString& text, int value) {
        text = QStringLiteral("Note %1").arg(value);
        return true;
    });
    s->setValue(7);
    EXPECT_EQ(s->valueText(), "Note 7");
    s->setValueText("typed");
    EXPECT_EQ(s->valueText(), "typed");
    s->setLookupFunc(nullptr);
    s->forceUpdate();
    // The update drops the text set by hand and, with no lookup function left, formats the value
    // again: 7 / 10 = 0.7.
    EXPECT_EQ(s->valueText(), "0.7");
}

// The upward arrow has its tip at (7, 3) and its base on row 7, from x = 3 to 12. The pixel beside
// the base at x = 2 must be transparent. The downward arrow has its base on row 8 and its tip at
// (8, 12), which is the upper tip with both coordinates taken from 15.
TEST(TextSliderCursor, ArrowImagesAreTrianglesWithAWhiteInside)
{
    const QImage up = CTextSlider::arrowImage(true).toImage();
    EXPECT_EQ(up.pixelColor(3, 7), QColor(Qt::black));
    EXPECT_EQ(up.pixelColor(12, 7), QColor(Qt::black));
    EXPECT_EQ(up.pixelColor(7, 3), QColor(Qt::black));
    EXPECT_EQ(up.pixelColor(7, 6), QColor(Qt::white));
    EXPECT_EQ(up.pixelColor(2, 7).alpha(), 0);
    const QImage down = CTextSlider::arrowImage(false).toImage();
    EXPECT_EQ(down.pixelColor(3, 8), QColor(Qt::black));
    EXPECT_EQ(down.pixelColor(8, 12), QColor(Qt::black));
}

} // namespace
