/*
 * Checks how coins gathered by a tool are shown flying to the player and when they count as
 * carried. Plain rule tests pin the number of coins shown and the length of a flight for a tool
 * row. The scene tests then collect from a real pile through the controller, with a pool attached
 * to its flights, and read the number of coins in the air from what the pool has left. The last
 * test covers the flag that tells whether coins lie within reach of the aim.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/LooseCoinPickup.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(PickupRules, TheFeedbackLimitFollowsTheMagnetsInterval) {
    struct Case {
        ToolId tool;
        float interval;
        int limit;
    };
    // The magnet rows fit fifty coins a second, kept between 1 and 8: 0.1 s gives 5, 0.01 s gives
    // 0.5 and is raised to 1, and 0.7 s gives 35 and is cut to 8. The other tools get 24 whatever
    // their interval.
    const Case cases[] = {{ToolId::Magnet, 0.7f, 8},      {ToolId::Magnet, 0.02f, 1}, {ToolId::TinyMagnet, 0.01f, 1},
                          {ToolId::TinyMagnet, 0.1f, 5},  {ToolId::Hands, 0.7f, 24},  {ToolId::Shovel, 0.02f, 24},
                          {ToolId::Singularity, 1.0f, 24}};
    for (const Case& c : cases) {
        ToolDefinition row;
        row.id = c.tool;
        row.interval = c.interval;
        EXPECT_EQ(ToolFlights::PickupFeedbackLimit(row), c.limit) << static_cast<int>(c.tool) << " " << c.interval;
    }
}

TEST(PickupRules, FlightDurationsHaveFloorsForTheShovelAndTheMagnets) {
    ToolDefinition row;
    // Shorter than both floors, so the shovel and the tiny magnet are raised to theirs while the
    // hands keep 0.3 s.
    row.flightDuration = 0.3f;
    row.id = ToolId::Shovel;
    EXPECT_EQ(ToolFlights::PickupFlightDuration(row), 0.75f);
    row.id = ToolId::TinyMagnet;
    EXPECT_EQ(ToolFlights::PickupFlightDuration(row), 0.9f);
    row.id = ToolId::Hands;
    EXPECT_EQ(ToolFlights::PickupFlightDuration(row), 0.3f);
}

/// A settled pile of 8 x 8 columns, the player 1 m in front of its middle, and the flying coins.
class ScoopFlights : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        // The templates are registered before the pool is configured with the path of one of them.
        CoinAssets::Register();
        CoinObjectTemplates::Register();
        engine::Random::InitState(5);
        MakeFloor();
        MakePile(8, 12, {0, 0, 1});
        middle = PileTop(4, 4);
        MakePlayer({middle.x, 0, middle.z - 1.0f}, false);
        Unlock({ItemId::Shovel, ItemId::Magnet, ItemId::Singularity});
        pool = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        pool->Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::DefaultCapacity);
        tools->Flights().SetCoinPool(pool);
    }
    engine::Ray AimRay(const engine::Vector3& target) const {
        const engine::Vector3 eye = camera->GetTransform().Position();
        return engine::Ray(eye, target - eye);
    }
    // Holds only while the pool is configured with DefaultCapacity, as SetUp does.
    int InFlight() const { return CosmeticCoinPool::DefaultCapacity - pool->AvailableCount(); }

    CosmeticCoinPool* pool = nullptr;
    engine::Vector3 middle;
};

TEST_F(ScoopFlights, AMagnetScoopFliesAtMostItsLimitIntoTheIntake) {
    ToolDefinition magnet = tools->GetEffectiveTool(ToolId::Magnet);
    magnet.strength = 40;
    magnet.radius = 1.0f;
    // This interval gives the magnet its full limit of 8. The scoop takes more coins than that, so
    // the limit cuts the coins shown and not the coins collected.
    magnet.interval = 0.7f;
    ASSERT_GT(tools->Collection().CollectGranularFromRay(AimRay(middle), magnet), 8);
    EXPECT_EQ(InFlight(), 8);
    EXPECT_EQ(tools->Flights().ToolIntake(ToolId::Magnet), &camera->GetGameObject()) << "no display: the camera";
    // Two seconds at 60 frames a second, enough for the coins to land and return to the pool.
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
    }
    EXPECT_EQ(InFlight(), 0);
}

TEST_F(ScoopFlights, AWideScoopFliesAtMostTwentyFour) {
    ToolDefinition wide = tools->GetEffectiveTool(ToolId::Singularity);
    wide.strength = 60;
    wide.radius = 1.0f;
    ASSERT_GT(tools->Collection().CollectGranularFromRay(AimRay(middle), wide), 24);
    EXPECT_EQ(InFlight(), 24);
}

TEST_F(ScoopFlights, ALooseCoinUnderTheAimIsTakenInsteadOfThePile) {
    const int pileBefore = PileCoins();
    engine::GameObject& coin = engine::GameObject::Create("Loose coin");
    const engine::Vector3 eye = camera->GetTransform().Position();
    // Halfway along the aim, so the ray meets this coin before it reaches the pile.
    coin.GetTransform().SetPosition(eye + (middle - eye) * 0.5f);
    coin.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    auto& loose = coin.AddComponent<LooseCoinPickup>();
    EXPECT_EQ(tools->Collection().CollectGranularFromRay(AimRay(middle), tools->GetEffectiveTool(ToolId::Hands)), 1);
    EXPECT_TRUE(loose.Collecting());
    EXPECT_EQ(PileCoins(), pileBefore);
    EXPECT_EQ(run().CarriedCoins(), 0) << "credited when it lands";
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
    }
    EXPECT_EQ(run().CarriedCoins(), 1);
    // No reservation may be left once the coin is credited, or it would go on taking up room in
    // the bag.
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(PileCoins(), pileBefore);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(ScoopFlights, TheCoinTargetFlagFollowsTheAimWithinTheToolsReach) {
    AimAt(middle);
    Frame();
    EXPECT_TRUE(tools->CoinTargetInRange());
    // The flag is refreshed during a frame, so each new aim needs one before it is read. This aim
    // points far above the pile.
    AimAt(middle + engine::Vector3{0.0f, 40.0f, 0.0f});
    Frame();
    EXPECT_FALSE(tools->CoinTargetInRange());
    AimAt(middle + engine::Vector3{0.0f, 0.0f, 30.0f});
    Frame();
    EXPECT_FALSE(tools->CoinTargetInRange()) << "the floor far beyond the pile";
}

} // namespace
} // namespace velmora::test
