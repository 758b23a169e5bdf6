/*
 * Collects the drawing of one glyph and turns it into a texture. Shapes go straight to the
 * painter, while lettering is only queued; ToTexture renders the shapes, then blends the queued
 * letters in pixel by pixel. Letters therefore end up on top even when queued before a shape.
 */
#include "input/art/PromptGlyphCanvas.h"

#include "engine/gui/text/Font.h"
#include "engine/gui/text/TextRaster.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr const char* LetteringFont = "UI/Fonts/Rajdhani-Bold";

/// `color` at coverage `alpha` laid over `under` (straight alpha).
engine::Color Over(const engine::Color& under, const engine::Color& color, float alpha) {
    const float a = std::clamp(alpha * color.a, 0.0f, 1.0f);
    const float outA = a + under.a * (1.0f - a);
    // Both layers are fully clear; returning here avoids dividing by zero below.
    if (outA <= 0.0f) {
        return engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Weights each colour by its own coverage, then divides by the total. A top of 0.1 at half
    // coverage over an opaque 0.9 gives 0.5.
    const auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1.0f - a)) / outA; };
    return engine::Color{mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), outA};
}

} // namespace

PromptGlyphCanvas::PromptGlyphCanvas() : _painter(Size, Size) {}

void PromptGlyphCanvas::Letter(const std::string& text, engine::Vector2 centre, float pixelSize, float maxWidth,
                               const engine::Color& color) {
    _letters.push_back(Lettering{text, centre, pixelSize, maxWidth, color});
}

std::shared_ptr<engine::Texture2D> PromptGlyphCanvas::ToTexture() const {
    std::shared_ptr<engine::Texture2D> texture = _painter.ToTexture(true);
    const std::shared_ptr<engine::gui::Font> font = engine::Resources::Load<engine::gui::Font>(LetteringFont);
    // Without the font the glyph still appears, just unlettered.
    if (font == nullptr || _letters.empty()) {
        return texture;
    }
    for (const Lettering& letter : _letters) {
        engine::gui::TextCoverage ink = engine::gui::RasterizeText(*font, letter.text, letter.pixelSize, true);
        // Ink 60 wide at size 22 with a limit of 44 is redone at about 16.
        if (ink.Width > letter.maxWidth && ink.Width > 0) {
            // Too wide: letter it again, smaller, so it fits.
            ink = engine::gui::RasterizeText(*font, letter.text, letter.pixelSize * letter.maxWidth / ink.Width, true);
        }
        const int left = static_cast<int>(std::lround(letter.centre.x - ink.Width / 2.0f));
        const int top = static_cast<int>(std::lround(letter.centre.y - ink.Height / 2.0f));
        for (int y = 0; y < ink.Height; ++y) {
            for (int x = 0; x < ink.Width; ++x) {
                const int px = left + x;
                const int py = top + y;
                const float alpha = ink.At(x, y);
                // Ink beyond the canvas edge is cropped.
                if (alpha <= 0.0f || px < 0 || py < 0 || px >= Size || py >= Size) {
                    continue;
                }
                // Texture rows run from the bottom.
                const int row = Size - 1 - py;
                // The top row, py 0, lands in texture row 63.
                texture->SetPixel(px, row, Over(texture->GetPixel(px, row), letter.color, alpha));
            }
        }
    }
    texture->Apply();
    return texture;
}

} // namespace velmora
