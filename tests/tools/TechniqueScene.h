#pragma once

// The right-button techniques' scene: the floor, a square pile in front of the player and a level whose skills are
// the vault's technique, pickup-effect, ghost-hand and pocket-bank nodes by their ids, each learned as a case needs
// it, beside the shovel, the magnet, the pocket bank and, learned together, the special tools and two bags.

#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"

#include "progression/AuthoredSkill.h"
#include "progression/SkillTreeDefinition.h"
#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"
#include "run/RunSkillNodes.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace velmora::test {

/// A node that adds a streak strength of a quarter per perfect-grip level.
inline constexpr std::int32_t GripComboNode = 1000090;
/// A node that takes the heavy strike's chance to 0, so only its guarantee strikes.
inline constexpr std::int32_t HeavyNeverRollsNode = 1000091;

/// The special tools and the bags, granted by the nodes 1000100 + their position here.
inline constexpr ItemId SpecialToolItems[] = {
    ItemId::TinyMagnet, ItemId::Vacuum,    ItemId::Vortex,        ItemId::CoinRake, ItemId::CoinRailgun,
    ItemId::DrillVac,   ItemId::TeslaFork, ItemId::VacuumGrenade, ItemId::Pouch,    ItemId::Backpack};
inline constexpr std::int32_t FirstSpecialToolNode = 1000100;

class TechniqueScene : public ToolScene {
protected:
    /// A wide, low pile the eye looks down on.
    static constexpr int PileSize = 32;
    static constexpr int PileDepth = 8;

    void SetUp() override {
        ToolScene::SetUp();
        run().ConfigureLevel(Level(playsVault));
        engine::Random::InitState(30);
        MakeFloor();
        MakeAudio();
        MakePile(PileSize, PileDepth, {0, 0, 2});
        middle = PileTop(PileSize / 2, PileSize / 2);
        startCoins = PileCoins();
    }

    /// Learns the root, the shovel, the magnet, the pocket bank and `nodes` (a bag of 25 coins keeps the grip's budget
    /// small).
    void Learn(std::initializer_list<std::int32_t> nodes) { Learn(std::vector<std::int32_t>(nodes)); }
    void Learn(const std::vector<std::int32_t>& nodes) {
        std::vector<SkillId> skills{ToSkillId(Root), ToSkillId(Root + 1), ToSkillId(Root + 2), ToSkillId(Root + 3)};
        for (const std::int32_t node : nodes) {
            skills.push_back(ToSkillId(node));
        }
        run().RestoreSkills(skills, true, true);
    }
    /// The player `back` metres in front of the pile's middle, looking at it, holding `tool`.
    void Stand(float back, ToolId tool, bool withBody = false) {
        MakePlayer({middle.x, 0.0f, PileTop(PileSize / 2, 0).z - back}, withBody);
        AimAt(middle);
        tools->Select(tool);
        ASSERT_EQ(tools->CurrentTool().id, tool);
    }
    /// `Learn` with every special tool and both bags as well.
    void LearnWithSpecialTools(std::initializer_list<std::int32_t> nodes) {
        std::vector<std::int32_t> all(nodes);
        for (std::int32_t node = 0; node < static_cast<std::int32_t>(std::size(SpecialToolItems)); ++node) {
            all.push_back(FirstSpecialToolNode + node);
        }
        Learn(all);
    }
    static void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame();
        }
    }
    engine::Vector3 Eye() const { return camera->GetTransform().Position(); }
    void ExpectConserved() {
        EXPECT_EQ(startCoins - PileCoins(), run().CollectedCoins());
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
    }

    engine::Vector3 middle;
    int startCoins = 0;
    /// Set before `SetUp` to play the level as the vault (its default ruleset "vault-1.2" keeps the level's own tree),
    /// where persistent master grip counts and ghost delivery does not.
    bool playsVault = false;

private:
    static constexpr std::int32_t Root = 1000000;

    static std::shared_ptr<const LevelDefinition> Level(bool vault) {
        static const std::shared_ptr<const LevelDefinition> test = BuildLevel("techniques-test");
        static const std::shared_ptr<const LevelDefinition> asVault = BuildLevel("vault");
        return vault ? asVault : test;
    }
    static std::shared_ptr<const LevelDefinition> BuildLevel(const char* id) {
        auto tree = std::make_shared<SkillTreeDefinition>();
        tree->id = "techniques-test";
        tree->branches = {{"TECHNIQUES", Root}};
        AuthoredSkill root;
        root.id = Root;
        root.name = "Technique basics";
        tree->nodes.push_back(root);
        std::int32_t lane = 0;
        const auto add = [&](std::int32_t id, bool grants, ItemId item) -> AuthoredSkill& {
            AuthoredSkill node;
            node.id = id;
            node.name = "Node " + std::to_string(id);
            node.tier = 1;
            node.lane = lane++;
            node.parentId = Root;
            node.grantsItem = grants;
            node.reward = item;
            return tree->nodes.emplace_back(node);
        };
        add(Root + 1, true, ItemId::Shovel);
        add(Root + 2, true, ItemId::Magnet);
        add(Root + 3, true, ItemId::Cyclone);
        for (const std::int32_t id :
             {RunSkillNodes::TwoHandedTechnique, RunSkillNodes::PowerScoop, RunSkillNodes::Jackhammer,
              RunSkillNodes::HeavyStrike, RunSkillNodes::Aftershock, RunSkillNodes::StaticDischarge,
              RunSkillNodes::MagnetPulse, RunSkillNodes::PocketBankDeposits, RunSkillNodes::GhostHands,
              RunSkillNodes::ThreeGhostHands, RunSkillNodes::GhostHandsSearch, RunSkillNodes::PersistentMasterGrip,
              RunSkillNodes::PocketBankDelivery}) {
            add(id, false, ItemId::Hands);
        }
        add(GripComboNode, false, ItemId::Hands).bonuses.TwoHandedCombo = 0.25f;
        add(HeavyNeverRollsNode, false, ItemId::Hands).bonuses.HeavyChance = -1.0f;
        for (std::int32_t node = 0; node < static_cast<std::int32_t>(std::size(SpecialToolItems)); ++node) {
            add(FirstSpecialToolNode + node, true, SpecialToolItems[node]);
        }
        tree->pointThresholds = {10};
        auto definition = std::make_shared<LevelDefinition>();
        definition->id = id;
        definition->title = "Techniques test";
        definition->scenePath = "Scenes/TechniquesTest";
        definition->leaderboardName = "techniques-test-board";
        definition->skillTree = tree;
        return definition;
    }
};

} // namespace velmora::test
