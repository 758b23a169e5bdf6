#include "engine/render/SceneLighting.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

Vector4 Rgb(const Color& color, float intensity) {
    return Vector4{color.r * intensity, color.g * intensity, color.b * intensity, 1.0f};
}

} // namespace

SceneLighting GatherLighting(const Vector3& eye) {
    SceneLighting lighting;
    LightingConstants& constants = lighting.constants;
    const Color& ambient = RenderSettings::AmbientLight();
    constants.ambientColor = Vector4{ambient.r, ambient.g, ambient.b, 1.0f};

    std::vector<std::pair<float, const Light*>> nearby;
    float brightest = -1.0f;
    for (const Light* light : Light::AllLights()) {
        if (light->Type() == LightType::Directional) {
            const float brightness = light->Intensity() * light->GetColor().MaxColorComponent();
            if (brightness > brightest) {
                brightest = brightness;
                lighting.mainLight = light;
            }
            continue;
        }
        const float gap = Vec3::Distance(light->GetTransform().Position(), eye) - light->Range();
        nearby.emplace_back(gap, light);
    }
    if (lighting.mainLight != nullptr) {
        const Vector3 towardsLight = -lighting.mainLight->GetTransform().Forward();
        constants.mainLightDirection = Vector4{towardsLight, 1.0f};
        constants.mainLightColor = Rgb(lighting.mainLight->GetColor(), lighting.mainLight->Intensity());
    }

    std::stable_sort(nearby.begin(), nearby.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int count = std::min(static_cast<int>(nearby.size()), MaxAdditionalLights);
    constants.additionalLightCount = Vector4{static_cast<float>(count), 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        const Light& light = *nearby[static_cast<std::size_t>(i)].second;
        const Transform& transform = light.GetTransform();
        constants.additionalLightPosition[i] = Vector4{transform.Position(), std::max(light.Range(), 0.001f)};
        constants.additionalLightColor[i] = Rgb(light.GetColor(), light.Intensity());
        const float cosine =
            light.Type() == LightType::Spot ? std::cos(light.SpotAngle() * 0.5f * Mathf::Deg2Rad) : -2.0f;
        constants.additionalLightSpot[i] = Vector4{transform.Forward(), cosine};
    }

    if (RenderSettings::Fog()) {
        const Color& fog = RenderSettings::FogColor();
        constants.fogColor = Vector4{fog.r, fog.g, fog.b, 1.0f};
        constants.fogParams = Vector4{static_cast<float>(RenderSettings::GetFogMode()), RenderSettings::FogDensity(),
                                      RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance()};
    }
    return lighting;
}

} // namespace engine
