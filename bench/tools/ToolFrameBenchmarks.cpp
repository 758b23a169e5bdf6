// Frame figures of the player on the vault's full default pile (56 x 56 columns, 1,000,000 coins): the tool
// controller's frame while aiming at the pile, while the hands, the shovel and the magnet scoop, and while the hands
// aim at bare floor and try both exposed-coin fallbacks; and the body's frame walking on the pile's collider. Input
// is one scripted snapshot; between timed frames the clock moves past the cooldown, the bag is banked and the
// pile's poses and collider are brought up to date, as the frames between uses would.
#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoin.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/player/FirstPersonController.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "input/GameInput.h"
#include "progression/AuthoredSkill.h"
#include "progression/SkillTreeDefinition.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace velmora {
namespace {

constexpr int Iterations = 300;

/// A level whose one skill grants the shovel and the magnet.
std::shared_ptr<const LevelDefinition> BenchLevel() {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "tools-bench";
    tree->branches = {{"TOOLS", 1000000}};
    AuthoredSkill root;
    root.id = 1000000;
    root.name = "Tools";
    tree->nodes.push_back(root);
    for (const ItemId item : {ItemId::Shovel, ItemId::Magnet}) {
        AuthoredSkill node;
        node.id = 1000001 + static_cast<std::int32_t>(tree->nodes.size()) - 1;
        node.name = item == ItemId::Shovel ? "Shovel" : "Magnet";
        node.tier = 1;
        node.lane = static_cast<std::int32_t>(tree->nodes.size());
        node.parentId = root.id;
        node.grantsItem = true;
        node.reward = item;
        tree->nodes.push_back(node);
    }
    tree->pointThresholds = {10};
    auto level = std::make_shared<LevelDefinition>();
    level->id = "tools-bench";
    level->title = "Tools bench";
    level->scenePath = "Scenes/ToolsBench";
    level->leaderboardName = "tools-bench-board";
    level->skillTree = tree;
    return level;
}

/// The scene, built once: a floor, the full pile under its field, a run state and the player on the pile.
struct PileScene {
    PileScene() {
        engine::InputSystem::Initialize();
        GameInput::Ensure();
        engine::GameObject& floor = engine::GameObject::Create("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});

        engine::GameObject& fieldObject = engine::GameObject::Create("Coin field");
        engine::GameObject& pileObject = fieldObject.CreateChild("Granular pile");
        {
            engine::BuildScope build;
            pile = &pileObject.AddComponent<GranularCoinPile>();
            auto mesh = std::make_shared<engine::Mesh>("Coin");
            mesh->SetBounds(engine::Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.03f}));
            pile->Configure(mesh, nullptr, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
            pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
            field = &fieldObject.AddComponent<CoinFieldManager>();
        }
        field->ConfigureGranular(*pile);
        Settle();

        run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        run->ConfigureLevel(BenchLevel());
        run->RestoreSkills(std::vector<SkillId>{ToSkillId(1000000), ToSkillId(1000001), ToSkillId(1000002)}, true,
                           true);

        player = &engine::GameObject::Create("Player");
        player->SetLayer(engine::Physics::IgnoreRaycastLayer);
        capsule = &player->AddComponent<engine::CharacterController>();
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.35f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        engine::GameObject& eye = player->CreateChild("Player camera");
        eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        body = &player->AddComponent<FirstPersonController>();
        tools = &player->AddComponent<ToolController>();
        body->Initialize(eye.GetTransform(), nullptr, nullptr, field);
        tools->Initialize(camera, field, run, nullptr, nullptr);
        // Scoops fly their cosmetic coins into the tool, as in the vault.
        engine::SceneManager::RegisterTemplate("Bench/ScoopCoin",
                                               [](engine::GameObject& root) { root.AddComponent<CosmeticCoin>(); });
        flights = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        flights->Configure("Bench/ScoopCoin", CosmeticCoinPool::DefaultCapacity);
        tools->SetCoinPool(flights);
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }

    void Settle() {
        pile->Model()->SettleForSpawn();
        pile->RefreshCollision();
    }

    /// World top of column (x, z).
    engine::Vector3 Top(int x, int z) const {
        const GranularPileModel& model = *pile->Model();
        return pile->GetTransform().TransformPoint(model.Center(x + z * model.Size()));
    }

    /// Stands the player 1.2 m south of column (x, z)'s top and aims at `target`.
    void StandBefore(const engine::Vector3& top, const engine::Vector3& target) {
        capsule->SetEnabled(false);
        player->GetTransform().SetPosition(top + engine::Vector3{0.0f, 0.0f, -1.2f});
        capsule->SetEnabled(true);
        camera->GetTransform().LookAt(target);
    }

    /// The frames between uses: past the cooldown, the bag banked, the pile settled.
    void BetweenUses() {
        for (int step = 0; step < 5; ++step) {
            engine::Time::BeginFrame(0.3);
        }
        run->PumpCarriedCoins(run->CarriedCoins());
        for (CosmeticCoin* coin : flights->GetGameObject().GetComponentsInChildren<CosmeticCoin>()) {
            coin->Tick(2.0f);
        }
        pile->Model()->UpdatePoses(0.0f);
        pile->RefreshCollision();
    }

    CoinFieldManager* field = nullptr;
    CosmeticCoinPool* flights = nullptr;
    GranularCoinPile* pile = nullptr;
    GameProgressManager* run = nullptr;
    engine::GameObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Camera* camera = nullptr;
    FirstPersonController* body = nullptr;
    ToolController* tools = nullptr;
};

PileScene& Scene() {
    static PileScene scene;
    return scene;
}

/// Holds "Primary" (or lets it go) in the snapshot the timed frames read.
void SetTrigger(bool held) {
    if (held) {
        engine::ScriptedInput::PressMouseButton("leftButton");
    } else {
        engine::ScriptedInput::ReleaseMouseButton("leftButton");
    }
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
}

void IdleAim(benchmark::State& state) {
    PileScene& scene = Scene();
    SetTrigger(false);
    const engine::Vector3 top = scene.Top(28, 28);
    scene.StandBefore(top, top);
    for (auto _ : state) {
        scene.tools->Update();
    }
}
BENCHMARK(IdleAim)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void ScoopFrame(benchmark::State& state) {
    PileScene& scene = Scene();
    const auto tool = static_cast<ToolId>(state.range(0));
    scene.run->TryEquipTool(tool);
    SetTrigger(true);
    int step = 0;
    std::int64_t coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int x = 10 + (step * 7) % 36;
        const int z = 10 + (step * 11) % 36;
        ++step;
        const engine::Vector3 top = scene.Top(x, z);
        scene.StandBefore(top, top);
        scene.BetweenUses();
        const std::int32_t before = scene.run->CollectedCoins();
        state.ResumeTiming();
        scene.tools->Update();
        state.PauseTiming();
        coins += scene.run->CollectedCoins() - before;
        state.ResumeTiming();
    }
    state.counters["coins/use"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
    scene.run->TryEquipTool(ToolId::Hands);
}
BENCHMARK(ScoopFrame)
    ->ArgName("tool")
    ->Arg(static_cast<int>(ToolId::Hands))
    ->Arg(static_cast<int>(ToolId::Shovel))
    ->Arg(static_cast<int>(ToolId::Magnet))
    ->Iterations(Iterations)
    ->Unit(benchmark::kMicrosecond);

// The hands aimed at the floor beyond the pile's edge: the scoop at the floor point, the exposed coin along the ray
// and the visible coin near the point all find nothing.
void BareFloorFrame(benchmark::State& state) {
    PileScene& scene = Scene();
    SetTrigger(true);
    const engine::Vector3 edge = scene.Top(28, 0);
    const engine::Vector3 floor{edge.x, 0.0f, edge.z - 3.0f};
    scene.StandBefore(floor + engine::Vector3{0.0f, 0.0f, 0.2f}, floor);
    std::int64_t coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.BetweenUses();
        const std::int32_t before = scene.run->CollectedCoins();
        state.ResumeTiming();
        scene.tools->Update();
        state.PauseTiming();
        coins += scene.run->CollectedCoins() - before;
        state.ResumeTiming();
    }
    state.counters["coins/use"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
}
BENCHMARK(BareFloorFrame)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

void BodyWalkOnThePile(benchmark::State& state) {
    PileScene& scene = Scene();
    SetTrigger(false);
    engine::ScriptedInput::PressKey("w");
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    engine::Time::BeginFrame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            scene.StandBefore(scene.Top(28, 14), scene.Top(28, 40));
            scene.body->GetTransform().SetPosition(scene.Top(28, 14) + engine::Vector3{0.0f, 0.05f, 0.0f});
            state.ResumeTiming();
        }
        scene.body->Update();
    }
    engine::ScriptedInput::ReleaseKey("w");
}
BENCHMARK(BodyWalkOnThePile)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
