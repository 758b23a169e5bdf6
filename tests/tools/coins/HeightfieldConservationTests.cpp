/*
 * Plays hand, magnet, shovel, burst and special-tool pickups against a heightfield of surface
 * coins and checks that what leaves the field's stock equals what enters the bag. A hand pickup
 * reserves room in the bag, sends a coin from the flying pool and is charged to field and bag
 * together when that coin lands, while the special tools' collections are charged within the call.
 * The fixture builds the field, the player and both coin pools in that order, then draws one frame
 * so that there are surface coins to pick.
 */
#include "tools/ToolSceneFixture.h"
#include "tools/coins/SurfaceCoinField.h"

#include "tools/ToolController.h"
#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/PhysicsBurstCoin.h"
#include "tools/coins/PhysicsCoinBurstPool.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/SurfaceCoinRenderer.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/SeededRandom.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

/// A heightfield of 8 x 8 cells of 1 m with surface coins, a small pool of 8 flying coins, burst coins, and the
/// player standing on the middle of the field.
class HeightfieldRoad : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        engine::RenderSystem::StartHeadless();
        CoinAssets::Register();
        CoinObjectTemplates::Register();
        // A fixed seed for the engine's shared generator keeps the scene the same from run to run.
        engine::Random::InitState(31);
        MakeFloor();
        heightfield = &MakeSurfaceCoinField();
        surface = heightfield->GetGameObject().GetComponent<SurfaceCoinRenderer>();
        field = heightfield;
        const engine::Vector3 middle = heightfield->GetColumnSurfacePosition(4, 4);
        MakePlayer({middle.x, middle.y + 0.2f, middle.z}, false);
        Unlock({ItemId::Shovel, ItemId::Magnet});
        flights = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        flights->Configure(CoinObjectTemplates::FlyingCoinPath, CosmeticCoinPool::MinimumCapacity);
        // The tools' flights take their coins from this pool, so its small capacity limits how
        // many pickups can be in the air together.
        tools->Flights().SetCoinPool(flights);
        bursts = &engine::GameObject::Create("Burst coins").AddComponent<PhysicsCoinBurstPool>();
        bursts->Configure(CoinObjectTemplates::BurstCoinPath, 16);
        bursts->Initialize(surface);
        // The surface coins are laid out when they are first drawn.
        Frame();
        ASSERT_GT(surface->VisibleCoinCount(), 0);
    }
    // The scene goes first, while the render system its renderers were set up with is still
    // running.
    void TearDown() override {
        ToolScene::TearDown();
        engine::RenderSystem::Reset();
    }
    // The ray starts at the camera's real position, so a change to where the player stands changes
    // the angle at which a column is met. The direction is the plain difference of the two points
    // and has the length of that distance.
    engine::Ray AimAt(int x, int z) const {
        const engine::Vector3 eye = camera->GetTransform().Position();
        return engine::Ray(eye, heightfield->GetColumnSurfacePosition(x, z) - eye);
    }

    CoinFieldManager* heightfield = nullptr;
    SurfaceCoinRenderer* surface = nullptr;
    CosmeticCoinPool* flights = nullptr;
    PhysicsCoinBurstPool* bursts = nullptr;
};

// The balance is checked after each use and not just at the end: a coin still in the air counts as
// field stock, so both sides of the equation change together at the landing. The script has its
// own seeded generator, which makes a failing sequence repeatable.
TEST_F(HeightfieldRoad, EveryCoinInTheBagLeftTheStockOnceEveryFlightHasLanded) {
    const int stock = heightfield->TotalRemaining();
    engine::SeededRandom script(2024);
    const ToolDefinition hands = tools->GetEffectiveTool(ToolId::Hands);
    const ToolDefinition magnet = tools->GetEffectiveTool(ToolId::Magnet);
    ToolDefinition shovel = tools->GetEffectiveTool(ToolId::Shovel);
    // This changes a local copy, so the shovel the controller itself hands out keeps its strength.
    shovel.strength = 6;
    for (int use = 0; use < 60; ++use) {
        const int x = script.Range(2, 7);
        const int z = script.Range(2, 7);
        switch (script.Range(0, 4)) {
        case 0:
            tools->Heightfield().UseHands(AimAt(x, z), hands);
            break;
        case 1:
            tools->Heightfield().UseSurfaceBatch(AimAt(x, z), magnet);
            break;
        case 2:
            tools->Heightfield().UseSurfaceBatch(AimAt(x, z), shovel);
            break;
        default:
            // Each burst asks for 10 coins of a pool of 16, so bursts that follow each other
            // quickly also meet a partly used pool.
            bursts->Burst(heightfield->GetColumnSurfacePosition(x, z), {0.0f, -6.0f, 0.0f}, 10);
            tools->Flights().CollectLooseCoins(heightfield->GetColumnSurfacePosition(x, z), 2.0f, hands, 3);
            break;
        }
        Frames(script.Range(1, 20));
        EXPECT_EQ(stock - heightfield->TotalRemaining(), run().CarriedCoins())
            << "at most the reservations are in flight";
    }
    // At 60 frames a second this is 7 s, enough for flights to land and for burst coins nobody
    // picked to go back.
    Frames(420);
    // Without this a script that collected nothing would satisfy the balance with zero on both
    // sides.
    EXPECT_GT(run().CarriedCoins(), 0);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(stock - heightfield->TotalRemaining(), run().CarriedCoins());
    EXPECT_EQ(flights->AvailableCount(), CosmeticCoinPool::MinimumCapacity);
}

TEST_F(HeightfieldRoad, AHandPickupThePoolRefusesChargesNothing) {
    // Flights of 5 s occupy the whole pool, and no frame passes before the pickup, so it finds no
    // coin free. The reservation must then be given back, or the bag would lose room for good.
    for (int k = 0; k < CosmeticCoinPool::MinimumCapacity; ++k) {
        ASSERT_TRUE(flights->FlyCoin({}, engine::Quat::Identity, nullptr, ToolId::Hands, 5.0f));
    }
    const int stock = heightfield->TotalRemaining();
    tools->Heightfield().UseHands(AimAt(3, 3), tools->GetEffectiveTool(ToolId::Hands));
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(heightfield->TotalRemaining(), stock);
}

TEST_F(HeightfieldRoad, AHandPickupIsChargedWhenItsCoinLands) {
    const int stock = heightfield->TotalRemaining();
    tools->Heightfield().UseHands(AimAt(2, 2), tools->GetEffectiveTool(ToolId::Hands));
    EXPECT_EQ(run().ReservedCarryCoins(), 1);
    EXPECT_EQ(heightfield->TotalRemaining(), stock);
    Frames(90);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(heightfield->TotalRemaining(), stock - 1);
}

TEST_F(HeightfieldRoad, TheSpecialToolsPointAndRayCollectionsChargeTheStockForWhatEntersTheBag) {
    const int stock = heightfield->TotalRemaining();
    const int point = tools->Collection().CollectSpecialAt(heightfield->GetColumnSurfacePosition(3, 3),
                                                           tools->GetEffectiveTool(ToolId::TinyMagnet), 8, true);
    // No frame runs between these calls and the checks, so the returned counts must already be in
    // the bag, with nothing left reserved.
    const int ray =
        tools->Collection().CollectSpecialRay(AimAt(5, 5), tools->GetEffectiveTool(ToolId::CoinRailgun), 10, 0, false);
    EXPECT_EQ(point, 8);
    EXPECT_GT(ray, 0);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(stock - heightfield->TotalRemaining(), run().CarriedCoins());
    EXPECT_EQ(run().CarriedCoins(), point + ray);
}

} // namespace
} // namespace velmora::test
