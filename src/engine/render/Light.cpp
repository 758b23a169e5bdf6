/*
 * Clamps light settings and keeps the shared registry in step with enabling and disabling, which
 * AllLights then filters.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

void Light::SetSpotAngle(float degrees) {
    _spotAngle = std::clamp(degrees, 1.0f, 179.0f);
}

void Light::SetShadowStrength(float strength) {
    _shadowStrength = std::clamp(strength, 0.0f, 1.0f);
}

// Builds a new list per call, so lights enabled or disabled later do not change one already
// returned.
std::vector<Light*> Light::AllLights() {
    std::vector<Light*> lights;
    for (Light* light : RenderRegistry::Lights()) {
        if (light->IsActiveAndEnabled()) {
            lights.push_back(light);
        }
    }
    return lights;
}

void Light::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Lights(), this);
}

void Light::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Lights(), this);
}

} // namespace engine
