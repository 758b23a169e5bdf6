/*
 * Collects vertices and indices, checking each triangle against the vertices present at that
 * moment, so vertices have to be added before the triangles naming them.
 */
#include "engine/gui/canvas/VertexHelper.h"

#include <stdexcept>

namespace engine::gui {

void VertexHelper::Clear() {
    _vertices.clear();
    _indices.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    const int count = CurrentVertCount();
    // Checked before anything is inserted, so a throw leaves the index list unchanged.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
        throw std::out_of_range("VertexHelper::AddTriangle names a vertex that was not added.");
    }
    _indices.insert(_indices.end(),
                    {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)});
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    // Offsets the quad past existing vertices: with 8 present, the triangles are 8-9-10 and
    // 10-11-8.
    const int start = CurrentVertCount();
    for (const UIVertex& vertex : quad) {
        _vertices.push_back(vertex);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

} // namespace engine::gui
