#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace velmora {

/// The placements of the menu's coin carpet: the coin mesh and material, one local matrix per coin, their local
/// bounds and the spacing they were laid out with. Made once in code from a fixed seed, so every start shows the
/// same carpet, and answered by resource path.
class MenuCoinLayout {
public:
    /// The resource path the layout is generated under.
    static constexpr const char* ResourcePath = "Menu/MenuCoinLayout";
    /// The seed of the placement sequence.
    static constexpr int Seed = 20240917;
    /// The carpet's local extent: x in ±HalfWidth, z in NearEdge..FarEdge, metres.
    static constexpr float HalfWidth = 9.0f;
    static constexpr float NearEdge = -0.5f;
    static constexpr float FarEdge = 9.0f;
    /// Smallest distance between two coin centres in the carpet's plane, metres.
    static constexpr float MinimumGap = 0.2f;
    /// Placement attempts of the layout; the carpet is as dense as they reach.
    static constexpr int Attempts = 60000;

    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    std::vector<engine::Matrix4x4> matrices;
    engine::Bounds bounds;
    /// The spacing the layout was made with; nothing reads it at run time.
    float minimumGap = 0.0f;

    /// Lays out the carpet from `Seed` over the coin mesh and gold material of the coin assets: coins lying on the
    /// floor at least `MinimumGap` apart, tilted a little and turned at random, their heights staggered so that
    /// neighbours overlap. Deterministic.
    static std::shared_ptr<MenuCoinLayout> Generate();
    /// Starts laying out the placements on a worker thread, once per process, so that `Generate` finds them made
    /// (or waits for the rest) instead of laying them out on the main thread when the menu is built.
    static void PlaceOnWorker();
    /// Registers `Generate` under `ResourcePath` (again is harmless).
    static void Register();
};

} // namespace velmora
