// The generated images in the library's resources.

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Checks the image files themselves, with no widget involved. Each image is loaded by its resource
// path and tested for null first, because QImage reports a failed load only by being null.
TEST(WidgetImages, SizesAndFormats)
{
    const QImage knob(":/corliss_tlm21_widgets/halvar_knob1states.png");
    ASSERT_FALSE(knob.isNull());
    EXPECT_EQ(knob.size(), QSize(26, 754)) << "29 frames of 26 x 26, top to bottom";
    EXPECT_FALSE(knob.hasAlphaChannel());

    const QImage groove(":/corliss_tlm21_widgets/halvar_horzfader.png");
    const QImage thumb(":/corliss_tlm21_widgets/halvar_horzfaderthumb.png");
    ASSERT_FALSE(groove.isNull());
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(groove.size(), QSize(55, 16));
    EXPECT_EQ(thumb.size(), QSize(6, 14));
    for (const QImage* img : {&groove, &thumb}) {
        EXPECT_EQ(img->format(), QImage::Format_Indexed8);
        EXPECT_LE(img->colorCount(), 256);
        EXPECT_FALSE(img->hasAlphaChannel());
    }
}

TEST(WidgetImages, KnobFramesDifferAndCornersArePanel)
{
    const QImage knob(":/corliss_tlm21_widgets/halvar_knob1states.png");
    ASSERT_FALSE(knob.isNull());
    const QRgb corner = knob.pixel(0, 0);
    // Frame f starts at row f * 26, so the last one, f = 28, covers rows 728 to 753. Its top left
    // and bottom right pixels must match the corner of frame 0.
    for (int f = 0; f < 29; ++f) {
        EXPECT_EQ(knob.pixel(0, f * 26), corner) << "frame " << f;
        EXPECT_EQ(knob.pixel(25, f * 26 + 25), corner) << "frame " << f;
    }
    // Starts at 1 because each frame is compared with the one before it; frames further apart are
    // not compared.
    for (int f = 1; f < 29; ++f)
        EXPECT_NE(knob.copy(0, f * 26, 26, 26), knob.copy(0, (f - 1) * 26, 26, 26)) << "frame " << f;
}

} // namespace
