// The font that fits a text into a width, and a label that keeps its text
// within its width: what they draw, measured on a recording device.

#include "TextRecorder.h"

#include <TextFit.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using textfit::TextRecorder;

QFont serverFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

struct FitCase {
    const char* name;
    const char* text;
    int width;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class Fitted : public ::testing::TestWithParam<FitCase> {};

// Whatever the width, the text drawn in the fitted font takes no more than
// the width (down to the smallest form allowed); a text that fits keeps
// the font as it is; condensing comes before a smaller size.
TEST_P(Fitted, TheTextTakesNoMoreThanTheWidth)
{
    const FitCase c = GetParam();
    QImage device(200, 20, QImage::Format_RGB32);
    const QFont font = serverFont();
    const QString text = QString::fromUtf8(c.text);
    const qreal natural = QFontMetricsF(font, &device).horizontalAdvance(text);
    const QFont fit = NS_TextFit::fitted(font, text, c.width, &device);
    EXPECT_LE(QFontMetricsF(fit, &device).horizontalAdvance(text), c.width);
    if (natural <= c.width) {
        EXPECT_EQ(fit, font);
        return;
    }
    EXPECT_LT(fit.stretch() > 0 ? fit.stretch() : 100, 100);
    QFont condensedOnly = font;
    condensedOnly.setStretch(NS_TextFit::kNarrowestStretch);
    const bool condensingIsEnough = QFontMetricsF(condensedOnly, &device).horizontalAdvance(text) <= c.width;
    EXPECT_EQ(fit.pixelSize() > 0, !condensingIsEnough) << "smaller only when condensing is not enough";
    EXPECT_GE(fit.stretch(), NS_TextFit::kNarrowestStretch);
}

INSTANTIATE_TEST_SUITE_P(Widths, Fitted,
                         ::testing::Values(FitCase{"fits", "Hall", 60}, FitCase{"just_over", "Symphonic Deep 2", 80},
                                           FitCase{"fixed_label", "EG Time Key Follow Cntr Note", 145},
                                           FitCase{"needs_smaller", "Element 1 Level", 50},
                                           FitCase{"degrees", "180\u00b0", 22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FittedFont, NothingToFitKeepsTheFont)
{
    QImage device(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(NS_TextFit::fitted(serverFont(), QString(), 10, &device), serverFont());
    EXPECT_EQ(NS_TextFit::fitted(serverFont(), QStringLiteral("Hall"), 0, &device), serverFont());
}

// A font condensed beyond what fitting condenses to keeps its own stretch
// and is only made smaller, never widened.
TEST(FittedFont, AFontNarrowerThanTheNarrowestIsNeverWidened)
{
    QImage device(200, 20, QImage::Format_RGB32);
    const QString text = QStringLiteral("EG Time Key Follow Cntr Note");
    for (const int stretch : {int(QFont::UltraCondensed), NS_TextFit::kNarrowestStretch - 1}) {
        SCOPED_TRACE(stretch);
        QFont font = serverFont();
        font.setStretch(stretch);
        const qreal natural = QFontMetricsF(font, &device).horizontalAdvance(text);
        const int width = int(natural * 0.8);
        const QFont fit = NS_TextFit::fitted(font, text, width, &device);
        EXPECT_EQ(fit.stretch(), stretch);
        ASSERT_GT(fit.pixelSize(), 0) << "made smaller";
        EXPECT_LT(fit.pixelSize(), std::lround(font.pointSizeF() * device.logicalDpiY() / 72.0));
        if (fit.pixelSize() > NS_TextFit::kSmallestPixelSize) {
            EXPECT_LE(QFontMetricsF(fit, &device).horizontalAdvance(text), width);
        }
    }
}

// What a label draws: within its width when its font cannot fit the text,
// in its own font when it can, and the label's font is never changed.
TEST(LabelWithinWidth, DrawsATooWideTextNarrowerAndKeepsItsFont)
{
    QLabel label;
    label.setFont(serverFont());
    label.resize(145, 16);
    NS_TextFit::keepWithinWidth(&label);
    const auto draw = [&] {
        TextRecorder recorder(&label);
        QPainter painter(&recorder);
        label.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        return recorder.texts();
    };

    label.setText(QStringLiteral("EG Time Key Follow Cntr Note"));
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(texts[0].box.left(), 0);
    EXPECT_LE(texts[0].box.right(), label.width() + 0.5);
    EXPECT_EQ(label.font(), serverFont());

    label.setText(QStringLiteral("Level"));
    texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].box.width(), QFontMetricsF(serverFont(), &label).horizontalAdvance(QStringLiteral("Level")), 0.5);
}

} // namespace
