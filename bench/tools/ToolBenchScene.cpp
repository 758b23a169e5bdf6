/*
 * Builds the world the tool figures run in, once, on the first call for it, and gives them the
 * steps to put it back in a known state. A small level is made in code so that skills can be
 * learned and forgotten by node id, without the game's own level data. Since the figures share the
 * scene, learned skills, the dug pile and the held button carry over from one to the next unless
 * reset. A timed use passes through clearing the last one, the figure's own preparation and a
 * reading of the collected total, all with the clock paused, before the use itself.
 */
#include "ToolBenchScene.h"

#include "support/FullPile.h"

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
#include "run/RunSkillNodes.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

namespace {

/// The items the bench level's skills grant, each by the node 1000001 + its position here.
constexpr ItemId GrantedItems[] = {
    ItemId::Shovel,        ItemId::Magnet,        ItemId::TinyMagnet,  ItemId::Vacuum,
    ItemId::Vortex,        ItemId::CoinRake,      ItemId::CoinRailgun, ItemId::DrillVac,
    ItemId::VacuumGrenade, ItemId::CoinShotgun,   ItemId::TeslaFork,   ItemId::SeismicThumper,
    ItemId::PrismRail,     ItemId::GravityAnchor, ItemId::Pouch,       ItemId::Backpack};

/// The vault's technique, pickup-effect and ghost-hand nodes the bench level carries, learned only by the figures
/// that need them.
constexpr std::int32_t TechniqueNodes[] = {RunSkillNodes::HeavyStrike,          RunSkillNodes::Aftershock,
                                           RunSkillNodes::StaticDischarge,      RunSkillNodes::ExtendedChain,
                                           RunSkillNodes::Superconductor,       RunSkillNodes::ChainStorm,
                                           RunSkillNodes::Jackhammer,           RunSkillNodes::WideJackhammer,
                                           RunSkillNodes::JackhammerPowerFirst, RunSkillNodes::JackhammerPowerSecond,
                                           RunSkillNodes::GhostHands,           RunSkillNodes::ThreeGhostHands,
                                           RunSkillNodes::GhostHandsSearch};

/// A level whose skills grant the tools and two bags, beside the technique nodes and the bench nodes.
std::shared_ptr<const LevelDefinition> BenchLevel() {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = "tools-bench";
    tree->branches = {{"TOOLS", 1000000}};
    AuthoredSkill root;
    root.id = 1000000;
    root.name = "Tools";
    tree->nodes.push_back(root);
    std::int32_t lane = 0;
    // Hands back a reference into the node list; set its fields before the next call, since adding
    // a node can move the earlier ones.
    const auto add = [&](std::int32_t id, std::string name) -> AuthoredSkill& {
        AuthoredSkill& node = tree->nodes.emplace_back();
        node.id = id;
        node.name = std::move(name);
        node.tier = 1;
        node.lane = lane++;
        node.parentId = root.id;
        return node;
    };
    for (const ItemId item : GrantedItems) {
        // Both arguments read `lane` before `add` raises it, so the first item gets 1000001 and
        // the sixteenth 1000016. This loop must stay ahead of the other nodes, which raise `lane`
        // too, or the ids KeepOnlyTools counts through would no longer match.
        AuthoredSkill& node = add(1000001 + lane, "Tool " + std::to_string(lane));
        node.grantsItem = true;
        node.reward = item;
    }
    for (const std::int32_t id : TechniqueNodes) {
        add(id, "Technique " + std::to_string(id));
    }
    add(ToolBenchScene::HeavyStrikesByGuaranteeNode, "Heavy strikes by guarantee").bonuses.HeavyChance = -1.0f;
    add(ToolBenchScene::WidestHeavyStrikeNode, "Widest heavy strike").bonuses.HeavyRadiusGrowth = 3.0f;
    // The growth is a natural logarithm: log(20), about 3.0, stands for a bag twenty times as
    // large.
    add(ToolBenchScene::DeepPocketsNode, "Deep pockets").bonuses.CarryGrowth = std::log(20.0f);
    tree->pointThresholds = {10};
    auto level = std::make_shared<LevelDefinition>();
    level->id = "tools-bench";
    level->title = "Tools bench";
    level->scenePath = "Scenes/ToolsBench";
    level->leaderboardName = "tools-bench-board";
    level->skillTree = tree;
    return level;
}

} // namespace

ToolBenchScene::ToolBenchScene() {
    engine::InputSystem::Initialize();
    GameInput::Ensure();
    const bench::FullPile full;
    pile = full.pile;
    field = full.field;
    // Copied before any figure digs, as RefillPile has no other record of the full pile.
    fullCounts.assign(pile->Model()->Counts().begin(), pile->Model()->Counts().end());

    run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    // The level goes in first, so that the node ids restored next belong to its tree.
    run->ConfigureLevel(BenchLevel());
    KeepOnlyTools();

    player = &engine::GameObject::Create("Player");
    player->SetLayer(engine::Physics::IgnoreRaycastLayer);
    capsule = &player->AddComponent<engine::CharacterController>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.35f);
    // Half the height, which puts the capsule's foot at the player's origin: 0.9 - 1.8 / 2 = 0.
    // Positions given to the player are therefore where the feet stand.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    engine::GameObject& eye = player->CreateChild("Player camera");
    eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    camera = &eye.AddComponent<engine::Camera>();
    body = &player->AddComponent<FirstPersonController>();
    tools = &player->AddComponent<ToolController>();
    body->Initialize(eye.GetTransform(), nullptr, nullptr, field);
    tools->Initialize(camera, field, run, nullptr, nullptr);
    // Uses fly their cosmetic coins into the tool, as in the vault.
    engine::SceneManager::RegisterTemplate("Bench/ScoopCoin",
                                           [](engine::GameObject& root) { root.AddComponent<CosmeticCoin>(); });
    flights = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
    flights->Configure("Bench/ScoopCoin", CosmeticCoinPool::DefaultCapacity);
    tools->Flights().SetCoinPool(flights);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
}

// Passes a list built afresh, the root and one node per granted item, so whatever LearnAlso added
// drops out. The count follows `GrantedItems`; a longer table must stay below the bench nodes,
// which start at 1000100.
void ToolBenchScene::KeepOnlyTools() {
    std::vector<SkillId> skills{ToSkillId(1000000)};
    for (std::int32_t node = 1; node <= static_cast<std::int32_t>(std::size(GrantedItems)); ++node) {
        skills.push_back(ToSkillId(1000000 + node));
    }
    run->RestoreSkills(skills, true, true);
}

void ToolBenchScene::LearnAlso(std::initializer_list<std::int32_t> nodes) {
    // RestoreSkills is given the whole set, so the present skills go in first; repeated calls add
    // up until KeepOnlyTools.
    std::vector<SkillId> skills = run->CaptureSkills();
    for (const std::int32_t node : nodes) {
        skills.push_back(ToSkillId(node));
    }
    run->RestoreSkills(skills, true, true);
}

engine::Vector3 ToolBenchScene::Top(int x, int z) const {
    const GranularPileModel& model = *pile->Model();
    // Columns are stored row by row along x: with 56 to a side, (28, 28) is 28 + 28 * 56 = 1596.
    // Nothing checks the range, and x = 56 would name the first column of the next row.
    return pile->GetTransform().TransformPoint(model.Center(x + z * model.Size()));
}

void ToolBenchScene::StandBefore(const engine::Vector3& top, const engine::Vector3& target) {
    // The capsule is off during the jump, so the controller starts from the new place instead of
    // treating it as a walk there.
    capsule->SetEnabled(false);
    player->GetTransform().SetPosition(top + engine::Vector3{0.0f, 0.0f, -1.2f});
    capsule->SetEnabled(true);
    // Aimed after the move, because the direction depends on where the eye now is. With the feet
    // level with `top`, the eye is 1.6 m up and 1.2 m back, 2 m from it.
    camera->GetTransform().LookAt(target);
}

void ToolBenchScene::BetweenUses() {
    for (int step = 0; step < 5; ++step) {
        // Five steps of 0.3 s move the clock 1.5 s. Only the clock advances here, so the coins in
        // flight and the pile are brought along by hand below.
        engine::Time::BeginFrame(0.3);
    }
    // Empties the bag completely, so that the next use has its full capacity to collect into.
    run->PumpCarriedCoins(run->CarriedCoins());
    for (CosmeticCoin* coin : flights->GetGameObject().GetComponentsInChildren<CosmeticCoin>()) {
        coin->Tick(2.0f);
    }
    pile->Model()->UpdatePoses(0.0f);
    // Comes after the poses, so the collider matches the surface the next aim will meet.
    pile->RefreshCollision();
}

void ToolBenchScene::RefillPile() {
    int total = 0;
    for (const int count : fullCounts) {
        total += count;
    }
    // The import takes the sum along with the counts, hence the loop above.
    pile->Model()->ImportCounts(fullCounts, total);
    pile->Model()->SettleForSpawn();
    pile->RefreshCollision();
}

ToolBenchScene& ToolBench() {
    // Built on the first call and kept until the process ends. The constructor must not call this
    // function, or Hold and SetTrigger which use it, as the scene would still be under
    // construction.
    static ToolBenchScene scene;
    return scene;
}

// The pile is refilled once, not per iteration, so later uses meet what earlier ones dug unless
// `prepare` refills it. `prepare` runs after the bag is banked, so anything it collects is still
// carried when `use` starts.
void TimeUses(benchmark::State& state, const std::function<void(int step)>& prepare, const std::function<void()>& use) {
    ToolBenchScene& scene = ToolBench();
    // Every figure starts on the full pile, whatever ran before.
    scene.RefillPile();
    int step = 0;
    std::int64_t coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.BetweenUses();
        prepare(step++);
        // Read after `prepare`, so pickups made there, such as those leading up to a guaranteed
        // heavy strike, are left out of the figure.
        const std::int32_t before = scene.run->CollectedCoins();
        state.ResumeTiming();
        use();
        state.PauseTiming();
        coins += scene.run->CollectedCoins() - before;
        // The timer has to be running when the pass ends, since the next one begins by pausing it.
        state.ResumeTiming();
    }
    // An average over the uses: 12,000 coins in 100 iterations reports 120.
    state.counters["coins/use"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
}

void Hold(ToolId id) {
    // The run state and the controller are told separately: the tool is equipped in the run, then
    // selected in the hand.
    ToolBench().run->TryEquipTool(id);
    ToolBench().tools->Select(id);
}

void SetTrigger(bool held) {
    // The scene brings up the input devices.
    ToolBench();
    if (held) {
        engine::ScriptedInput::PressMouseButton("leftButton");
    } else {
        engine::ScriptedInput::ReleaseMouseButton("leftButton");
    }
    // A frame has to pass for the input snapshot to take up the change; figures that call Update
    // directly would otherwise read the old button state. It is a whole frame of the loop, so a
    // press can already set off the held tool here, before timing starts.
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
}

} // namespace velmora
