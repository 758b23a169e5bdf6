#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace velmora {

/// The heightfield's continuous surface as mesh data in the field's local space, rebuilt in place (the lists keep
/// their capacity). Vertices first hold one top vertex per grid corner (index cx + cz * (gridSizeX + 1)), then four
/// per skirt quad and four for the bottom. Sub-mesh 0 is the top surface, wound clockwise seen from above so it faces
/// up; sub-mesh 1 the skirts round the border and the downward-facing bottom at local height 0.
struct HeightfieldSurfaceMesh {
    std::vector<engine::Vector3> Vertices;
    /// Texture coordinates: the gold texture repeats 8 times across the top; each skirt quad and the bottom span
    /// 0 .. 1.
    std::vector<engine::Vector2> Uv;
    /// Per vertex: red is the coin coverage of a top corner (skirt and bottom vertices count as covered); every
    /// colour is black once the field is empty.
    std::vector<engine::Color> Colors;
    /// Sub-mesh 0, three indices per triangle.
    std::vector<std::uint32_t> TopTriangles;
    /// Sub-mesh 1, three indices per triangle.
    std::vector<std::uint32_t> SideTriangles;
};

} // namespace velmora
