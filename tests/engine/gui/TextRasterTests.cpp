#include "GuiTestSupport.h"

#include "engine/gui/text/TextRaster.h"

namespace {

using engine::gui::RasterizeText;
using engine::gui::TextCoverage;

class TextRasterTest : public velmora::test::GuiTest {};

float MaximumCoverage(const TextCoverage& image) {
    float maximum = 0.0f;
    for (float alpha : image.Alpha) {
        maximum = std::max(maximum, alpha);
    }
    return maximum;
}

TEST_F(TextRasterTest, ARunIsRasterisedIntoAnImageAsLargeAsItsInk) {
    auto font = LoadFont("UI/Fonts/Rajdhani-Bold");
    ASSERT_NE(font, nullptr);
    const TextCoverage letter = RasterizeText(*font, "W", 40.0f);
    // A capital of a 40-pixel font is roughly 25 to 30 pixels tall.
    EXPECT_GT(letter.Height, 20);
    EXPECT_LT(letter.Height, 40);
    EXPECT_GT(letter.Width, 15);
    EXPECT_EQ(letter.Alpha.size(), static_cast<std::size_t>(letter.Width * letter.Height));
    EXPECT_FLOAT_EQ(MaximumCoverage(letter), 1.0f);
    EXPECT_EQ(letter.At(-1, 0), 0.0f);
    EXPECT_EQ(letter.At(letter.Width, 0), 0.0f);

    const TextCoverage pair = RasterizeText(*font, "WW", 40.0f);
    EXPECT_GT(pair.Width, letter.Width * 3 / 2);
    EXPECT_EQ(pair.Height, letter.Height);
    EXPECT_GT(RasterizeText(*font, "W", 40.0f, true).Width, letter.Width) << "bold is wider";
}

TEST_F(TextRasterTest, EmptyAndInklessTextsGiveAnEmptyImage) {
    auto font = LoadFont("UI/Fonts/Rajdhani-Bold");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(RasterizeText(*font, "", 20.0f).Width, 0);
    const TextCoverage space = RasterizeText(*font, "   ", 20.0f);
    EXPECT_EQ(space.Width, 0);
    EXPECT_TRUE(space.Alpha.empty());
}

} // namespace
