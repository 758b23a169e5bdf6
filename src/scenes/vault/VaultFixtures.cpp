#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/InfrastructureFeatureVisual.h"
#include "vault/InfrastructureTerminal.h"
#include "vault/TerminalCameraFocus.h"
#include "vault/UpgradeTerminal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <string>

namespace velmora {

namespace {

constexpr engine::Vector3 TerminalSize{0.9f, 1.3f, 0.5f};
/// A terminal's screen in its dark bezel, high on the cabinet's front, metres.
constexpr engine::Vector2 BezelSize{0.74f, 0.5f};
constexpr engine::Vector2 ScreenSize{0.62f, 0.38f};
constexpr float ScreenDrop = 0.36f;
/// The sloped desk under the screen.
constexpr engine::Vector3 DeskSize{0.8f, 0.06f, 0.28f};
constexpr float DeskHeight = 0.7f;
constexpr float DeskTilt = 18.0f;
const engine::Color UpgradeGlow{0.25f, 0.85f, 0.7f, 1.0f};
const engine::Color InfrastructureGlow{1.0f, 0.62f, 0.22f, 1.0f};
constexpr float LampSize = 0.25f;
constexpr float LampHeight = 2.4f;
constexpr int ShaftLights = 4;

/// A terminal of the top gallery: a cabinet whose collider the player aims at, with a screen glowing in `glow` in its
/// bezel and a sloped desk in front.
engine::GameObject& Terminal(engine::Scene& scene, const std::string& name, float x, const engine::Color& glow,
                             const VaultMaterials& materials) {
    const float top = VaultLayout::FloorHeights().back();
    const float z = VaultLayout::HalfDepth - TerminalSize.z * 0.5f - 0.1f;
    engine::GameObject& cabinet =
        VaultBlock(scene, nullptr, name, {x, top + TerminalSize.y * 0.5f, z}, TerminalSize, materials.enamel);
    // The faces stand on the cabinet's front (local −z), in the cabinet's unit space.
    const float front = -0.5f;
    const float screenY = 0.5f - ScreenDrop / TerminalSize.y;
    VaultShape(scene, &cabinet, "Screen bezel", {0.0f, screenY, front - 0.01f},
               {BezelSize.x / TerminalSize.x, BezelSize.y / TerminalSize.y, 0.02f / TerminalSize.z}, materials.bezel);
    VaultShape(scene, &cabinet, "Screen", {0.0f, screenY, front - 0.035f},
               {ScreenSize.x / TerminalSize.x, ScreenSize.y / TerminalSize.y, 0.01f / TerminalSize.z},
               GlowMaterial(name + " screen", glow));
    engine::GameObject& desk = VaultShape(
        scene, &cabinet, "Desk", {0.0f, DeskHeight / TerminalSize.y - 0.5f, front - DeskSize.z * 0.5f / TerminalSize.z},
        {DeskSize.x / TerminalSize.x, DeskSize.y / TerminalSize.y, DeskSize.z / TerminalSize.z}, materials.bezel);
    desk.GetTransform().SetLocalEulerAngles({-DeskTilt, 0.0f, 0.0f});
    return cabinet;
}

} // namespace

void BuildVaultTerminals(engine::Scene& scene, const VaultMaterials& materials) {
    engine::GameObject& upgrades =
        Terminal(scene, "Upgrade terminal", VaultLayout::UpgradeTerminalX, UpgradeGlow, materials);
    upgrades.AddComponent<UpgradeTerminal>();
    const engine::Vector3 at = upgrades.GetTransform().Position();
    engine::GameObject& view = scene.CreateGameObject("Upgrade terminal view");
    view.GetTransform().SetPosition({at.x, VaultLayout::FloorHeights().back() + 1.6f, at.z - 1.4f});
    upgrades.AddComponent<TerminalCameraFocus>().Configure(&view.GetTransform());
    Terminal(scene, "Infrastructure terminal", VaultLayout::InfrastructureTerminalX, InfrastructureGlow, materials)
        .AddComponent<InfrastructureTerminal>();
}

void BuildVaultDressing(engine::Scene& scene, const VaultMaterials& materials) {
    // A signal lamp over each ranked station's landing, lit once that station rank is unlocked.
    for (int floor = 0; floor + 1 < VaultLayout::FloorCount; ++floor) {
        const engine::Vector3 station = VaultLayout::StationPoint(floor);
        engine::GameObject& lamp = VaultShape(scene, nullptr, "Signal lamp " + VaultLayout::FloorName(floor),
                                              station + engine::Vector3{0.0f, LampHeight, 0.0f},
                                              {LampSize, LampSize, LampSize}, materials.lamp);
        lamp.AddComponent<InfrastructureFeatureVisual>().Configure(InfrastructureUpgradeId::AdditionalDepositStations,
                                                                   VaultLayout::FloorRank(floor));
    }
    // Lights down the shaft, shown while the lift serves.
    for (int light = 0; light < ShaftLights; ++light) {
        const float height = VaultLayout::WallHeight * (static_cast<float>(light) + 0.5f) / ShaftLights;
        engine::GameObject& lamp =
            VaultShape(scene, nullptr, "Shaft light",
                       {VaultLayout::ShaftX + VaultLayout::ShaftSide * 0.5f, height, VaultLayout::ShaftZ},
                       {LampSize * 0.5f, LampSize, LampSize}, materials.lamp);
        lamp.AddComponent<InfrastructureFeatureVisual>().Configure(InfrastructureUpgradeId::CargoElevator, 1);
    }
}

} // namespace velmora
