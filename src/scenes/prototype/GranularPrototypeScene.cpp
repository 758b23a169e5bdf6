#include "scenes/prototype/GranularPrototypeScene.h"

#include "scenes/GranularPrototypeBenchmark.h"
#include "scenes/LevelAudio.h"
#include "scenes/PlayerComposition.h"
#include "scenes/prototype/GranularPrototypeGame.h"
#include "scenes/vault/VaultBlocks.h"

#include "vault/DepositMachine.h"
#include "vault/VaultAssets.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/player/PlayerInteraction.h"

#include "coins/CoinAssets.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularCoinPileSettings.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>

namespace velmora {

namespace {

constexpr int SoundVoices = 4;
constexpr int LandingCount = 6;
constexpr float WallThickness = 0.5f;
constexpr float SlabThickness = 0.4f;
/// The landings are ledges along the north wall; their approach lies this far in front of the wall.
constexpr float LedgeDepth = 2.4f;
/// Each ledge stands beside the one above it, so nothing but coins lies over a landing's approach.
constexpr float LedgeWidth = 2.0f;
constexpr float FirstLandingX = -5.5f;
constexpr float LandingSpacing = 2.2f;
constexpr float ApproachFromWall = 1.6f;

/// Half the pile's footprint, metres: the columns' rows span the grid's width in x and its rows in z.
engine::Vector2 PileHalfExtent(const GranularCoinPileSettings& settings) {
    const float side = static_cast<float>(settings.gridSize) * settings.pitch;
    return {side * 0.5f + settings.pitch, side * 0.5f * 0.8660254f + settings.pitch};
}

/// The shaft round the pile: the floor slab, four walls up past the top landing, and the lights.
void BuildShaft(engine::Scene& scene, const engine::Vector2& half, float top) {
    const auto concrete = LitMaterial("CastConcrete shaft", engine::Color{0.45f, 0.43f, 0.4f, 1.0f});
    const float width = half.x * 2.0f + WallThickness * 2.0f;
    const float depth = half.y * 2.0f + WallThickness * 2.0f;
    const float height = top + 6.0f;
    VaultBlock(scene, nullptr, "Floor slab", {0.0f, -SlabThickness * 0.5f, 0.0f}, {width, SlabThickness, depth},
               concrete);
    const float x = half.x + WallThickness * 0.5f;
    const float z = half.y + WallThickness * 0.5f;
    VaultBlock(scene, nullptr, "North shaft wall", {0.0f, height * 0.5f, z}, {width, height, WallThickness}, concrete);
    VaultBlock(scene, nullptr, "South shaft wall", {0.0f, height * 0.5f, -z}, {width, height, WallThickness}, concrete);
    VaultBlock(scene, nullptr, "East shaft wall", {x, height * 0.5f, 0.0f}, {WallThickness, height, depth}, concrete);
    VaultBlock(scene, nullptr, "West shaft wall", {-x, height * 0.5f, 0.0f}, {WallThickness, height, depth}, concrete);
    engine::RenderSettings::SetAmbientLight(engine::Color{0.35f, 0.33f, 0.3f, 1.0f});
    engine::GameObject& sun = scene.CreateGameObject("Key light");
    sun.GetTransform().SetEulerAngles({60.0f, 150.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetType(engine::LightType::Directional);
    light.SetIntensity(1.1f);
}

/// One ledge along the north wall at `height`, west to east by floor, with its station; the landing's approach lies
/// in front of it.
GranularLanding BuildLanding(engine::Scene& scene, int floor, float height, const engine::Vector2& half,
                             const std::shared_ptr<engine::Material>& steel) {
    GranularLanding landing;
    landing.floor = floor;
    landing.height = height;
    const float wall = half.y;
    const float x = FirstLandingX + LandingSpacing * static_cast<float>(floor);
    VaultBlock(scene, nullptr, "Landing " + std::to_string(floor),
               {x, height - SlabThickness * 0.5f, wall - LedgeDepth * 0.5f}, {LedgeWidth, SlabThickness, LedgeDepth},
               steel);
    landing.approach = {x, height, wall - ApproachFromWall};
    engine::GameObject& root = scene.CreateGameObject("Deposit station " + std::to_string(floor));
    root.GetTransform().SetPosition({x + LedgeWidth * 0.5f - 0.5f, height, wall - 0.7f});
    engine::GameObject* station = engine::SceneManager::Instantiate(VaultAssets::StationTemplatePath, &root);
    landing.deposit = station != nullptr ? station->GetComponent<DepositMachine>() : nullptr;
    return landing;
}

GranularCoinPile& BuildPile(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateGameObject("Granular pile");
    const GranularCoinPileSettings defaults;
    engine::BuildScope build;
    auto& pile = object.AddComponent<GranularCoinPile>();
    pile.Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                   engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), defaults.coinScale,
                   defaults.meshEuler);
    pile.SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
    return pile;
}

void BuildPrototype(engine::Scene& scene) {
    const GranularCoinPileSettings defaults;
    const engine::Vector2 half = PileHalfExtent(defaults);
    GranularPrototypeParts parts;
    parts.pile = &BuildPile(scene);
    const float workshop = parts.pile->WorkshopHeight();
    const float first = parts.pile->FirstLandingHeight();
    BuildShaft(scene, half, workshop);
    const auto steel = LitMaterial("Prototype steel", engine::Color{0.28f, 0.3f, 0.33f, 1.0f});
    for (int floor = 0; floor < LandingCount; ++floor) {
        const float height =
            floor == 0 ? workshop : first - GranularPrototypeScene::LandingStep * static_cast<float>(floor - 1);
        parts.landings.push_back(BuildLanding(scene, floor, height, half, steel));
    }
    auto& progress = scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
    progress.ConfigureLevel(LevelCatalog::Vault());
    parts.progress = &progress;
    parts.audioManager = &BuildLevelAudio(scene, SoundVoices);
    auto& flights = scene.CreateGameObject("Flying coins").AddComponent<CosmeticCoinPool>();
    flights.Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::DefaultCapacity);
    parts.flights = &flights;
    parts.home = parts.landings.front().approach + engine::Vector3{0.0f, 0.05f, 0.0f};
    PlayerServices services;
    services.progress = &progress;
    services.audio = parts.audioManager;
    services.flyingCoins = &flights;
    const PlayerParts player = PlayerComposition::Compose(scene, parts.home, 180.0f, services);
    // The prototype drives the tools and the interaction itself.
    player.tools->SetEnabled(false);
    player.interaction->SetEnabled(false);
    parts.movement = player.body;
    parts.view = player.camera;
    parts.held = player.display;
    scene.CreateGameObject("Granular prototype").AddComponent<GranularPrototypeGame>().Configure(std::move(parts));
}

} // namespace

void GranularPrototypeScene::Register() {
    CoinObjectTemplates::Register();
    VaultAssets::Register();
    engine::SceneManager::RegisterScene(std::string(Path), BuildPrototype);
}

std::string_view GranularPrototypeScene::StartScene() {
    if (engine::Application::HasArgument(std::string(GranularPrototypeBenchmark::CommandLineFlag)) ||
        (engine::Application::IsEditor() && engine::Application::HasArgument(std::string(PlayFlag)))) {
        return Path;
    }
    return {};
}

} // namespace velmora
