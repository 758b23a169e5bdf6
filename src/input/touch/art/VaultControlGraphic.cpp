/*
 * Paints the plate of a touch button as a stack of cut-corner octagons, back to front: shadow,
 * rim, face and, except on a badge, a thin highlight. The layers overlap in one mesh, so the order
 * of the Plate calls decides what covers what. The state flags are read at each fill and affect
 * just the rim's colour, the face's shades, the corner cut and the highlight.
 */
#include "input/touch/art/VaultControlGraphic.h"

#include "engine/gui/canvas/VertexHelper.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;

constexpr float BadgeCut = 4.0f;
constexpr float PlateCut = 12.0f;
constexpr float ShadowDrop = 3.0f;
constexpr float FaceInset = 2.0f;
constexpr float HighlightInset = 14.0f;
constexpr float HighlightDrop = 7.0f;

/// An octagon over `rect` with its corners cut, shaded from `bottom` to `top`: a centre vertex and a fan of eight.
void Plate(engine::gui::VertexHelper& mesh, const Rect& rect, float cut, const Color& bottom, const Color& top) {
    // Capping the cut at a quarter of the shorter side leaves at least half of each side straight:
    // a 23-unit-high plate can't be cut by more than 5.75.
    const float c = std::min(cut, std::min(rect.width, rect.height) / 4.0f);
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float h = rect.height;
    // Goes round the outline from the lower left corner; the fan below joins neighbours, so this
    // order must be kept.
    const std::array<engine::Vector2, 8> perimeter{{{x + c, y},
                                                    {x + w - c, y},
                                                    {x + w, y + c},
                                                    {x + w, y + h - c},
                                                    {x + w - c, y + h},
                                                    {x + c, y + h},
                                                    {x, y + h - c},
                                                    {x, y + c}}};
    const auto shade = [&](float t) { return engine::Color32::FromColor(bottom + (top - bottom) * t); };
    const int first = mesh.CurrentVertCount();
    mesh.AddVert({x + w / 2.0f, y + h / 2.0f, 0.0f}, shade(0.5f));
    for (const engine::Vector2& point : perimeter) {
        // A rectangle without height would divide zero by zero, so it takes the bottom colour.
        const float t = h == 0.0f ? 0.0f : std::clamp((point.y - y) / h, 0.0f, 1.0f);
        mesh.AddVert({point.x, point.y, 0.0f}, shade(t));
    }
    for (int i = 0; i < 8; ++i) {
        // The remainder closes the fan: for i = 7 the triangle joins perimeter vertices 8 and 1.
        mesh.AddTriangle(first, first + 1 + i, first + 1 + (i + 1) % 8);
    }
}

// An invalid control shows as invalid even when it is also selected, and either state hides the
// primary colour.
Color RimColour(const VaultControlGraphic& plate) {
    if (plate.invalid) {
        return Color{0.95f, 0.32f, 0.22f, 1.0f};
    }
    if (plate.selected) {
        return Color{0.38f, 0.87f, 0.77f, 1.0f};
    }
    return plate.primary ? Color{0.88f, 0.73f, 0.35f, 1.0f} : Color{0.58f, 0.48f, 0.28f, 1.0f};
}

} // namespace

void VaultControlGraphic::OnPopulateMesh(engine::gui::VertexHelper& mesh) {
    mesh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const float cut = badge ? BadgeCut : PlateCut;

    const Color shadow{0.015f, 0.02f, 0.018f, 0.82f};
    Plate(mesh, Rect{r.x, r.y - ShadowDrop, r.width, r.height}, cut, shadow, shadow);

    const Color rim = RimColour(*this);
    Plate(mesh, r, cut, Color{0.85f * rim.r, 0.85f * rim.g, 0.85f * rim.b, 0.85f}, rim);

    const Rect face{r.x + FaceInset, r.y + FaceInset, r.width - 2.0f * FaceInset, r.height - 2.0f * FaceInset};
    if (pressed) {
        // The cut shrinks by 1 while the face is inset by 2, which makes the rim 3 / 1.414, about
        // 2.1 units, wide at the corners and so close to the 2 units of the straight sides.
        Plate(mesh, face, cut - 1.0f, Color{0.18f, 0.17f, 0.10f, 0.97f}, Color{0.33f, 0.29f, 0.14f, 0.97f});
    } else {
        Plate(mesh, face, cut - 1.0f, Color{0.035f, 0.052f, 0.043f, 0.96f}, Color{0.095f, 0.135f, 0.108f, 0.96f});
    }

    if (!badge) {
        const Color highlight{0.78f, 0.67f, 0.39f, 0.55f};
        // With a cut of 0 the octagon becomes a plain strip: on a plate 100 units wide it is 72
        // long and 1 high.
        Plate(mesh, Rect{r.x + HighlightInset, r.y + r.height - HighlightDrop, r.width - 2.0f * HighlightInset, 1.0f},
              0.0f, highlight, highlight);
    }
}

} // namespace velmora
