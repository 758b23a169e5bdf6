#include "scenes/vault/VaultBlocks.h"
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
constexpr float WorkLightIntensity = 5.0f;
/// The hall's lamps hang in two rows over the pit, this far under the ceiling, metres; each lights a pool of the pile
/// and a patch of the ceiling round its shade. From the top gallery they hang above the far wall's lettering.
constexpr float HallLampDrop = 1.2f;
constexpr float HallLampRange = 16.0f;
constexpr float HallLampIntensity = 10.0f;
constexpr engine::Vector3 ShadeSize{0.9f, 0.18f, 0.9f};
constexpr float CableThickness = 0.03f;
const engine::Color LampWarmth{1.0f, 0.86f, 0.64f, 1.0f};
/// A lamp over the terminals and their boards, in front of the north wall, which the key light does not reach.
constexpr engine::Vector3 TerminalLampOffset{0.0f, 2.7f, -1.3f};
constexpr float TerminalLampRange = 7.0f;
constexpr float TerminalLampIntensity = 4.0f;

/// A point light of `colour` on `object`.
void AddLamp(engine::GameObject& object, const engine::Color& colour, float range, float intensity) {
    auto& light = object.AddComponent<engine::Light>();
    light.SetType(engine::LightType::Point);
    light.SetColor(colour);
    light.SetRange(range);
    light.SetIntensity(intensity);
}

/// A lamp hung from the ceiling on its cable: a glowing shade over its point light.
void HallLamp(engine::Scene& scene, float x, float z, const std::shared_ptr<engine::Material>& shade,
              const VaultMaterials& materials) {
    const float ceiling = VaultLayout::WallHeight;
    const float height = ceiling - HallLampDrop;
    engine::GameObject& lamp = scene.CreateGameObject("Hall lamp");
    lamp.GetTransform().SetPosition({x, height, z});
    VaultShape(scene, &lamp, "Lamp shade", {0.0f, ShadeSize.y * 0.5f, 0.0f}, ShadeSize, shade);
    const float cable = HallLampDrop - ShadeSize.y;
    VaultShape(scene, &lamp, "Lamp cable", {0.0f, ShadeSize.y + cable * 0.5f, 0.0f},
               {CableThickness, cable, CableThickness}, materials.steel);
    AddLamp(lamp, LampWarmth, HallLampRange, HallLampIntensity);
}

} // namespace

void BuildVaultLights(engine::Scene& scene, const VaultMaterials& materials) {
    engine::RenderSettings::SetAmbientLight(engine::Color{0.24f, 0.23f, 0.21f, 1.0f});
    engine::GameObject& key = scene.CreateGameObject("Key light");
    key.GetTransform().SetEulerAngles({55.0f, 150.0f, 0.0f});
    auto& sun = key.AddComponent<engine::Light>();
    sun.SetType(engine::LightType::Directional);
    sun.SetColor(engine::Color{1.0f, 0.93f, 0.82f, 1.0f});
    sun.SetIntensity(1.1f);
    // The galleries, rails and machines throw soft shadows over the pile and the floors; the hall's shell does not,
    // so the light still reaches into the pit.
    sun.SetShadows(engine::LightShadows::Soft);
    sun.SetShadowStrength(0.7f);

    const std::shared_ptr<engine::Material> shade = GlowMaterial("Hall lamp glass", LampWarmth);
    for (const float x : {-10.0f, 0.0f, 10.0f}) {
        for (const float z : {-2.0f, 5.0f}) {
            HallLamp(scene, x, z, shade, materials);
        }
    }

    engine::GameObject& terminals = scene.CreateGameObject("Terminal lamp");
    terminals.GetTransform().SetPosition(
        engine::Vector3{(VaultLayout::UpgradeTerminalX + VaultLayout::InfrastructureTerminalX) * 0.5f,
                        VaultLayout::FloorHeights().back(), VaultLayout::HalfDepth} +
        TerminalLampOffset);
    AddLamp(terminals, LampWarmth, TerminalLampRange, TerminalLampIntensity);

    const std::vector<float> heights = VaultLayout::FloorHeights();
    for (int floor = 1; floor < VaultLayout::FloorCount; ++floor) {
        engine::GameObject& lamp = scene.CreateGameObject("Work light " + VaultLayout::FloorName(floor));
        lamp.GetTransform().SetPosition(
            {0.0f, heights[static_cast<std::size_t>(floor)] + WorkLightHeight, VaultLayout::GalleryEdgeZ(floor)});
        AddLamp(lamp, engine::Color{1.0f, 0.85f, 0.6f, 1.0f}, WorkLightRange, WorkLightIntensity);
    }
}

} // namespace velmora
