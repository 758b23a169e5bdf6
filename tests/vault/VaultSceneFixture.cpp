/*
 * Builds a vault run for tests without a level file or played-out game: a small skill tree made in
 * code, a run driven by a manual clock and focus, and helpers that put it into a wanted state.
 * SetUp creates the run and HUD, and the helpers then work on that shared run. MakeStock and
 * MakePlayer fill members that later calls read, so they come before PileCoins and before a
 * station that should know the field or player. Where playing would take too long, state is
 * captured, edited and restored, then checked.
 */
#include "VaultSceneFixture.h"

#include "vault/DepositMachine.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/LevelDefinition.h"
#include "run/RunServices.h"

#include "engine/core/Application.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <memory>

namespace velmora::test {

namespace {

// Bonuses are left at their defaults. The caller sets them through nodes.back() right after adding
// the node.
AuthoredSkill Node(std::int32_t id, std::int32_t branch, std::int32_t tier, std::int32_t parent) {
    AuthoredSkill node;
    node.id = id;
    node.name = "Skill " + std::to_string(id);
    node.branch = branch;
    node.tier = tier;
    node.parentId = parent;
    return node;
}

} // namespace

std::shared_ptr<const LevelDefinition> VaultTestLevel() {
    // Built on the first call and shared afterwards. The level is const, so one test can't change
    // the tree for the next.
    static const std::shared_ptr<const LevelDefinition> level = [] {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "vault-machines";
        // Makes seven roots with ids 1000 to 1600 and no parent, written as -1. A skill added
        // below hangs from the root of its branch, so branch 3 has parent 1300.
        for (std::int32_t branch = 0; branch < 7; ++branch) {
            tree->branches.push_back({"BRANCH " + std::to_string(branch), 1000 + 100 * branch});
            tree->nodes.push_back(Node(1000 + 100 * branch, branch, 0, -1));
        }
        std::vector<AuthoredSkill>& nodes = tree->nodes;
        nodes.push_back(Node(VaultSkills::BigBag, 1, 1, 1100));
        // Growth is stored as a natural logarithm: log(10), about 2.303, stands for ten times the
        // bag.
        nodes.back().bonuses.CarryGrowth = std::log(10.0f);
        nodes.push_back(Node(VaultSkills::HugeBag, 1, 1, 1100));
        nodes.back().bonuses.CarryGrowth = std::log(400.0f);
        nodes.push_back(Node(VaultSkills::EndlessBag, 1, 1, 1100));
        nodes.back().bonuses.CarryGrowth = std::log(40000.0f);
        nodes.push_back(Node(VaultSkills::GoldRush, 2, 1, 1200));
        nodes.push_back(Node(VaultSkills::StationRank, 2, 1, 1200));
        nodes.push_back(Node(VaultSkills::AutoDeposit, 2, 1, 1200));
        nodes.push_back(Node(VaultSkills::FastDeposit, 2, 1, 1200));
        nodes.back().bonuses.DepositGrowth = std::log(1000.0f);
        nodes.push_back(Node(VaultSkills::MagneticShoes, 3, 1, 1300));
        nodes.push_back(Node(VaultSkills::BagPump, 3, 1, 1300));
        nodes.back().bonuses.PumpFraction = 0.05f;
        nodes.push_back(Node(VaultSkills::OverflowPump, 3, 1, 1300));
        nodes.push_back(Node(VaultSkills::ChuteOverdrive, 6, 1, 1600));
        auto definition = std::make_shared<LevelDefinition>();
        definition->id = "vault";
        definition->title = "vault";
        definition->scenePath = "Scenes/vault";
        definition->leaderboardName = "vault-board";
        definition->skillTree = std::move(tree);
        return std::shared_ptr<const LevelDefinition>(std::move(definition));
    }();
    return level;
}

void VaultScene::SetUp() {
    PileScene::SetUp();
    engine::Application::Reset();
    engine::Resources::Reset();
    RunServices::Reset();
    LevelCatalog::Reset();
    // Comes after RunServices::Reset, which would otherwise clear the focus again.
    RunServices::SetSimulationFocus(&focus);
    _run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    // The clock reads the fixture's now, so time stands still until a test moves it. The run must
    // not outlive the fixture, and TearDown's scene reset sees to that.
    _run->SetGameClock([this] { return now; });
    _run->ConfigureLevel(VaultTestLevel());
    hud = &engine::GameObject::Create("HUD").AddComponent<RecordingVaultHud>();
}

void VaultScene::TearDown() {
    // The scene goes first, while the services and resources its components may use on destruction
    // are still there.
    engine::SceneManager::Reset();
    RunServices::Reset();
    engine::Resources::Reset();
    PileScene::TearDown();
}

void VaultScene::Learn(std::initializer_list<std::int32_t> skills) {
    // Starts from what is already learned, because RestoreSkills is given the whole set and not
    // just the additions.
    std::vector<SkillId> learned = _run->CaptureSkills();
    for (std::int32_t skill : skills) {
        // The way to a skill is asked of the run, which doesn't change during this loop. Two
        // skills with the same parent may therefore both bring that parent into the list.
        const std::vector<SkillId> way = _run->SkillLearningQueue(ToSkillId(skill));
        learned.insert(learned.end(), way.begin(), way.end());
    }
    _run->RestoreSkills(learned, true, true);
    for (std::int32_t skill : skills) {
        ASSERT_TRUE(_run->HasSkill(ToSkillId(skill))) << "skill " << skill;
    }
}

void VaultScene::Carry(std::int32_t coins) {
    // The bag needs room for the full number, since a partial collection fails here.
    ASSERT_EQ(_run->CollectCoinsImmediately(coins), coins);
}

void VaultScene::MakeStock(int coinsPerColumn) {
    stock = &MakePile(8, coinsPerColumn);
    Level(*stock, coinsPerColumn);
    field = &engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
    field->ConfigureGranular(*stock);
    // Everything else of the vault was collected and banked before the case.
    const std::vector<SkillId> skills = _run->CaptureSkills();
    // The huge bag is learned for a moment only, so that the rest of the vault fits in one load.
    // If the pile holds 384 of 1,000,000 coins, that is 999,616.
    Learn({VaultSkills::EndlessBag});
    Carry(GameProgressManager::TotalCoinGoal - PileCoins());
    // Puts back the skills the test had before, so the borrowed bag doesn't affect what it goes on
    // to measure.
    _run->RestoreSkills(skills, true, true);
    _run->DepositCoins(_run->CarriedCoins(), true);
}

void VaultScene::CarryFinalCoin(std::int32_t recovered, std::int32_t spilled) {
    GameSaveData data = _run->Capture("");
    data.skillTreeId = "vault-1.2"; // the identity a save of the current ruleset carries
    data.collectedCoins = GameProgressManager::TotalCoinGoal;
    data.carriedCoins = recovered + 1;
    // Banked, carried and spilled coins must add up to the total. With 20 recovered and 30
    // spilled, 21 are carried and 999,949 are banked.
    data.money = GameProgressManager::TotalCoinGoal - data.carriedCoins - spilled;
    data.spilledGold.clear();
    // No entry is made for nought, so the save never holds an empty spill.
    if (spilled > 0) {
        data.spilledGold.emplace_back(engine::Vector3{5.0f, 0.0f, 5.0f}, spilled);
    }
    data.finalCoinStage = FinalCoinStage::Carried;
    _run->Restore(data);
    // Confirms that the restore took the edited save as it was, before a test builds on it.
    ASSERT_EQ(_run->FinalCoinStage(), FinalCoinStage::Carried);
    ASSERT_EQ(_run->CarriedCoins(), recovered + 1);
}

DepositMachine& VaultScene::MakeStation(const engine::Vector3& position, int rank) {
    engine::GameObject& object = engine::GameObject::Create("Deposit station");
    object.GetTransform().SetPosition(position);
    DepositMachine& machine = object.AddComponent<DepositMachine>();
    machine.Configure(DepositMachine::DefaultCoinsPerSecond, rank);
    // Without an earlier MakePlayer the station gets a null player. A player made afterwards is
    // not passed on to it.
    machine.Initialize(_run, player != nullptr ? &player->GetTransform() : nullptr, hud);
    machine.SetFeedback(nullptr, nullptr, nullptr, field);
    return machine;
}

engine::GameObject& VaultScene::MakePlayer(const engine::Vector3& position) {
    player = &engine::GameObject::Create("Player");
    player->GetTransform().SetPosition(position);
    return *player;
}

int VaultScene::PileCoins() const {
    // Needs MakeStock first, since stock is followed without a check.
    return stock->Model()->Remaining();
}

} // namespace velmora::test
