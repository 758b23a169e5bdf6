#include "support/ScenePixels.h"

#include <algorithm>

namespace velmora::test {

bool ScreenArea::Holds(int x, int y, float margin) const {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    return fx >= left - margin && fx <= right + margin && fy >= bottom - margin && fy <= top + margin;
}

ScreenArea AreaOf(const engine::Camera& camera, const engine::Bounds& box) {
    ScreenArea area;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        const engine::Vector3 screen = camera.WorldToScreenPoint(box.center + box.extents * sign);
        area.left = std::min(area.left, screen.x);
        area.right = std::max(area.right, screen.x);
        area.bottom = std::min(area.bottom, screen.y);
        area.top = std::max(area.top, screen.y);
    }
    return area;
}

bool IsCoinGold(const engine::Color32& colour) {
    return colour.r > 90 && colour.r >= colour.g && colour.g > colour.b + 25 && colour.r > colour.b + 60;
}

namespace {

/// Calls `visit` with each pixel of `shot` inside `area` and the shot.
template <class Visit> void ForEachPixelIn(const engine::Texture2D& shot, const ScreenArea& area, Visit visit) {
    for (int y = std::max(0, static_cast<int>(area.bottom)); y < std::min(shot.Height(), static_cast<int>(area.top));
         ++y) {
        for (int x = std::max(0, static_cast<int>(area.left)); x < std::min(shot.Width(), static_cast<int>(area.right));
             ++x) {
            visit(engine::Color32::FromColor(shot.GetPixel(x, y)));
        }
    }
}

} // namespace

int CountIn(const engine::Texture2D& shot, const ScreenArea& area, bool (*test)(const engine::Color32&)) {
    int matching = 0;
    ForEachPixelIn(shot, area, [&](const engine::Color32& c) { matching += test(c) ? 1 : 0; });
    return matching;
}

float ShareIn(const engine::Texture2D& shot, const ScreenArea& area, bool (*test)(const engine::Color32&)) {
    int inside = 0;
    int matching = 0;
    ForEachPixelIn(shot, area, [&](const engine::Color32& c) {
        ++inside;
        matching += test(c) ? 1 : 0;
    });
    return inside > 0 ? static_cast<float>(matching) / static_cast<float>(inside) : 0.0f;
}

} // namespace velmora::test
