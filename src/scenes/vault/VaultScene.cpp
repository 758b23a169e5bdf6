#include "scenes/vault/VaultScene.h"

#include "scenes/LevelAudio.h"
#include "scenes/vault/GameSceneController.h"
#include "scenes/vault/VaultBlocks.h"
#include "scenes/vault/VaultGeometry.h"
#include "scenes/vault/VaultLayout.h"
#include "scenes/vault/VaultSetPieces.h"

#include "screens/hud/VelmoraHUD.h"
#include "vault/VaultAssets.h"

#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/ThrowableObject.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularCoinPileSettings.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/SaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"

#include <string>
#include <vector>

namespace velmora {

namespace {

constexpr int SoundVoices = 8;

GameProgressManager& BuildRunState(engine::Scene& scene) {
    auto& progress = scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
    progress.ConfigureLevel(LevelCatalog::ForScene(VaultScene::Path));
    return progress;
}

CosmeticCoinPool& BuildFlyingCoins(engine::Scene& scene) {
    auto& pool = scene.CreateGameObject("Flying coins").AddComponent<CosmeticCoinPool>();
    pool.Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::DefaultCapacity);
    return pool;
}

PhysicsCoinBurstPool& BuildBurstCoins(engine::Scene& scene) {
    auto& pool = scene.CreateGameObject("Burst coins").AddComponent<PhysicsCoinBurstPool>();
    pool.Configure(CoinObjectTemplates::BurstCoinPath, PhysicsCoinBurstPool::DefaultCapacity);
    return pool;
}

/// Two gold bars on the top gallery, between the terminals and the spawn.
std::vector<ThrowableObject*> BuildGoldBars() {
    std::vector<ThrowableObject*> bars;
    const engine::Vector3 spawn = VaultLayout::SpawnPoint();
    for (const float x : {-4.0f, -3.4f}) {
        engine::GameObject* bar = engine::SceneManager::Instantiate(CoinObjectTemplates::GoldBarPath);
        if (bar == nullptr) {
            continue;
        }
        bar->GetTransform().SetPosition({x, spawn.y + 0.1f, spawn.z + 0.6f});
        bars.push_back(bar->GetComponent<ThrowableObject>());
    }
    return bars;
}

/// The coin field on the hall floor with its granular pile (the vault's default settings) under it, so the body's
/// ground ray finds the field from the pile's collider; the pile samples the galleries and stairs it buries when it
/// wakes at the end of the build, and the composition hands it to the field.
void BuildCoinField(engine::Scene& scene, GameSceneReferences& references) {
    engine::GameObject& fieldObject = scene.CreateGameObject("Coin field");
    fieldObject.GetTransform().SetPosition(VaultLayout::PileOrigin);
    fieldObject.GetTransform().SetLocalScale({VaultLayout::PileScale, VaultLayout::PileScale, VaultLayout::PileScale});
    engine::GameObject& pileObject = fieldObject.CreateChild("Granular pile");
    auto& pile = pileObject.AddComponent<GranularCoinPile>();
    const GranularCoinPileSettings defaults;
    pile.Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                   engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath),
                   defaults.coinScale * VaultLayout::PileScale, defaults.meshEuler);
    references.pile = &pile;
    references.coinField = &fieldObject.AddComponent<CoinFieldManager>();
}

void BuildVault(engine::Scene& scene) {
    const VaultMaterials materials = VaultMaterials::Make();
    BuildVaultHall(scene, materials);
    BuildVaultGalleries(scene, materials);
    BuildVaultStairs(scene, materials);
    BuildVaultLiftControls(scene, BuildVaultShaft(scene, materials), materials);
    BuildVaultStations(scene);
    BuildVaultTerminals(scene, materials);
    BuildVaultDressing(scene, materials);
    BuildVaultSetPieces(scene, materials);
    BuildVaultLights(scene, materials);

    GameSceneReferences references;
    references.progress = &BuildRunState(scene);
    references.audio = &BuildLevelAudio(scene, SoundVoices);
    references.flyingCoins = &BuildFlyingCoins(scene);
    references.burstCoins = &BuildBurstCoins(scene);
    references.goldBars = BuildGoldBars();
    BuildCoinField(scene, references);
    references.saves = &scene.CreateGameObject("Save manager").AddComponent<SaveManager>();
    references.hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
    references.spawnPoint = VaultLayout::SpawnPoint();
    references.spawnYawDegrees = VaultLayout::SpawnYawDegrees;
    scene.CreateGameObject("Game scene").AddComponent<GameSceneController>().Configure(references);
}

} // namespace

void VaultScene::Register() {
    CoinObjectTemplates::Register();
    VaultAssets::Register();
    engine::SceneManager::RegisterScene(std::string(Path), BuildVault);
}

} // namespace velmora
