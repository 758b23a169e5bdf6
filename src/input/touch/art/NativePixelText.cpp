/*
 * Lets the base text build its mesh, then shifts the result onto the pixel grid.
 */
#include "input/touch/art/NativePixelText.h"

#include "engine/gui/canvas/VertexHelper.h"
#include "input/touch/art/MobilePixelMetric.h"

namespace velmora {

void NativePixelText::OnPopulateMesh(engine::gui::VertexHelper& mesh) {
    Text::OnPopulateMesh(mesh);
    auto& vertices = mesh.Vertices();
    if (vertices.empty()) {
        return;
    }
    const engine::Vector2 first{vertices.front().position.x, vertices.front().position.y};
    // One shared offset keeps glyph shapes and spacing intact; snapping each vertex separately
    // would change letter widths by up to a pixel.
    const engine::Vector2 offset = MobilePixelMetric::Snap(GetRectTransform(), first) - first;
    for (engine::gui::UIVertex& vertex : vertices) {
        vertex.position.x += offset.x;
        vertex.position.y += offset.y;
    }
}

} // namespace velmora
