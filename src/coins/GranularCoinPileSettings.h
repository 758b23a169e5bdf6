#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace velmora {

/// Scene data of the granular pile: how its coins look, the volume and inventory of its model, and which static
/// colliders count as its supports. The defaults are the vault's.
struct GranularCoinPileSettings {
    /// The mesh drawn for every coin; its bounds are the box that picking tests.
    std::shared_ptr<engine::Mesh> coinMesh;
    std::shared_ptr<engine::Material> coinMaterial;
    /// Scale of each drawn coin.
    engine::Vector3 coinScale{0.7f, 0.7f, 0.7f};
    /// Rotation of the coin mesh inside a coin's pose, degrees.
    engine::Vector3 meshEuler{270.0f, 0.0f, 0.0f};
    /// Columns per side.
    int gridSize = 56;
    /// Distance between column centres, pile-local metres.
    float pitch = 0.245f;
    /// Height of one coin, pile-local metres.
    float coinRise = 0.055f;
    /// Coins at creation.
    int initialCoins = 1'000'000;
    /// Id of the first coin.
    int firstCoinId = 0;
    /// Sample the scene's static slabs into the columns' air spaces; off, every column rests on local height 0.
    bool respectStaticGeometry = true;
    /// Object layers whose colliders count as static geometry (bit n for layer n).
    std::uint32_t staticGeometryLayers = engine::Physics::DefaultRaycastLayers;
};

} // namespace velmora
