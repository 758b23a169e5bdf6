#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"

#include "vault/DepositMachine.h"
#include "vault/VaultAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <string>

namespace velmora {

void BuildVaultStations(engine::Scene& scene) {
    for (int floor = 0; floor < VaultLayout::FloorCount; ++floor) {
        engine::GameObject& root = scene.CreateGameObject("Deposit station " + VaultLayout::FloorName(floor));
        root.GetTransform().SetPositionAndRotation(
            VaultLayout::StationPoint(floor),
            engine::Quat::AngleAxis(VaultLayout::StationYawDegrees, engine::Vec3::Up));
        engine::GameObject* station = engine::SceneManager::Instantiate(VaultAssets::StationTemplatePath, &root);
        if (auto* machine = station != nullptr ? station->GetComponent<DepositMachine>() : nullptr) {
            machine->Configure(DepositMachine::DefaultCoinsPerSecond, VaultLayout::FloorRank(floor));
        }
    }
}

} // namespace velmora
