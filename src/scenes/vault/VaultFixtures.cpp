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
/// The terminals stand against the north wall of the top gallery, west of the spawn.
constexpr float UpgradeTerminalX = -8.0f;
constexpr float InfrastructureTerminalX = -6.0f;
constexpr float LampSize = 0.25f;
constexpr float LampHeight = 2.4f;
constexpr int ShaftLights = 4;

} // namespace

void BuildVaultTerminals(engine::Scene& scene, const VaultMaterials& materials) {
    const float top = VaultLayout::FloorHeights().back();
    const float z = VaultLayout::HalfDepth - TerminalSize.z * 0.5f - 0.1f;
    engine::GameObject& upgrades =
        VaultBlock(scene, nullptr, "Upgrade terminal", {UpgradeTerminalX, top + TerminalSize.y * 0.5f, z}, TerminalSize,
                   materials.steel);
    upgrades.AddComponent<UpgradeTerminal>();
    engine::GameObject& view = scene.CreateGameObject("Upgrade terminal view");
    view.GetTransform().SetPosition({UpgradeTerminalX, top + 1.6f, z - 1.4f});
    upgrades.AddComponent<TerminalCameraFocus>().Configure(&view.GetTransform());
    VaultBlock(scene, nullptr, "Infrastructure terminal", {InfrastructureTerminalX, top + TerminalSize.y * 0.5f, z},
               TerminalSize, materials.steel)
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
