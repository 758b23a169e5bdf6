#pragma once

#include "engine/core/Scene.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

namespace velmora::test {

/// A sandbox scene that exercises the renderer's main features at once: a lit red cube casting a shadow on a
/// grey floor, a carpet of 100,000 gold coins drawn with instanced calls of 1,023, green markers placed by a
/// compute kernel and drawn indirectly, a magenta particle burst, a cyan line and a yellow trail, under a blue sky.
/// The named points are where each feature can be seen from the camera.
struct RenderTestScene {
    static constexpr int CoinCount = 100'000;
    static constexpr int CoinsPerCall = 1'023;
    /// The compute kernel keeps every second of these candidates.
    static constexpr int MarkerCandidates = 128;
    static constexpr int ParticleCount = 300;

    static constexpr engine::Vector3 CubeTop{-3.0f, 2.0f, 0.0f};
    static constexpr engine::Vector3 ShadowedFloor{-4.8f, 0.0f, 0.0f};
    static constexpr engine::Vector3 LitFloor{-4.8f, 0.0f, -3.0f};
    static constexpr engine::Vector3 Coins{4.0f, 0.0f, -1.0f};
    static constexpr engine::Vector3 FirstMarker{-2.0f, 0.3f, -6.0f};
    static constexpr engine::Vector3 Burst{0.5f, 3.0f, 4.0f};
    static constexpr engine::Vector3 LineMiddle{-3.0f, 5.0f, 2.0f};
    static constexpr engine::Vector3 TrailMiddle{4.5f, 4.5f, 0.0f};
    /// Sky colour (0..255) of the camera's clear.
    static constexpr int SkyRed = 26;
    static constexpr int SkyGreen = 51;
    static constexpr int SkyBlue = 128;

    engine::Camera* camera = nullptr;
    engine::ParticleSystem* burst = nullptr;

    /// Builds the scene into `scene` (the trail object moves over the first frames).
    static RenderTestScene Build(engine::Scene& scene);
};

} // namespace velmora::test
