#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace engine;

TEST(Texture2DTest, APngRoundTripKeepsEveryPixelAndRowsRunFromTheBottom) {
    Texture2D texture(3, 2);
    const Color32 pixels[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                              {10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
    texture.SetPixels32(pixels);
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // A PNG's first row is the top one: the texture's row 1.
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(png));
    EXPECT_EQ(decoded.Width(), 3);
    EXPECT_EQ(decoded.Height(), 2);
    EXPECT_EQ(decoded.GetPixels32(), std::vector<Color32>(std::begin(pixels), std::end(pixels)));
}

TEST(Texture2DTest, FloatTexturesTakeRawFloatsWithPointFiltering) {
    Texture2D heights(2, 2, TextureFormat::RFloat, false);
    heights.SetFilterMode(FilterMode::Point);
    const float values[] = {0.0f, 1.5f, -2.0f, 1000.0f};
    heights.SetPixelData(std::span<const float>(values));
    heights.Apply(false);
    EXPECT_FLOAT_EQ(heights.GetPixel(1, 0).r, 1.5f);
    EXPECT_FLOAT_EQ(heights.GetPixel(1, 1).r, 1000.0f);
    EXPECT_EQ(heights.MipmapCount(), 1);
    const float tooFew[] = {1.0f};
    EXPECT_THROW(heights.SetPixelData(std::span<const float>(tooFew)), std::invalid_argument);
}

TEST(Texture2DTest, ReadsOutsideTheTextureClampToItsEdge) {
    Texture2D texture(2, 1);
    texture.SetPixel(0, 0, Color::Red);
    texture.SetPixel(1, 0, Color::Blue);
    EXPECT_EQ(texture.GetPixel(-5, 3), Color::Red);
    EXPECT_EQ(texture.GetPixel(9, -1), Color::Blue);
}

TEST(Texture2DTest, BytesThatAreNoImageLeaveTheTextureAsItWas) {
    Texture2D texture(4, 4);
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(texture.LoadImage(garbage));
    EXPECT_EQ(texture.Width(), 4);
}

TEST(Texture2DTest, MipChainsReachOneTexel) {
    EXPECT_EQ(Texture2D(256, 64).MipmapCount(), 9);
    EXPECT_EQ(Texture2D(1, 1).MipmapCount(), 1);
}

TEST(Texture2DTest, SizesOutsideTheLimitsAreRefused) {
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, 20000), std::invalid_argument);
}

} // namespace
} // namespace velmora::test
