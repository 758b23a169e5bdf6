#include "screens/hud/HudAssets.h"

#include "screens/hud/VelmoraHUD.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

constexpr int Size = 32;

/// Coverage of the sack at a texel centre: a round body, a narrow neck and a knot above it.
float Coverage(float x, float y) {
    const auto disc = [x, y](float cx, float cy, float r) {
        return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
    };
    const float body = disc(16.0f, 20.0f, 10.5f);
    const float knot = disc(16.0f, 6.5f, 3.5f);
    const float neck = std::abs(x - 16.0f) < 3.0f && y > 6.0f && y < 12.0f ? 1.0f : 0.0f;
    return std::max({body, knot, neck});
}

} // namespace

std::shared_ptr<engine::Texture2D> HudAssets::PaintBag() {
    auto texture = std::make_shared<engine::Texture2D>(Size, Size, engine::TextureFormat::RGBA32, false);
    std::vector<engine::Color> pixels;
    pixels.reserve(Size * Size);
    for (int row = 0; row < Size; ++row) {
        // Texture rows run bottom-up; the picture is drawn top-down.
        const float y = static_cast<float>(Size - 1 - row) + 0.5f;
        for (int column = 0; column < Size; ++column) {
            pixels.push_back(engine::Color{1.0f, 1.0f, 1.0f, Coverage(static_cast<float>(column) + 0.5f, y)});
        }
    }
    texture->SetPixels(pixels);
    texture->Apply(false);
    return texture;
}

void HudAssets::Register() {
    engine::Resources::RegisterGenerator<engine::Texture2D>(VelmoraHUD::BagIconResource, PaintBag);
}

} // namespace velmora
