#pragma once

// Engine-internal: the lights, ambient colour and fog one camera render uses.

#include "engine/render/RenderDevice.h"

namespace engine {

class Light;

struct SceneLighting {
    LightingConstants constants;
    /// The brightest enabled directional light, or null.
    const Light* mainLight = nullptr;
};

/// Lighting seen from `eye`: the main light, the eight point and spot lights whose reach comes nearest to the eye,
/// the ambient colour and the fog of RenderSettings. Shadow fields are left for the shadow pass.
SceneLighting GatherLighting(const Vector3& eye);

} // namespace engine
