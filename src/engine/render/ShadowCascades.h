#pragma once

// Engine-internal: where the main light's shadow cascades lie and how their maps share one atlas.

#include "engine/math/Quaternion.h"
#include "engine/render/RenderDevice.h"

#include <array>
#include <vector>

namespace engine {

struct ShadowCascade {
    /// The light's view and orthographic projection for drawing the cascade's casters.
    Matrix4x4 worldToView{1.0f};
    Matrix4x4 viewToClip{1.0f};
    /// World point to the atlas: xy in 0..1 of the whole atlas, z the stored depth 0..1.
    Matrix4x4 worldToAtlas{1.0f};
    /// The cascade's tile of the atlas in texels.
    PixelRect viewport;
    /// View depth in metres where the cascade ends.
    float splitDistance = 0.0f;
    /// The sphere around the cascade's slice of the view (metres), which the map covers.
    Vector3 sphereCenter{0.0f};
    float sphereRadius = 0.0f;
};

struct ShadowLayout {
    int atlasSize = 0;
    std::vector<ShadowCascade> cascades;
};

/// The camera's view for shadows: where it is and how wide it sees.
struct ShadowView {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfViewDegrees = 60.0f;
    float aspect = 1.0f;
    float nearDistance = 0.3f;
};

/// Metres behind each cascade's sphere (towards the light) in which casters still reach the map.
inline constexpr float ShadowCasterReach = 100.0f;

/// Where each of `cascadeCount` (1..4) cascades ends, as a fraction of the shadow distance.
std::array<float, MaxShadowCascades> CascadeSplitFractions(int cascadeCount);

/// The cascades for `view` and a directional light shining along `lightDirection`, covering `shadowDistance`
/// metres with an atlas of `resolution` texels (one tile for a single cascade, else a 2 x 2 grid of half-size
/// tiles). Each sphere is snapped to whole texels so the map does not shimmer as the camera moves.
ShadowLayout ComputeShadowCascades(const ShadowView& view, const Vector3& lightDirection, int cascadeCount,
                                   float shadowDistance, int resolution);

} // namespace engine
