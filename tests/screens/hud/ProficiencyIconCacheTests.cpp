#include "HudTestFixture.h"

#include "screens/hud/ProficiencyIconCache.h"
#include "screens/hud/ProficiencyIcons.h"

#include "engine/render/Texture2D.h"

#include <map>

namespace velmora::test {
namespace {

// A vault-numbered tree of 250 nodes: the seven roots listed last, 243 nodes under them.
std::shared_ptr<const LevelDefinition> WideLevel(const std::string& treeId) {
    auto tree = std::make_shared<SkillTreeDefinition>();
    tree->id = treeId;
    tree->pointThresholds = {1};
    for (int i = 0; i < 243; ++i) {
        AuthoredSkill node;
        node.id = 2000000 + i;
        node.name = "Node " + std::to_string(i);
        node.branch = i % 7;
        node.tier = 1 + i / 7;
        node.parentId = 1000 + 100 * (i % 7);
        tree->nodes.push_back(node);
    }
    for (int branch = 0; branch < 7; ++branch) {
        AuthoredSkill root;
        root.id = 1000 + 100 * branch;
        root.name = "Root " + std::to_string(branch);
        root.branch = branch;
        tree->branches.push_back({"BRANCH " + std::to_string(branch), root.id});
        tree->nodes.push_back(root);
    }
    return AuthoredLevel("vault", "Vault", "Scenes/HudTest", tree);
}

class ProficiencyIconCacheTest : public HudTest {
protected:
    void TearDown() override {
        engine::Resources::ClearGenerators();
        HudTest::TearDown();
    }
    /// Generators for every node of `level` that note the frame in which each icon is made.
    void CountLoads(const LevelDefinition& level) {
        for (const SkillDefinition& node : level.skillTree->All()) {
            const SkillId id = node.Id();
            engine::Resources::RegisterGenerator<engine::Texture2D>(
                "ProficiencyIcons/" + std::to_string(ToInt(id)), [this, id] {
                    loads.emplace_back(engine::Time::frameCount(), id);
                    return ProficiencyIcons::Symbol(0);
                });
        }
    }
    std::vector<std::pair<int, SkillId>> loads;
};

TEST_F(ProficiencyIconCacheTest, TheWarmUpLoadsTwentyFourAtATimeRootsFirst) {
    const auto level = WideLevel("wide-tree");
    Wire = [&](engine::Scene&) {
        run->ConfigureLevel(level);
        hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
    };
    CountLoads(*level);
    OpenLevel();
    // The overlay's tool icons were already made; every icon is made afresh for the count.
    engine::Resources::ClearCache();
    loads.clear();
    ProficiencyIconCache cache;
    cache.BeginWarmup(run);
    EXPECT_TRUE(cache.WarmupRunning());
    for (int frame = 0; frame < 60 && cache.WarmupRunning(); ++frame) {
        Frame();
    }
    EXPECT_FALSE(cache.WarmupRunning());
    EXPECT_EQ(cache.Count(), 250u);
    ASSERT_EQ(loads.size(), 250u);

    std::map<int, std::vector<SkillId>> batches;
    for (const auto& [frame, id] : loads) {
        batches[frame].push_back(id);
    }
    ASSERT_EQ(batches.size(), 11u);
    std::vector<std::size_t> sizes;
    for (const auto& [frame, ids] : batches) {
        sizes.push_back(ids.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 10}));
    const std::vector<SkillId>& first = batches.begin()->second;
    for (int branch = 0; branch < 7; ++branch) {
        EXPECT_EQ(first[static_cast<std::size_t>(branch)], ToSkillId(1000 + 100 * branch));
    }
    EXPECT_NE(cache.Icon(ToSkillId(1000)), nullptr);

    // A full cache starts no second warm-up; another tree empties it.
    cache.BeginWarmup(run);
    EXPECT_FALSE(cache.WarmupRunning());
    run->ConfigureLevel(WideLevel("other-tree"));
    cache.EnsureTree(run);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(ProficiencyIconCacheTest, AMissingIconIsRememberedAsNone) {
    const auto level = WideLevel("bare-tree");
    Wire = [&](engine::Scene&) {
        run->ConfigureLevel(level);
        hud->Initialize(run, nullptr, nullptr, nullptr, nullptr);
    };
    OpenLevel();
    ProficiencyIconCache cache;
    cache.BeginWarmup(run);
    for (int frame = 0; frame < 60 && cache.WarmupRunning(); ++frame) {
        Frame();
    }
    EXPECT_EQ(cache.Count(), 250u);
    EXPECT_EQ(cache.Icon(ToSkillId(1000)), nullptr);
}

TEST(ProficiencyIconsTest, EveryBranchHasAWhiteSymbol) {
    for (int branch = 0; branch < 7; ++branch) {
        const auto symbol = ProficiencyIcons::Symbol(branch);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->Width(), 64);
        const std::vector<engine::Color32> pixels = symbol->GetPixels32();
        EXPECT_EQ(pixels.front().a, 0) << "branch " << branch;
        const auto covered = std::count_if(pixels.begin(), pixels.end(), [](const engine::Color32& p) {
            return p.a == 255 && p.r == 255 && p.g == 255 && p.b == 255;
        });
        EXPECT_GT(covered, 200) << "branch " << branch;
    }
}

} // namespace
} // namespace velmora::test
