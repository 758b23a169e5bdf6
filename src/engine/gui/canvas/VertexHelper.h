#pragma once

#include "engine/gui/canvas/UIVertex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::gui {

/// The mesh a canvas graphic fills when it is rebuilt: vertices and triangles (indices into the vertices).
class VertexHelper {
public:
    void Clear();
    int CurrentVertCount() const { return static_cast<int>(_vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(_indices.size()); }

    void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0 = Vector2{0.0f}) {
        _vertices.push_back({position, color, uv0});
    }
    /// A triangle of vertices already added; throws std::out_of_range for an index past the vertices.
    void AddTriangle(int a, int b, int c);
    /// Four vertices as a quad (triangles 0-1-2 and 2-3-0 of them).
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    std::vector<UIVertex>& Vertices() { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace engine::gui
