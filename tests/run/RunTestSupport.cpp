#include "RunTestSupport.h"

#include "run/LevelCatalog.h"
#include "run/RunServices.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <vector>

namespace velmora::test {

namespace {

AuthoredSkill Node(std::int32_t id, std::string name, std::int32_t branch, std::int32_t tier, std::int32_t lane,
                   std::int32_t parent) {
    AuthoredSkill node;
    node.id = id;
    node.name = std::move(name);
    node.branch = branch;
    node.tier = tier;
    node.lane = lane;
    node.parentId = parent;
    return node;
}

std::shared_ptr<LevelDefinition> MakeLevel(std::string id, std::shared_ptr<const SkillTreeDefinition> tree) {
    auto level = std::make_shared<LevelDefinition>();
    level->id = std::move(id);
    level->title = level->id;
    level->scenePath = "Scenes/" + level->id;
    level->leaderboardName = level->id + "-board";
    level->skillTree = std::move(tree);
    return level;
}

} // namespace

std::shared_ptr<const LevelDefinition> CatalogVaultLevel() {
    static const std::shared_ptr<const LevelDefinition> level = [] {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "vault-1.2";
        tree->useVaultCatalog = true;
        return MakeLevel("vault", tree);
    }();
    return level;
}

std::shared_ptr<const LevelDefinition> FixtureVaultLevel() {
    static const std::shared_ptr<const LevelDefinition> level = [] {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "vault-fixture";
        for (std::int32_t branch = 0; branch < 7; ++branch) {
            tree->branches.push_back({"BRANCH " + std::to_string(branch), 1000 + 100 * branch});
        }
        std::vector<AuthoredSkill>& nodes = tree->nodes;
        for (std::int32_t branch = 0; branch < 7; ++branch) {
            nodes.push_back(Node(1000 + 100 * branch, "Root " + std::to_string(branch), branch, 0, 0, -1));
        }
        nodes.push_back(Node(1002, "Flow state", 0, 1, -1, 1000));
        nodes.push_back(Node(1006, "Keep rolling", 0, 2, -1, 1002));
        nodes.push_back(Node(1008, "Flow batch", 0, 2, -1, 1002));
        nodes.push_back(Node(1012, "Ghost hands", 0, 1, 0, 1000));
        nodes.push_back(Node(1016, "Ghost search", 0, 2, 0, 1012));
        nodes.push_back(Node(1026, "Half-full speed", 0, 1, 1, 1000));
        nodes.push_back(Node(1441, "Quick hands", 0, 1, 1, 1000));
        nodes.back().bonuses.HandSpeedGrowth = std::log(2.0f);
        nodes.push_back(Node(1442, "Heavy hands", 0, 1, 1, 1000));
        nodes.back().bonuses.ToolCoinGrowth = std::log(3.0f);
        nodes.push_back(Node(1443, "Wide hands", 0, 1, 1, 1000));
        nodes.back().bonuses.ShovelRadius = 1.0f;
        nodes.push_back(Node(1444, "Long arms", 0, 1, 1, 1000));
        nodes.back().bonuses.Reach = 1.0f;
        nodes.push_back(Node(1445, "Blur", 0, 1, 1, 1000));
        nodes.back().bonuses.HandSpeedGrowth = 10.0f;
        nodes.push_back(Node(1021, "Two hands", 0, 1, 1, 1000));
        nodes.back().bonuses.TwoHandedPower = 2.0f;
        nodes.push_back(Node(30023, "Master grip", 0, 2, 1, 1021));
        nodes.back().bonuses.TwoHandedCombo = 0.5f;
        nodes.push_back(Node(1101, "Big bag", 1, 1, 0, 1100));
        nodes.back().bonuses.CarryGrowth = std::log(4.0f);
        nodes.push_back(Node(1208, "Gold rush", 2, 1, -1, 1200));
        nodes.back().bonuses.RushDuration = 5.0f;
        nodes.push_back(Node(1211, "Station rank", 2, 1, 0, 1200));
        nodes.push_back(Node(1222, "Pocket bank", 2, 1, 1, 1200));
        nodes.back().grantsItem = true;
        nodes.back().reward = ItemId::Cyclone;
        nodes.push_back(Node(1526, "Banked charge", 5, 1, 1, 1500));
        nodes.push_back(Node(1528, "Short focus", 5, 1, 0, 1500));
        nodes.push_back(Node(1601, "Chute rank", 6, 1, 0, 1600));
        nodes.push_back(Node(1621, "Overdrive", 6, 2, 0, 1601));
        nodes.back().bonuses.OverdriveSeconds = 2.0f;
        nodes.back().bonuses.OverdrivePower = 1.0f;
        tree->pointThresholds = {10};
        return MakeLevel("vault", tree);
    }();
    return level;
}

std::shared_ptr<const LevelDefinition> DiggingLevel() {
    static const std::shared_ptr<const LevelDefinition> level = [] {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "mine-test";
        tree->branches = {{"DIGGING", 1000000}, {"HAULING", 1000100}};
        std::vector<AuthoredSkill>& nodes = tree->nodes;
        nodes.push_back(Node(1000000, "Dig basics", 0, 0, 0, -1));
        nodes.push_back(Node(1000001, "Sharp spade", 0, 1, 0, 1000000));
        nodes.push_back(Node(1000002, "Deep cut", 0, 2, 0, 1000001));
        nodes.back().cost = 2;
        nodes.push_back(Node(1000003, "Side tunnel", 0, 2, 1, 1000001));
        nodes.push_back(Node(1000004, "Gold fever", 0, 1, 1, 1000000));
        nodes.back().minimumCoins = 1500;
        nodes.push_back(Node(1000005, "Junction", 0, 3, 0, 1000002));
        nodes.back().connections = {1000003};
        nodes.push_back(Node(1000006, "Steady hands", 0, 1, -1, 1000000));
        nodes.back().excludesId = 1000001;
        nodes.push_back(Node(1000007, "Expert", 0, 1, 1, 1000000));
        nodes.back().requiredIds = {1000008};
        nodes.push_back(Node(1000008, "Deeper cut", 0, 3, 0, 1000002));
        nodes.push_back(Node(1000009, "Steadier hands", 0, 2, -1, 1000006));
        nodes.push_back(Node(1000100, "Haul basics", 1, 0, 0, -1));
        nodes.push_back(Node(1000101, "Big sack", 1, 1, 0, 1000100));
        nodes.back().grantsItem = true;
        nodes.back().reward = ItemId::Pouch;
        nodes.push_back(Node(1000102, "Grenade kit", 1, 1, 1, 1000100));
        nodes.back().grantsItem = true;
        nodes.back().reward = ItemId::VacuumGrenade;
        tree->pointThresholds = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        return MakeLevel("mine-test", tree);
    }();
    return level;
}

namespace {

void ResetEngine() {
    engine::SceneManager::Reset();
    engine::SceneManager::ClearRegistrations();
    engine::Routines::Reset();
    engine::Time::Reset();
    engine::Application::Reset();
    engine::Resources::Reset();
    RunServices::Reset();
    LevelCatalog::Reset();
}

} // namespace

void RunTest::SetUp() {
    ResetEngine();
    _run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    _run->SetGameClock([this] { return now; });
}

void RunTest::TearDown() {
    ResetEngine();
}

void RunTest::StartRun(std::shared_ptr<const LevelDefinition> level, const std::string& ruleset) {
    _run->ConfigureLevel(std::move(level));
    _run->ConfigureVaultRuleset(ruleset);
}

void RunTest::LearnWithPrerequisites(std::initializer_list<std::int32_t> targets) {
    std::vector<SkillId> skills = _run->CaptureSkills();
    for (std::int32_t target : targets) {
        const std::vector<SkillId> way = _run->SkillLearningQueue(ToSkillId(target));
        skills.insert(skills.end(), way.begin(), way.end());
    }
    _run->RestoreSkills(skills, true, true);
    for (std::int32_t target : targets) {
        ASSERT_TRUE(_run->HasSkill(ToSkillId(target))) << "skill " << target << " could not be learned";
    }
}

void RunTest::Carry(std::int32_t coins) {
    ASSERT_EQ(_run->CollectCoinsImmediately(coins), coins);
}

} // namespace velmora::test
