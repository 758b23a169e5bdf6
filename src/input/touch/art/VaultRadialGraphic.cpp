/*
 * Builds a disc or ring from concentric bands: a solid one, then a fade one screen pixel wide
 * outside it and, for a ring, another inside. The fade width is recomputed from the node's screen
 * scale at each fill.
 */
#include "input/touch/art/VaultRadialGraphic.h"

#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/VertexHelper.h"
#include "input/touch/art/MobilePixelMetric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int Segments = 128;

/// A ring band between two radii around `centre`, shaded from `inner` colour to `outer` colour.
void Band(engine::gui::VertexHelper& mesh, engine::Vector2 centre, float innerRadius, float outerRadius,
          engine::Color32 inner, engine::Color32 outer) {
    const auto point = [&](float radius, int step) {
        const float angle = static_cast<float>(step) * 2.0f * std::numbers::pi_v<float> / Segments;
        return engine::Vector3{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0f};
    };
    for (int i = 0; i < Segments; ++i) {
        const int first = mesh.CurrentVertCount();
        mesh.AddVert(point(innerRadius, i), inner);
        mesh.AddVert(point(outerRadius, i), outer);
        mesh.AddVert(point(outerRadius, i + 1), outer);
        mesh.AddVert(point(innerRadius, i + 1), inner);
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
}

} // namespace

void VaultRadialGraphic::OnPopulateMesh(engine::gui::VertexHelper& mesh) {
    mesh.Clear();
    const engine::Rect rect = GetRectTransform().GetRect();
    const engine::Vector2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    const float outer = std::min(rect.width, rect.height) / 2.0f;
    // A thickness beyond the radius gives an inner radius of 0, so the ring closes into a disc.
    const float inner = outline ? std::max(outer - thickness, 0.0f) : 0.0f;
    const float pixel = 1.0f / MobilePixelMetric::Scale(GetRectTransform());
    // A ring thinner than one pixel gets an empty solid band here instead of one turned inside
    // out.
    const float mid = std::max(inner, outer - pixel);
    // Keeps the colour and drops just the opacity, so the edge fades without a dark fringe.
    engine::Color clear = GetColor();
    clear.a = 0.0f;
    const engine::Color32 solid = engine::Color32::FromColor(GetColor());
    const engine::Color32 faded = engine::Color32::FromColor(clear);
    Band(mesh, centre, inner, mid, solid, solid);
    Band(mesh, centre, mid, outer, solid, faded);
    if (outline) {
        // With an outer radius of 50, a thickness of 3 and 2 pixels per unit, this fade covers
        // 46.5 to 47, the solid band 47 to 49.5 and the outer fade the last 0.5.
        Band(mesh, centre, std::max(inner - pixel, 0.0f), inner, faded, solid);
    }
}

} // namespace velmora
