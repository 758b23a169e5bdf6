/*
 * Draws filled circles and rounded squares in a given colour. Circles come from one white texture,
 * painted on first use and stretched to the wanted size, so the colour passed in decides how they
 * look. Squares go to the shared fill routine unless their corners are round enough to make a
 * circle.
 */
#include "screens/hud/ProficiencyTreeDisc.h"

#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace velmora {

namespace {

constexpr int Size = 128;

// White, with the coverage of a circle filling the texture: one texel of soft edge.
std::shared_ptr<engine::Texture2D> PaintDisc() {
    auto texture = std::make_shared<engine::Texture2D>(Size, Size, engine::TextureFormat::RGBA32, false);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(Size * Size));
    const float centre = Size / 2.0f;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float distance =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            // Alpha is full up to distance 63 from the centre and zero from 64 on; a texel at 63.5
            // gets coverage 0.5, stored as 128.
            const float coverage = std::clamp(centre - distance, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y * Size + x)] = {
                255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

} // namespace

void ProficiencyTreeDisc::Draw(const engine::Rect& rect, const engine::Color& color) {
    // The static is initialised once, so later draws reuse the same texture.
    static const std::shared_ptr<engine::Texture2D> disc = PaintDisc();
    engine::gui::GUI::DrawTexture(rect, disc, engine::gui::ScaleMode::StretchToFill, 1.0f, color);
}

void ProficiencyTreeDisc::Square(engine::Vector2 centre, float half, float corner, const engine::Color& color) {
    const engine::Rect rect{centre.x - half, centre.y - half, 2.0f * half, 2.0f * half};
    // A corner radius of half the side or more leaves no straight edge: half 20 with corner 20 is
    // a circle, with corner 6 a rounded square.
    if (corner >= half) {
        Draw(rect, color);
    } else {
        VaultUI::Fill(rect, color, corner);
    }
}

} // namespace velmora
