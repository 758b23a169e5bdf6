/*
 * Fires single scoops straight through `CollectGranularFromRay`, with no input or frames between,
 * and checks each result from several sides: the returned count, the pile's columns, the carried
 * and reserved coins, the HUD pickups and the voices. The first fixture snapshots the pile's
 * column counts once, so its losses are totals since the start of a case and not per scoop. The
 * second strips the pile down to one stack without a collider, to reach the ways a coin is found
 * when the aim meets something else. The last case builds its own sparse pile to measure the
 * shovel's radius.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/GameSaveData.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace velmora::test {
namespace {

/// A settled pile of 8 x 8 columns, 12 coins deep on average, and the player 1 m in front of its middle.
class ScoopRoad : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakeAudio();
        MakePile(8, 12, {0, 0, 1});
        middle = PileTop(4, 4);
        MakePlayer({middle.x, 0, middle.z - 1.0f}, false);
        Unlock({ItemId::Shovel, ItemId::Magnet, ItemId::Singularity});
        // Taken last, once the pile is built and before a scoop can run. Every loss in these cases
        // is measured against this copy, so a case that scoops twice sees the sum of both.
        counts.assign(pile->Model()->Counts().begin(), pile->Model()->Counts().end());
    }

    engine::Vector3 Eye() const { return camera->GetTransform().Position(); }
    engine::Ray AimRay(const engine::Vector3& target) const { return engine::Ray(Eye(), target - Eye()); }
    // `row` is the tool exactly as the case hands it over, so a case can edit its own copy's
    // radius, strength or reach without selecting the tool.
    int Scoop(const ToolDefinition& row, const engine::Vector3& target) {
        return tools->Collection().CollectGranularFromRay(AimRay(target), row);
    }
    /// The most coins any one column lost since the case began.
    int DeepestColumnLoss() const {
        // Starting from 0 means that a column which gained coins counts as no loss instead of a
        // negative one.
        int deepest = 0;
        const auto now = pile->Model()->Counts();
        for (std::size_t k = 0; k < counts.size(); ++k) {
            deepest = std::max(deepest, counts[k] - now[k]);
        }
        return deepest;
    }
    // Holds only while the bag was filled from this pile alone and nothing was banked: `taken` is
    // then the total over all scoops of the case, not just the last one.
    void ExpectConserved(int taken) {
        EXPECT_EQ(run().ReservedCarryCoins(), 0);
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0) - PileCoins(), run().CarriedCoins());
        EXPECT_EQ(run().CarriedCoins(), taken);
    }

    engine::Vector3 middle;
    std::vector<int> counts;
};

TEST_F(ScoopRoad, TheHandsTakeACoinFromTheAimedColumnIntoTheBag) {
    EXPECT_EQ(Scoop(tools->GetEffectiveTool(ToolId::Hands), middle), 1);
    // Columns are stored row by row, x + z * 8, so this is index 36, the column that `PileTop(4,
    // 4)` aimed at.
    EXPECT_EQ(pile->Model()->Counts()[4 + 4 * 8], counts[4 + 4 * 8] - 1);
    ExpectConserved(1);
    EXPECT_EQ(hud->pickups, std::vector<int>{1});
}

TEST_F(ScoopRoad, AScoopThatFindsNothingReleasesItsReservationSilently) {
    struct Case {
        const char* name;
        engine::Vector3 target;
    };
    const Case cases[] = {
        {"aimed at the sky", {0, 50, 0}},
        {"aimed at bare floor away from the pile", {middle.x, 0, middle.z - 2.5f}},
        {"aimed at the pile beyond the reach", {middle.x, middle.y, middle.z + 60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scoop(tools->GetEffectiveTool(ToolId::Hands), c.target), 0);
        ExpectConserved(0);
        EXPECT_TRUE(hud->pickups.empty());
        EXPECT_EQ(VoicesGiven(nullptr), 8) << "no sound";
    }
}

TEST_F(ScoopRoad, TheMagnetTakesOnlySurfaceCoinsWhereAScoopDigs) {
    // The strength of 20 is set well above what the surface offers within 0.3 m, so the count
    // stays below 20 because coins run out at the surface and not because the tool's limit was
    // met.
    ToolDefinition magnet = tools->GetEffectiveTool(ToolId::Magnet);
    magnet.radius = 0.3f;
    magnet.strength = 20;
    const int surface = Scoop(magnet, middle);
    EXPECT_GT(surface, 0);
    EXPECT_LT(surface, 20) << "one coin per exposed layer near the aim";
    EXPECT_EQ(DeepestColumnLoss(), 1);
    ExpectConserved(surface);

    // Only the id differs from the magnet's row, so the larger take comes from how the tool digs
    // and not from its radius or strength. The bag of 25 still has room, as the magnet took fewer
    // than 20.
    ToolDefinition singularity = magnet;
    singularity.id = ToolId::Singularity;
    EXPECT_GT(Scoop(singularity, middle), surface);
    EXPECT_GT(DeepestColumnLoss(), 1);
}

TEST_F(ScoopRoad, TheShovelScoopsOnlyWhenItAimsAtACoinWithinFiveMetres) {
    ToolDefinition shovel = tools->GetEffectiveTool(ToolId::Shovel);
    EXPECT_EQ(Scoop(shovel, {middle.x, 0, middle.z - 2.5f}), 0) << "aimed at the floor";
    ExpectConserved(0);
    EXPECT_EQ(Scoop(shovel, middle), shovel.strength);
    ExpectConserved(shovel.strength);

    // A longer reach is capped at 5 m: the nearest column's top, with nothing of the pile in front of it.
    shovel.reach = 9.0f;
    // Read after the scoop above, which may have changed the pile's height.
    const engine::Vector3 edge = PileTop(4, 0);
    struct Case {
        float distance;
        bool scoops;
    };
    // The refused distance comes first: it takes nothing, so `edge` still marks a real column top
    // when the second distance is tried.
    for (const Case c : {Case{5.4f, false}, Case{4.6f, true}}) {
        SCOPED_TRACE(c.distance);
        // Places the eye, 1.6 m above the floor, exactly `distance` from the edge along the slant.
        // With an edge 0.4 m high the drop is 1.2 m, and 4.6 m of distance needs sqrt(21.16 -
        // 1.44), about 4.44 m, across the floor.
        const float drop = 1.6f - edge.y;
        const float across = std::sqrt(c.distance * c.distance - drop * drop);
        player->GetTransform().SetPosition({edge.x, 0, edge.z - across});
        // Guards the assumed eye height, and that the camera follows the player without a frame
        // being run.
        ASSERT_NEAR(glm::length(edge - Eye()), c.distance, 1e-3f);
        EXPECT_EQ(Scoop(shovel, edge) > 0, c.scoops);
    }
}

TEST_F(ScoopRoad, NothingBeyondTheReservationIsEverTaken) {
    // These 24 coins do not come from the pile, so `ExpectConserved` would not balance here; the
    // pile's loss and the bag are checked separately.
    ASSERT_EQ(run().CollectCoinsImmediately(24), 24);
    ToolDefinition big = tools->GetEffectiveTool(ToolId::Singularity);
    EXPECT_EQ(Scoop(big, middle), 1) << "one coin of room left in the bag of 25";
    EXPECT_EQ(run().CarriedCoins(), 25);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0) - PileCoins(), 1);

    // The first scoop left its own pickup and sound behind. Both are cleared so that the checks
    // below see the second scoop alone.
    hud->pickups.clear();
    SilenceVoices();
    EXPECT_EQ(Scoop(big, middle), 0) << "a full bag";
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0) - PileCoins(), 1);
    EXPECT_TRUE(hud->pickups.empty());
    EXPECT_EQ(VoicesGiven(nullptr), 8);
}

TEST_F(ScoopRoad, AtTheLastOrdinaryCoinNothingIsTaken) {
    // The bag was empty when captured and stays out of the edit, so the refusal comes from there
    // being no unclaimed coin left and not from a lack of room.
    GameSaveData save = run().Capture("");
    save.collectedCoins = GameProgressManager::OrdinaryCoinGoal;
    save.money = GameProgressManager::OrdinaryCoinGoal;
    run().Restore(save);
    ASSERT_EQ(run().UnclaimedWorldCoins(), 0);
    SilenceVoices();
    EXPECT_EQ(Scoop(tools->GetEffectiveTool(ToolId::Hands), middle), 0);
    EXPECT_EQ(PileCoins(), std::accumulate(counts.begin(), counts.end(), 0));
    EXPECT_TRUE(hud->pickups.empty());
    EXPECT_EQ(VoicesGiven(nullptr), 8);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

/// One stack of 20 coins on the floor, drawn but without its collider, so the aim meets the floor around it and
/// only the drawn coins can be picked; the player 1.5 m south of it.
class ScoopFallbacks : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        // The box is 1 m thick and centred at -0.5, which puts its top face at height 0. The
        // pointer is kept because a case switches its collider off.
        floor = &MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        MakePile(8, 12, {0, 0, 1});
        GranularPileModel& model = *pile->Model();
        // The array must cover the whole grid, and the total passed to `ImportCounts` equals its
        // sum, here the 20 coins of the single stack.
        std::vector<int> only(static_cast<std::size_t>(model.Size() * model.Size()), 0);
        only[Stack] = 20;
        model.ImportCounts(only, 20);
        model.UpdatePoses(0.0f);
        pile->RefreshCollision();
        pile->SurfaceCollider().SetEnabled(false);
        top = PileTop(4, 4);
        MakePlayer({top.x, 0, top.z - 1.5f}, false);
        hands = tools->GetEffectiveTool(ToolId::Hands);
        // Long enough for an aim at the floor 1.5 m behind the stack: 3 m across and 1.6 m down is
        // a slant of 3.4 m.
        hands.reach = 4.0f;
    }
    int Scoop(const engine::Vector3& target) {
        const engine::Vector3 eye = camera->GetTransform().Position();
        return tools->Collection().CollectGranularFromRay(engine::Ray(eye, target - eye), hands);
    }
    int StackCoins() const { return pile->Model()->Counts()[Stack]; }

    static constexpr std::size_t Stack = 4 + 4 * 8;
    engine::GameObject* floor = nullptr;
    engine::Vector3 top;
    ToolDefinition hands;
};

TEST_F(ScoopFallbacks, AnAimAtBareFloorBehindTheStackTakesTheExposedCoinItsRayMeets) {
    // The eye is 1.5 m before the stack and the target 1.5 m behind it, so the ray has fallen half
    // of 1.6 m on reaching the stack. A stack lower than that would be passed over.
    ASSERT_GT(top.y, 1.0f);
    EXPECT_EQ(Scoop({top.x, 0.0f, top.z + 1.5f}), 1) << "the ray crosses the stack 0.8 m up";
    EXPECT_EQ(StackCoins(), 19);
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

TEST_F(ScoopFallbacks, AnAimAtTheFloorBesideTheStackTakesTheNearestVisibleCoinOnlyAfterAHit) {
    // The ray meets the floor 0.25 m before the stack, so it ends before it can cross a coin.
    const engine::Vector3 beside{top.x, 0.0f, top.z - 0.25f};
    EXPECT_EQ(Scoop(beside), 1) << "the floor was hit, so the coin nearest the aimed point is taken";
    EXPECT_EQ(StackCoins(), 19);

    // The stack still holds 19 coins and the aim is unchanged; the missing floor hit is the only
    // difference from the scoop above.
    floor->GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_EQ(Scoop(beside), 0) << "without a hit nothing near a point is tried";
    EXPECT_EQ(StackCoins(), 19);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(ToolScene, TheShovelsRadiusNeverExceedsTheRunsCap) {
    MakeFloor();
    MakePile(24, 6, {0, 0, 0});
    GranularPileModel& model = *pile->Model();
    std::vector<int> counts(static_cast<std::size_t>(model.Size() * model.Size()), 0);
    // Returns a reference, which is what lets the stacks be filled by chained assignment.
    const auto column = [&](int x, int z) -> int& { return counts[static_cast<std::size_t>(x + z * model.Size())]; };
    // Two coins where the shovel aims, and four stacks of ten about 2 m away.
    column(12, 12) = 2;
    // These lie 8 or 9 columns from the aim. With the two coins there, the sum is 2 + 4 * 10, the
    // 42 given to `ImportCounts`.
    column(4, 12) = column(20, 12) = column(12, 3) = column(12, 21) = 10;
    model.ImportCounts(counts, 42);
    model.UpdatePoses(0.0f);
    pile->RefreshCollision();
    const engine::Vector3 aim = PileTop(12, 12);
    MakePlayer({aim.x - 1.2f, 0, aim.z}, false);
    Unlock({ItemId::Shovel});
    ToolDefinition shovel = tools->GetEffectiveTool(ToolId::Shovel);
    ASSERT_FLOAT_EQ(run().Tools().ShovelScoopRadiusCap(), 1.5f);
    // A radius of 3 m would take in the stacks, and a strength of 20 leaves plenty to spare after
    // the two near coins, so a radius beyond the cap would show as a count above 2.
    shovel.radius = 3.0f;
    shovel.strength = 20;
    const engine::Vector3 eye = camera->GetTransform().Position();
    EXPECT_EQ(tools->Collection().CollectGranularFromRay(engine::Ray(eye, aim - eye), shovel), 2)
        << "the stacks 2 m away lie outside the capped 1.5 m";
    EXPECT_EQ(PileCoins(), 40);
}

} // namespace
} // namespace velmora::test
