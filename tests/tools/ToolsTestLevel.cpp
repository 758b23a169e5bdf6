/*
 * Builds a small level whose skill tree can grant the tools under test, and teaches a run chosen
 * items from it. One table of items drives both halves: the builder turns each position into a
 * node id, and the learning function turns an item back into the same id. The id formula must
 * therefore stay the same in both places.
 */
#include "tools/ToolsTestLevel.h"

#include "progression/AuthoredSkill.h"
#include "progression/SkillTreeDefinition.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::test {

namespace {

/// The items the test level's skills grant, each by the node 1000001 + its position here.
constexpr ItemId GrantedItems[] = {
    ItemId::Shovel,      ItemId::Magnet,        ItemId::TinyMagnet,    ItemId::Vacuum,    ItemId::Cyclone,
    ItemId::Singularity, ItemId::HoverRig,      ItemId::VacuumGrenade, ItemId::Vortex,    ItemId::CoinRake,
    ItemId::CoinRailgun, ItemId::DrillVac,      ItemId::CoinShotgun,   ItemId::TeslaFork, ItemId::SeismicThumper,
    ItemId::PrismRail,   ItemId::GravityAnchor, ItemId::RecallCoil,    ItemId::Pouch,     ItemId::Backpack};
constexpr std::int32_t RootNode = 1000000;

std::shared_ptr<const LevelDefinition> MakeLevel() {
    // Built on the first call and shared by later ones, so every caller gets the same level
    // object.
    static const std::shared_ptr<const LevelDefinition> level = [] {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "tools-test";
        tree->branches = {{"TOOLS", RootNode}};
        AuthoredSkill root;
        root.id = RootNode;
        root.name = "Tool basics";
        tree->nodes.push_back(root);
        std::int32_t lane = 0;
        for (const ItemId item : GrantedItems) {
            AuthoredSkill node;
            node.id = RootNode + 1 + lane;
            node.name = "Tool " + std::to_string(lane);
            node.tier = 1;
            // The increment must come after the id and the name have used the lane. Magnet, at
            // position 1, gets id 1000002, name "Tool 1" and lane 1.
            node.lane = lane++;
            node.parentId = RootNode;
            node.grantsItem = true;
            node.reward = item;
            tree->nodes.push_back(node);
        }
        tree->pointThresholds = {10};
        auto definition = std::make_shared<LevelDefinition>();
        definition->id = "tools-test";
        definition->title = "Tools test";
        definition->scenePath = "Scenes/ToolsTest";
        definition->leaderboardName = "tools-test-board";
        definition->skillTree = tree;
        return definition;
    }();
    return level;
}

} // namespace

std::shared_ptr<const LevelDefinition> ToolsTestLevel() {
    return MakeLevel();
}

void LearnToolItems(GameProgressManager& run, std::initializer_list<ItemId> items) {
    // Starts from the skills already known, because the list handed to RestoreSkills has to hold
    // them as well as the new ones.
    std::vector<SkillId> skills = run.CaptureSkills();
    skills.push_back(ToSkillId(RootNode));
    for (const ItemId item : items) {
        // Each item must be in GrantedItems. For one that is not, the search ends past the table
        // and gives 1000021, an id no node has.
        const auto* found = std::find(std::begin(GrantedItems), std::end(GrantedItems), item);
        skills.push_back(ToSkillId(RootNode + 1 + static_cast<std::int32_t>(found - std::begin(GrantedItems))));
    }
    run.RestoreSkills(skills, true, true);
}

} // namespace velmora::test
