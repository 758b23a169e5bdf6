#include "support/ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::test {

float Luminance(const engine::Color& colour) {
    return 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
}

bool Near(const engine::Color& a, const engine::Color& b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

engine::Color TopDownPixel(const engine::Texture2D& shot, float x, float y) {
    return shot.GetPixel(static_cast<int>(x), shot.Height() - 1 - static_cast<int>(y));
}

float Share(const engine::Texture2D& shot, const engine::Rect& area,
            const std::function<bool(const engine::Color&)>& test) {
    int count = 0;
    int total = 0;
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
            count += test(shot.GetPixel(x, shot.Height() - 1 - y)) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
}

void ExpectGlyphsNear(const engine::Texture2D& shot, const engine::Rect& area, const engine::Color& colour,
                      const char* what) {
    const float share = Share(shot, area, [&](const engine::Color& c) { return Near(c, colour, 0.2f); });
    EXPECT_GT(share, 0.04f) << what << ": no glyphs in its rectangle";
    EXPECT_LT(share, 0.75f) << what << ": a block, not text";
}

} // namespace velmora::test
