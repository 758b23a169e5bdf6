/*
 * Fills shapes into small images and compares single pixels with values worked out by hand. The
 * expectations rest on one rule: pixel (x, y) is measured at its centre (x + 0.5, y + 0.5), and
 * its coverage is 0.5 minus the signed distance to the edge, held between 0 and 1. An edge
 * therefore fades over one pixel. Each drawing test makes its own painter, so no state passes
 * between them.
 */
#include "engine/gui/raster/RasterPainter.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::RasterPaint;
using engine::gui::RasterPainter;
using engine::gui::RasterShape;

// The green channels lie far apart, 0.05 against 0.76, so the outline test can tell rim from fill
// by green alone.
constexpr Color Ink{0.05f, 0.05f, 0.04f, 1.0f};
constexpr Color Gold{1.0f, 0.76f, 0.2f, 1.0f};

TEST(RasterPainterTest, ARoundedRectangleFillsItsInsideAndLeavesItsRoundedCornersClear) {
    RasterPainter painter(40, 40);
    painter.Fill(RasterShape::RoundedRect(Rect{0.0f, 0.0f, 40.0f, 40.0f}, 12.0f), Gold);

    EXPECT_FLOAT_EQ(painter.Pixel(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(painter.Pixel(20, 0).a, 1.0f) << "the straight edge reaches the border";
    EXPECT_FLOAT_EQ(painter.Pixel(0, 0).a, 0.0f) << "the corner lies outside the 12-pixel arc";
    EXPECT_FLOAT_EQ(painter.Pixel(2, 2).a, 0.0f) << "(2.5, 2.5) lies 1.4 px outside the arc";
    // The arc's centre is (12, 12), so this pixel's centre is 8.5 away on both axes: 8.5 * sqrt(2)
    // = 12.02, just 0.02 outside the radius, which leaves a coverage of about 0.48.
    EXPECT_NEAR(painter.Pixel(3, 3).a, 0.5f - (8.5f * std::sqrt(2.0f) - 12.0f), 1e-4f) << "(3.5, 3.5) is on the arc";
    EXPECT_FLOAT_EQ(painter.Pixel(5, 5).a, 1.0f) << "(5.5, 5.5) is inside the arc";
}

TEST(RasterPainterTest, AnEdgeThroughThePixelCentresIsHalfCovered) {
    RasterPainter painter(10, 10);
    painter.Fill(RasterShape::RoundedRect(Rect{0.0f, 0.0f, 4.5f, 10.0f}, 0.0f), Gold);

    EXPECT_FLOAT_EQ(painter.Pixel(3, 5).a, 1.0f);
    // The centre of pixel 4 is at x = 4.5, exactly on the edge, so its distance is 0. Its
    // neighbours' centres are a whole pixel to either side and clamp to 1 and 0.
    EXPECT_NEAR(painter.Pixel(4, 5).a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(painter.Pixel(5, 5).a, 0.0f);
}

TEST(RasterPainterTest, APolygonAndAStrokeCoverWhatTheyEnclose) {
    RasterPainter painter(40, 40);
    // The hypotenuse is the line x + y = 20. The centre (4.5, 4.5) sums to 9 and is inside; (15.5,
    // 15.5) sums to 31 and is outside.
    painter.Fill(RasterShape::Polygon({{0.0f, 0.0f}, {20.0f, 0.0f}, {0.0f, 20.0f}}), Gold);
    painter.Fill(RasterShape::Stroke({{30.0f, 0.0f}, {30.0f, 40.0f}}, 4.0f), Ink);

    EXPECT_FLOAT_EQ(painter.Pixel(4, 4).a, 1.0f);
    EXPECT_FLOAT_EQ(painter.Pixel(15, 15).a, 0.0f) << "beyond the hypotenuse";
    // A width of 4 covers x from 28 to 32. This pixel's centre at 28.5 is half a pixel inside,
    // just enough for full coverage, while the centre of pixel 33 is 1.5 px outside.
    EXPECT_FLOAT_EQ(painter.Pixel(28, 20).a, 1.0f) << "2 px from the line's centre lies on its edge";
    EXPECT_FLOAT_EQ(painter.Pixel(31, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(painter.Pixel(33, 20).a, 0.0f);
}

TEST(RasterPainterTest, EveryPixelOfALargeShapeGetsTheCoverageOfItsDistance) {
    // Large enough that whole blocks of pixels lie inside and outside: none may differ from its own distance.
    RasterPainter painter(100, 90);
    // A centre off the pixel grid gives the edge pixels many different fractional distances, so
    // partial coverage is tested as well as full and empty.
    const Vector2 centre{47.3f, 44.8f};
    painter.Fill(RasterShape::Circle(centre, 31.0f), Gold);
    int mismatches = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 100; ++x) {
            const float distance = glm::length(Vector2{x + 0.5f, y + 0.5f} - centre) - 31.0f;
            // A centre 0.2 px outside the circle, for example, should get 0.3, and one 0.5 px or
            // more outside gets 0.
            const float expected = std::clamp(0.5f - distance, 0.0f, 1.0f);
            // Counting the misses gives one failure at the end instead of up to 9000.
            mismatches += std::abs(painter.Pixel(x, y).a - expected) < 1e-4f ? 0 : 1;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RasterPainterTest, AnOutlinedFillRingsTheShapeInInk) {
    RasterPainter painter(40, 40);
    // The rim is added outside the shape: gold keeps its radius of 10 and ink fills the ring from
    // 10 to 13.
    painter.FillOutlined(RasterShape::Circle(Vector2{20.0f, 20.0f}, 10.0f), Gold, Ink, 3.0f);

    EXPECT_NEAR(painter.Pixel(20, 20).g, Gold.g, 1e-5f);
    EXPECT_NEAR(painter.Pixel(20, 8).g, Ink.g, 1e-5f) << "11.5 px from the centre: inside the 3 px rim";
    EXPECT_FLOAT_EQ(painter.Pixel(20, 5).a, 0.0f) << "14.5 px from the centre: outside the rim";
}

TEST(RasterPainterTest, GradientsBlendBetweenTheirEnds) {
    // Only the position along the axis from start to end counts, so x = 3 has no effect here and y
    // = 5 is halfway.
    const RasterPaint linear =
        RasterPaint::Linear(Vector2{0.0f, 0.0f}, Color::Black, Vector2{0.0f, 10.0f}, Color::White);
    EXPECT_FLOAT_EQ(linear.At(Vector2{3.0f, 0.0f}).r, 0.0f);
    EXPECT_FLOAT_EQ(linear.At(Vector2{3.0f, 5.0f}).r, 0.5f);
    EXPECT_FLOAT_EQ(linear.At(Vector2{3.0f, 30.0f}).r, 1.0f) << "held beyond the end";

    // The points form 6-8-10 and 3-4-5 triangles, so their distances are exactly 10 and 5: the end
    // colour and the midpoint.
    const RasterPaint radial = RasterPaint::Radial(Vector2{0.0f, 0.0f}, 10.0f, Color::White, Color::Black);
    EXPECT_FLOAT_EQ(radial.At(Vector2{6.0f, 8.0f}).r, 0.0f);
    EXPECT_FLOAT_EQ(radial.At(Vector2{3.0f, 4.0f}).r, 0.5f);
}

TEST(RasterPainterTest, HalfTransparentPaintOverAnOpaqueFillMixesTheColours) {
    RasterPainter painter(4, 4);
    painter.Fill(RasterShape::RoundedRect(Rect{0.0f, 0.0f, 4.0f, 4.0f}, 0.0f), Color::Black);
    // The last argument scales the paint's opacity: red becomes 0.25 * 1 + 0.75 * 0 = 0.25, and
    // alpha stays 0.25 + 0.75 * 1 = 1.
    painter.Fill(RasterShape::RoundedRect(Rect{0.0f, 0.0f, 4.0f, 4.0f}, 0.0f), Color::White, 0.25f);

    const Color pixel = painter.Pixel(1, 1);
    EXPECT_NEAR(pixel.r, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(pixel.a, 1.0f);
}

TEST(RasterPainterTest, TheTextureHoldsTheImageBottomRowFirst) {
    RasterPainter painter(8, 4);
    // The strip fills painter row 0 only. Rows are flipped on the way to the texture, so it ends
    // up in row 4 - 1 - 0 = 3.
    painter.Fill(RasterShape::RoundedRect(Rect{0.0f, 0.0f, 8.0f, 1.0f}, 0.0f), Color::White);

    const auto texture = painter.ToTexture();
    ASSERT_EQ(texture->Width(), 8);
    ASSERT_EQ(texture->Height(), 4);
    EXPECT_FLOAT_EQ(texture->GetPixel(2, 3).a, 1.0f) << "the painter's top row is the texture's last";
    EXPECT_FLOAT_EQ(texture->GetPixel(2, 0).a, 0.0f);
    EXPECT_FALSE(texture->HasMipmaps());
}

TEST(RasterPainterTest, ImagesOutsideTheTextureLimitsAreRefused) {
    // A side of zero and an oversized side both throw from the constructor; two points enclose no
    // area, so they make no polygon.
    EXPECT_THROW(RasterPainter(0, 4), std::invalid_argument);
    EXPECT_THROW(RasterPainter(4, 16385), std::invalid_argument);
    EXPECT_THROW(RasterShape::Polygon({{0.0f, 0.0f}, {1.0f, 1.0f}}), std::invalid_argument);
}

} // namespace
