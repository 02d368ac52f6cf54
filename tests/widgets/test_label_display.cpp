// The value label: texts and the alternative display, its pictures by
// state, and the number entry.

#include "widget_test_support.h"

#include <CLabelDisplay.h>
#include <CNumEdit.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace {

// Builds a shown window with one label for each test. The tests drive the label through its
// setters, then read either its text and cached picture or a screenshot from shown(), which
// pixelsOf() can search for a colour.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        label = new CLabelDisplay(window.get(), "value");
        label->setGeometry(10, 10, 80, 20);
        // A size in pixels does not depend on the screen's DPI, and bold strokes leave more pixels
        // in the pure text colour, which the counting tests need.
        QFont f = label->font();
        f.setPixelSize(14);
        f.setBold(true);
        label->setFont(f);
        window->show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QImage shown() { return label->grab().toImage(); }
    // Counts exact matches only, alpha included, so the blended edge pixels of smoothed text are
    // left out.
    static int pixelsOf(const QImage& img, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == colour;
        return n;
    }

    // Owns the label too: it is a child of the window and is deleted with it, so the raw pointer
    // below must not be deleted.
    std::unique_ptr<QWidget> window;
    CLabelDisplay* label = nullptr;
};

TEST_F(LabelTest, ConstructedCentredClickFocusPlainText)
{
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(label->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Setting a focus colour also changes the policy: StrongFocus adds the Tab key to the click.
    label->setFocusColor(QColor(0, 255, 255));
    EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
}

TEST_F(LabelTest, SameTextDoesNotRedraw)
{
    label->setText("64");
    // The cache key changes when a pixmap is replaced or painted on, so an equal key shows that
    // nothing was redrawn.
    const qint64 picture = label->backgroundPicture().cacheKey();
    label->setText("64");
    EXPECT_EQ(label->backgroundPicture().cacheKey(), picture);
    label->setText("65");
    EXPECT_NE(label->backgroundPicture().cacheKey(), picture);
    EXPECT_EQ(label->text(), "65");
}

TEST_F(LabelTest, TextWithoutUnit)
{
    // The text is cut where the unit starts, so a unit with no number before it leaves an empty
    // label.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12dB", "12"}, {"dB", ""}, {"5", "5"}, {"", ""}};
    for (const auto& c : cases) {
        label->setTextNoUnit(c.in);
        EXPECT_EQ(label->text(), QString(c.out)) << c.in;
    }
}

// The first text after a begin replaces "Cutoff" on the screen, and the end only starts a delay.
// "64" must outlast the 300 ms wait; the 5000 ms is just a ceiling, as the polling stops once
// "Cutoff" is back.
TEST_F(LabelTest, AlternativeTextUntil700msAfterTheEnd)
{
    label->setText("Cutoff");
    label->altDisplayBegin();
    EXPECT_EQ(label->altDisplayDepth(), 1);
    EXPECT_EQ(label->text(), "Cutoff") << "a begin alone changes nothing on the screen";
    label->setText("64");
    EXPECT_EQ(label->text(), "64");
    label->altDisplayEnd();
    EXPECT_EQ(label->text(), "64");
    QTest::qWait(300);
    EXPECT_EQ(label->text(), "64");
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("Cutoff"), 5000);
    EXPECT_EQ(label->altDisplayDepth(), 0);

    // An end without a begin is ignored.
    label->altDisplayEnd();
    // Waits longer than the delay, so that a late effect of the unmatched end would show in the
    // depth.
    QTest::qWait(800);
    EXPECT_EQ(label->altDisplayDepth(), 0);
}

// Calls handle_altDisplayEnd() directly, which ends a level at once without the delay. Two begins
// give depth 2: the first end leaves 1 and "1" stays, the second gives 0 and brings back "A".
TEST_F(LabelTest, NormalTextsWaitWhileAlternative)
{
    label->setText("A");
    label->altDisplayBegin();
    label->handle_altDisplayEnd();
    EXPECT_EQ(label->text(), "A");
    label->altDisplayBegin();
    label->altDisplayBegin();
    label->setText("1");
    label->handle_altDisplayEnd();
    EXPECT_EQ(label->text(), "1") << "still alternative at depth 1";
    label->handle_altDisplayEnd();
    EXPECT_EQ(label->text(), "A");
}

TEST_F(LabelTest, DisabledLabelShowsTextOnlyWhenGreyed)
{
    label->setText("88");
    const QRgb fill = qRgb(52, 54, 63);
    label->setEnabled(false);
    QImage img = shown();
    // Every pixel must be the fill colour, so even a single stray text pixel fails the test.
    EXPECT_EQ(pixelsOf(img, fill), img.width() * img.height()) << "no text at all";

    label->setGreyOnDisable(true);
    // The text has to differ from "88", since setting the same text again does not redraw.
    label->setText("89");
    img = shown();
    EXPECT_GT(pixelsOf(img, qRgb(128, 128, 128)), 10);
}

TEST_F(LabelTest, CombinedImageFramesByState)
{
    // One column of two frames, each as large as the label: row 0 is for the enabled state, row 1
    // for the disabled one.
    label->setcombinedImage(combinedImage(1, 2, QSize(80, 20)));
    label->setnSubImages(2);
    // A blank text keeps glyphs away from the sampled pixel.
    label->setText(" ");
    EXPECT_EQ(shown().pixel(2, 2), frameColour(0, 0).rgb());
    label->setEnabled(false);
    EXPECT_EQ(shown().pixel(2, 2), frameColour(0, 1).rgb());
    // With one frame a disabled label falls back to the plain fill.
    label->setnSubImages(1);
    // Two spaces instead of one, so that this counts as a new text and the picture is drawn again.
    label->setText("  ");
    EXPECT_EQ(shown().pixel(2, 2), qRgb(52, 54, 63));
}

TEST_F(LabelTest, APaletteChangeRedrawsThePicture)
{
    label->setText("9");
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(10, 90, 20));
    // No setText() follows, so the new colour can only appear if the palette change itself redraws
    // the picture.
    label->setPalette(pal);
    EXPECT_EQ(shown().pixel(1, 1), qRgb(10, 90, 20));
}

TEST_F(LabelTest, FocusColours)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    pal.setColor(QPalette::WindowText, QColor(200, 200, 200));
    label->setPalette(pal);
    label->setFocusColor(QColor(0, 255, 255));
    label->setText("7");
    // A widget has focus only while its window is active, so activation must come before
    // setFocus().
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    label->setFocus();
    QTRY_VERIFY(label->hasFocus());
    QColor b = QColor::fromRgb(shown().pixel(1, 1));
    // The focused background takes its hue, 180, from the cyan focus colour and its value, 40,
    // from the window colour.
    EXPECT_EQ(b.hsvHue(), QColor(0, 255, 255).hsvHue());
    EXPECT_EQ(b.value(), 40);

    // Inverted, the background is the focus colour itself. The new text "8" then makes the label
    // redraw.
    label->setInverseColorOnFocus(true);
    label->setText("8");
    EXPECT_EQ(shown().pixel(1, 1), qRgb(0, 255, 255));
    EXPECT_GT(pixelsOf(shown(), qRgb(40, 40, 40)), 5) << "text in the old background colour";
}

TEST_F(LabelTest, DoubleClickEditsOnlyWhenEditable)
{
    label->setText("-3.0 semitones");
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->numberEntry(), nullptr);

    label->setEditable(true);
    QSignalSpy value(label, &CLabelDisplay::valueChanged);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_NE(label->numberEntry(), nullptr);
    // The pointer is used again after the second double click, so the entry must keep this same
    // line edit.
    auto* edit = label->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit::kEditName));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "-3.0") << "edited with %.1f when no format was set";
    edit->setText("-4.5");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(value.count(), 1);
    EXPECT_DOUBLE_EQ(value.first().at(0).toDouble(), -4.5);

    label->setEditFormat("%.0f");
    QTest::mouseDClick(label, Qt::LeftButton);
    // The entry starts from the label's text, which the commit left alone: "-3.0 semitones" gives
    // "-3", while the committed -4.5 would have given "-4".
    EXPECT_EQ(edit->text(), "-3");
}

} // namespace
