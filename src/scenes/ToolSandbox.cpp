#include "scenes/ToolSandbox.h"

#include "scenes/PlayerComposition.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/ThrowableObject.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>

namespace velmora {

namespace {

constexpr float RoomSize = 24.0f;
constexpr float WallHeight = 4.0f;
constexpr int SoundVoices = 8;
/// The vault's column pitch and coin height, pile-local metres.
constexpr float ColumnPitch = 0.245f;
constexpr float CoinRise = 0.055f;

std::shared_ptr<engine::Material> Lit(const engine::Color& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetMainColor(colour);
    return material;
}

/// A drawn box with a matching collider.
void Block(engine::Scene& scene, const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
           const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = scene.CreateGameObject(name);
    object.GetTransform().SetPosition(centre);
    object.GetTransform().SetLocalScale(size);
    object.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    object.AddComponent<engine::MeshRenderer>(material);
    object.AddComponent<engine::BoxCollider>();
}

GranularCoinPile& BuildPile(engine::Scene& scene, CoinFieldManager*& field) {
    // The pile is laid out around its object's position: the middle of the room.
    engine::GameObject& fieldObject = scene.CreateGameObject("Coin field");
    // The pile sits under the field's object, so the body's ground ray finds the field from the pile's collider.
    engine::GameObject& pileObject = fieldObject.CreateChild("Granular pile");
    GranularCoinPile* pile = nullptr;
    {
        engine::BuildScope build;
        pile = &pileObject.AddComponent<GranularCoinPile>();
        pile->ConfigureVolume(ToolSandbox::PileColumns, ColumnPitch, CoinRise);
        pile->ConfigureInventory(ToolSandbox::PileCoins, 0);
        pile->Configure(engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath),
                        engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath), {0.7f, 0.7f, 0.7f},
                        {270.0f, 0.0f, 0.0f});
        pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
        field = &fieldObject.AddComponent<CoinFieldManager>();
    }
    field->ConfigureGranular(*pile);
    pile->Model()->SettleForSpawn();
    pile->RefreshCollision();
    pile->RefreshInstances();
    return *pile;
}

/// The bars lie on the floor west of the line from the spawn to the pile, the loose coins east of it.
void PlaceGoldAndLooseCoins(engine::Scene& scene, CoinFieldManager& field, GranularCoinPile& pile,
                            GameProgressManager& progress, GameAudio& audio) {
    auto& bursts = scene.CreateGameObject("Burst coins").AddComponent<PhysicsCoinBurstPool>();
    bursts.Configure(CoinObjectTemplates::BurstCoinPath, PhysicsCoinBurstPool::DefaultCapacity);
    bursts.Initialize(nullptr);
    bursts.SetGranularPile(&pile);
    for (int k = 0; k < ToolSandbox::GoldBars; ++k) {
        engine::GameObject* bar = engine::SceneManager::Instantiate(CoinObjectTemplates::GoldBarPath);
        bar->SetName("Gold bar " + std::to_string(k));
        bar->GetTransform().SetPosition(
            {-1.0f - 0.4f * static_cast<float>(k), 0.03f, -ToolSandbox::SpawnDistance + 1.5f});
        bar->GetComponent<ThrowableObject>()->Initialize(&field, &progress, &bursts, &audio, nullptr);
    }
    const auto mesh = engine::Resources::Load<engine::Mesh>(CoinAssets::CoinMeshPath);
    const auto gold = engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath);
    for (int k = 0; k < ToolSandbox::LooseCoins; ++k) {
        engine::GameObject& coin = scene.CreateGameObject("Loose coin " + std::to_string(k));
        coin.GetTransform().SetPositionAndRotation(
            {1.0f + 0.35f * static_cast<float>(k), 0.02f, -ToolSandbox::SpawnDistance + 1.5f},
            engine::Quat::Euler(270.0f, 0.0f, 0.0f));
        coin.GetTransform().SetLocalScale(engine::Vector3{CoinObjectTemplates::CoinDrawScale});
        coin.AddComponent<engine::MeshFilter>(mesh);
        coin.AddComponent<engine::MeshRenderer>(gold);
        coin.AddComponent<engine::SphereCollider>().SetRadius(0.06f / CoinObjectTemplates::CoinDrawScale);
        coin.AddComponent<LooseCoinPickup>();
    }
}

} // namespace

void ToolSandbox::Register() {
    engine::SceneManager::RegisterScene(std::string(Path), [](engine::Scene& scene) {
        engine::RenderSettings::SetAmbientLight(engine::Color{0.32f, 0.3f, 0.28f, 1.0f});
        engine::GameObject& sun = scene.CreateGameObject("Key light");
        sun.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
        auto& light = sun.AddComponent<engine::Light>();
        light.SetType(engine::LightType::Directional);
        light.SetColor(engine::Color{1.0f, 0.95f, 0.86f, 1.0f});

        const auto stone = Lit(engine::Color{0.46f, 0.44f, 0.42f, 1.0f});
        const auto wall = Lit(engine::Color{0.36f, 0.33f, 0.3f, 1.0f});
        Block(scene, "Floor", {0.0f, -0.5f, 0.0f}, {RoomSize, 1.0f, RoomSize}, stone);
        const float half = RoomSize * 0.5f;
        Block(scene, "North wall", {0.0f, WallHeight * 0.5f, half}, {RoomSize, WallHeight, 0.5f}, wall);
        Block(scene, "South wall", {0.0f, WallHeight * 0.5f, -half}, {RoomSize, WallHeight, 0.5f}, wall);
        Block(scene, "East wall", {half, WallHeight * 0.5f, 0.0f}, {0.5f, WallHeight, RoomSize}, wall);
        Block(scene, "West wall", {-half, WallHeight * 0.5f, 0.0f}, {0.5f, WallHeight, RoomSize}, wall);

        auto& progress = scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
        engine::GameObject& sounds = scene.CreateGameObject("Game audio");
        for (int voice = 0; voice < SoundVoices; ++voice) {
            sounds.CreateChild("Voice " + std::to_string(voice)).AddComponent<engine::AudioSource>();
        }
        auto& audio = sounds.AddComponent<GameAudio>();
        audio.Initialize();

        auto& flyingCoins = scene.CreateGameObject("Flying coins").AddComponent<CosmeticCoinPool>();
        CoinObjectTemplates::Register();
        flyingCoins.Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::DefaultCapacity);
        flyingCoins.Initialize();

        CoinFieldManager* field = nullptr;
        GranularCoinPile& pile = BuildPile(scene, field);
        PlaceGoldAndLooseCoins(scene, *field, pile, progress, audio);
        // The player stands south of the pile's middle, facing it (+z).
        PlayerComposition::Compose(scene, {0.0f, 0.05f, -SpawnDistance}, 0.0f,
                                   PlayerServices{field, &progress, &audio, nullptr, &flyingCoins});
    });
}

} // namespace velmora
