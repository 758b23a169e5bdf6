#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace velmora {

/// How much of a coin's shape a procedural coin mesh carries.
struct CoinMeshDetail {
    /// Segments round the coin (at least 3).
    int sides = 32;
    /// A raised rim round both faces.
    bool rim = true;
    /// A raised emblem in the middle of both faces.
    bool relief = true;
    /// The emblem's outline is a five-pointed wave instead of a circle (needs `relief` and many sides).
    bool emblemWave = true;
};

/// Builds gold-coin meshes in code: a low cylinder modelled upright in the mesh's x-y plane (faces towards -z and
/// +z, so the granular pile's mesh rotation of 270 degrees about x lays it flat), with an optional raised rim and
/// face relief, hard edges between the faces, the rim and the edge, per-vertex normals and texture coordinates
/// mapped across the face. Sizes in mesh units.
class CoinMeshBuilder {
public:
    /// Radius of the coin.
    static constexpr float Radius = 0.15f;
    /// Half the thickness at the rim (the coin's widest extent along z).
    static constexpr float HalfThickness = 0.021f;

    /// A new coin mesh named `name`. Throws std::invalid_argument("A coin needs at least three sides.") for fewer
    /// than 3 sides.
    static std::shared_ptr<engine::Mesh> Build(std::string name, const CoinMeshDetail& detail);
};

} // namespace velmora
