#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <string>

namespace velmora {

namespace {

constexpr float WorkLightHeight = 3.2f;
constexpr float WorkLightRange = 18.0f;

} // namespace

void BuildVaultLights(engine::Scene& scene) {
    engine::RenderSettings::SetAmbientLight(engine::Color{0.3f, 0.28f, 0.25f, 1.0f});
    engine::GameObject& key = scene.CreateGameObject("Key light");
    key.GetTransform().SetEulerAngles({55.0f, 150.0f, 0.0f});
    auto& sun = key.AddComponent<engine::Light>();
    sun.SetType(engine::LightType::Directional);
    sun.SetColor(engine::Color{1.0f, 0.93f, 0.82f, 1.0f});
    sun.SetIntensity(1.1f);

    const std::vector<float> heights = VaultLayout::FloorHeights();
    for (int floor = 1; floor < VaultLayout::FloorCount; ++floor) {
        engine::GameObject& lamp = scene.CreateGameObject("Work light " + VaultLayout::FloorName(floor));
        lamp.GetTransform().SetPosition(
            {0.0f, heights[static_cast<std::size_t>(floor)] + WorkLightHeight, VaultLayout::GalleryEdgeZ(floor)});
        auto& light = lamp.AddComponent<engine::Light>();
        light.SetType(engine::LightType::Point);
        light.SetColor(engine::Color{1.0f, 0.85f, 0.6f, 1.0f});
        light.SetRange(WorkLightRange);
        light.SetIntensity(1.4f);
    }
}

} // namespace velmora
