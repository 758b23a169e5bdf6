/*
 * Rewrites a finished mesh as two copies of itself, the offset and recoloured one first, so that
 * its triangles come before the original's and lie under them.
 */
#include "engine/gui/canvas/Shadow.h"

#include "engine/gui/canvas/VertexHelper.h"

namespace engine::gui {

void Shadow::ModifyMesh(VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // Real copies, since Clear empties the vectors these accessors refer to.
    const std::vector<UIVertex> original = mesh.Vertices();
    const std::vector<std::uint32_t> indices = mesh.Indices();
    mesh.Clear();
    const Color32 shade = Color32::FromColor(_color);
    for (const UIVertex& vertex : original) {
        UIVertex shadow = vertex;
        shadow.position += Vector3{_distance, 0.0f};
        // Multiplies the alphas as bytes, with 127 added to round to nearest: 128 with 255 gives
        // 32767 / 255 = 128.
        shadow.color = Color32{shade.r, shade.g, shade.b,
                               static_cast<std::uint8_t>((static_cast<int>(shade.a) * vertex.color.a + 127) / 255)};
        mesh.AddVert(shadow);
    }
    for (const UIVertex& vertex : original) {
        mesh.AddVert(vertex);
    }
    // Both vertex sets are in place by now, as AddTriangle rejects unknown indices. The second
    // pass shifts each index by `count` to reach the originals.
    const int count = static_cast<int>(original.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            mesh.AddTriangle(static_cast<int>(indices[i]) + pass * count,
                             static_cast<int>(indices[i + 1]) + pass * count,
                             static_cast<int>(indices[i + 2]) + pass * count);
        }
    }
}

} // namespace engine::gui
