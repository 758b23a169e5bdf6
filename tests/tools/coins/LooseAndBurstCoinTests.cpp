/*
 * Follows coins that lie or bounce free of the field, from their launch or placement to the bag or
 * back to where they came from. A pickup reserves one coin of bag space, flies to its target and
 * either commits that coin on landing or, when the flight is broken off, frees it again. Burst
 * coins come from a fixed pool and are launched by a gold bar's impacts, which the tests raise by
 * hand as collision events. Over a granular pile the same burst call launches nothing and shakes
 * the pile instead. Flight times are counted in frames of a sixtieth of a second.
 */
#include "tools/ToolSceneFixture.h"
#include "tools/coins/SurfaceCoinField.h"

#include "tools/coins/CoinObjectTemplates.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/PhysicsBurstCoin.h"
#include "tools/coins/PhysicsCoinBurstPool.h"
#include "tools/coins/ThrowableObject.h"

#include "coins/CoinAssets.h"
#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "coins/SurfaceCoinRenderer.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace velmora::test {
namespace {

/// A loose coin on the floor 3 m ahead of an intake 1.5 m up.
class LooseCoins : public ToolScene {
protected:
    // The coin's scale of 0.5 is deliberately not 1, so the tests can tell a return to its own
    // scale from a reset to full size.
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        intake = &engine::GameObject::Create("Intake");
        intake->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
        engine::GameObject& object = engine::GameObject::Create("Loose coin");
        object.GetTransform().SetPosition(start);
        object.GetTransform().SetLocalScale(engine::Vector3{0.5f});
        object.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        coin = &object.AddComponent<LooseCoinPickup>();
    }

    // True means the flight has started and one coin of bag space is held for it; false must leave
    // coin and bag as they were. With the default duration a flight takes 60 frames.
    bool Begin(ToolId tool, float duration = 1.0f) {
        return coin->BeginPickup(intake, CoinTransfer(&run(), nullptr, hud), tool, duration);
    }
    engine::Collider& Collider() const { return *coin->GetGameObject().GetComponent<engine::Collider>(); }
    const engine::Transform& Pose() const { return coin->GetTransform(); }

    engine::GameObject* intake = nullptr;
    LooseCoinPickup* coin = nullptr;
    engine::Vector3 start{0.0f, 0.1f, 3.0f};
};

// A flight of 0.5 s is 30 frames, so 40 frames take it past its landing. The reservation has to
// turn into exactly one carried coin and one message of 1 to the display, even though a second
// pickup was tried on the way.
TEST_F(LooseCoins, ALandingCommitsExactlyItsOneReservedCoin) {
    ASSERT_TRUE(Begin(ToolId::Hands, 0.5f));
    EXPECT_EQ(run().ReservedCarryCoins(), 1);
    EXPECT_FALSE(Collider().Enabled()) << "casts no longer find a coin on its way";
    EXPECT_FALSE(Begin(ToolId::Hands)) << "a flying coin is not picked up twice";
    Frames(40);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(hud->pickups, std::vector<int>{1});
}

TEST_F(LooseCoins, AFullBagLeavesTheCoinInPlaceWithNoReservation) {
    // The 25 coins have to fill the bag, which the next line confirms before the refusal is
    // tested.
    run().CollectCoinsImmediately(25);
    ASSERT_TRUE(run().IsCarryFull());
    EXPECT_FALSE(Begin(ToolId::Hands));
    EXPECT_EQ(coin->CarryReservation(), 0);
    EXPECT_FALSE(coin->Collecting());
    EXPECT_TRUE(Collider().Enabled());
    EXPECT_EQ(Pose().Position(), start);
}

// Both refusals must come before any bag space is reserved, since no flight would follow to commit
// or free it.
TEST_F(LooseCoins, PickupsWithoutATargetOrARunStateAreRefused) {
    EXPECT_FALSE(coin->BeginPickup(nullptr, CoinTransfer(&run(), nullptr, hud), ToolId::Hands, 1.0f));
    EXPECT_FALSE(coin->BeginPickup(intake, CoinTransfer(nullptr, nullptr, hud), ToolId::Hands, 1.0f));
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
}

// Twenty frames are a third of the one-second flight, so the coin is well away from its start.
// Switching it off must undo everything within the call, as no frame runs before the checks:
// position, scale, collider and reservation.
TEST_F(LooseCoins, ACoinSwitchedOffMidFlightReturnsToItsStartWithItsReservationFreed) {
    ASSERT_TRUE(Begin(ToolId::Shovel));
    Frames(20);
    ASSERT_NE(Pose().Position(), start);
    coin->GetGameObject().SetActive(false);
    EXPECT_EQ(Pose().Position(), start);
    EXPECT_EQ(Pose().LocalScale(), engine::Vector3{0.5f});
    EXPECT_TRUE(Collider().Enabled());
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    // The second pickup succeeds only if the cancelled one left no collecting state behind.
    coin->GetGameObject().SetActive(true);
    EXPECT_TRUE(Begin(ToolId::Hands)) << "it can be picked up later";
}

TEST_F(LooseCoins, AFlightWhoseTargetGoesAwayIsCancelled) {
    ASSERT_TRUE(Begin(ToolId::Hands));
    Frames(10);
    engine::Object::DestroyImmediate(*intake);
    // The coin notices the missing target in its own update, so one frame is needed after the
    // destruction.
    Frame();
    EXPECT_FALSE(coin->Collecting());
    EXPECT_EQ(Pose().Position(), start);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(run().CarriedCoins(), 0);
}

// The shrinking starts at 0.78 of the flight, which is between frames 46 and 47, so the samples at
// 46 and 52 frames lie on either side of it. The end scale of 0.1 is a fifth of the coin's own
// 0.5.
TEST_F(LooseCoins, AMagnetPickupStaysFullSizeUntilSeventyEightPercentThenFliesIntoTheTarget) {
    ASSERT_TRUE(Begin(ToolId::Magnet, 1.0f));
    Frames(46); // 0.767 of the flight
    EXPECT_NEAR(Pose().LocalScale().x, 0.5f, 1e-6f);
    Frames(6); // 0.867
    EXPECT_LT(Pose().LocalScale().x, 0.4f);
    Frames(9); // past the end
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    const engine::Vector3 end = Pose().Position();
    EXPECT_NEAR(engine::Vec3::Distance(end, intake->GetTransform().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(Pose().LocalScale().x, 0.1f, 1e-5f);
}

TEST_F(LooseCoins, AShovelPickupEndsAheadOfAndBelowTheTargetAtAFifthOfItsSize) {
    // Turning the target makes its forward direction differ from the world's, so an offset taken
    // along world axes would miss the expected point.
    intake->GetTransform().SetRotation(engine::Quat::Euler(0.0f, 90.0f, 0.0f));
    ASSERT_TRUE(Begin(ToolId::Shovel, 0.5f));
    // The flight lasts 30 frames; the extra one makes sure it has ended.
    Frames(31);
    const engine::Transform& goal = intake->GetTransform();
    const engine::Vector3 expected = goal.Position() + goal.Forward() * 0.24f - goal.Up() * 0.3f;
    EXPECT_NEAR(engine::Vec3::Distance(Pose().Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(Pose().LocalScale().x, 0.1f, 1e-5f);
}

// The expected counts agree with 2.2 coins for each metre a second, rounded and held between 8 and
// 28. At 10 m/s that gives 22, at 3 m/s 6.6 is raised to 8, and at 15 m/s 33 is cut to 28.
TEST(GoldBarImpacts, TheCoinsAskedGrowWithTheImpactSpeedWithinEightToTwentyEight) {
    struct Case {
        float speed;
        int coins;
    };
    const Case cases[] = {{2.6f, 8}, {3.0f, 8}, {5.0f, 11}, {10.0f, 22}, {12.5f, 28}, {15.0f, 28}};
    for (const Case& c : cases) {
        EXPECT_EQ(ThrowableObject::ImpactCoins(c.speed), c.coins) << c.speed << " m/s";
    }
}

/// A heightfield of 8 x 8 cells of 1 m with surface coins, a burst pool of 48 coins on it, and a gold bar.
class BurstCoins : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        engine::RenderSystem::StartHeadless();
        CoinAssets::Register();
        CoinObjectTemplates::Register();
        engine::Random::InitState(99);
        MakeFloor();
        field = &MakeSurfaceCoinField();
        surface = field->GetGameObject().GetComponent<SurfaceCoinRenderer>();
        // The struck collider is a child of the field's object while the wall stands apart from it
        // at x = 20; this is the difference between an impact on the field and one off it.
        engine::GameObject& struck = field->GetGameObject().CreateChild("Struck surface");
        struckCollider = &struck.AddComponent<engine::BoxCollider>();
        wall = MakeBox("Wall", {20.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}).GetComponent<engine::BoxCollider>();

        pool = &engine::GameObject::Create("Burst coins").AddComponent<PhysicsCoinBurstPool>();
        pool->Configure(CoinObjectTemplates::BurstCoinPath, PhysicsCoinBurstPool::DefaultCapacity);
        pool->Initialize(surface);
        bar = engine::SceneManager::Instantiate(CoinObjectTemplates::GoldBarPath)->GetComponent<ThrowableObject>();
        bar->Initialize(field, &run(), pool, nullptr, hud);
        // A kinematic bar doesn't fall, so the impacts it reports are those that Strike raises.
        bar->Body()->SetKinematic(true);
        point = field->GetColumnSurfacePosition(4, 4);
    }
    void TearDown() override {
        ToolScene::TearDown();
        engine::RenderSystem::Reset();
    }

    /// The bar strikes `other` at `speed` m/s, falling.
    void Strike(float speed, engine::Collider* other) {
        // The contact is built here and raised on the bar's own collider event, so the bar reacts
        // within this call and the launched coins can be counted straight after it, without a
        // physics step.
        engine::Collision contact;
        contact.collider = other;
        contact.relativeVelocity = {0.0f, speed, 0.0f};
        contact.contacts.push_back({point, engine::Vec3::Up, 0.0f});
        bar->GetGameObject().GetComponent<engine::Collider>()->CollisionEnter().Raise(contact);
    }
    // Counts the coins out of the pool, whether they lie loose or fly to a target. It holds only
    // while the pool is configured with its default capacity, as SetUp does.
    int Launched() const { return PhysicsCoinBurstPool::DefaultCapacity - pool->AvailableCount(); }
    // Lists the burst coins the lookup finds under the pool's object, without checking their state
    // here. The tests call it right after a strike and take the first entry as a launched coin.
    std::vector<PhysicsBurstCoin*> FreeCoins() const {
        std::vector<PhysicsBurstCoin*> free;
        for (auto* coin : pool->GetGameObject().GetComponentsInChildren<PhysicsBurstCoin>()) {
            free.push_back(coin);
        }
        return free;
    }

    CoinFieldManager* field = nullptr;
    SurfaceCoinRenderer* surface = nullptr;
    engine::BoxCollider* struckCollider = nullptr;
    engine::BoxCollider* wall = nullptr;
    PhysicsCoinBurstPool* pool = nullptr;
    ThrowableObject* bar = nullptr;
    engine::Vector3 point;
};

TEST_F(BurstCoins, ABarAtTenMetresASecondLaunchesTwentyTwoCoinsOnceWithinThreeTenthsOfASecond) {
    // SetUp doesn't draw, and the surface coins a burst takes its coins from are laid out at the
    // first drawing, so each burst test starts with a frame.
    Frame();
    Strike(10.0f, struckCollider);
    EXPECT_EQ(Launched(), 22);
    // Ten frames are about 0.17 s, inside the wait of 0.35 s. The pool still has 26 of its 48
    // coins, so a burst that wasn't ignored would show in the count.
    Frames(10);
    Strike(10.0f, struckCollider);
    EXPECT_EQ(Launched(), 22) << "a second impact within 0.35 s is ignored";
}

// All three strikes happen in the same frame. Had the one at 2.5 m/s or the one on the wall
// started the wait, the last would be ignored; instead 2.6 m/s launches the minimum of 8.
TEST_F(BurstCoins, SlowImpactsAndImpactsOffTheFieldMakeNoCoinsAndStartNoWait) {
    Frame();
    Strike(2.5f, struckCollider);
    Strike(12.0f, wall);
    EXPECT_EQ(Launched(), 0);
    Strike(2.6f, struckCollider);
    EXPECT_EQ(Launched(), 8);
}

// The lifetime is only bracketed: all 22 coins are still out 3.75 s after the strike and all are
// back by 6.25 s. The loops read the engine's clock, so they don't depend on the length of a
// frame.
TEST_F(BurstCoins, AnUnpickedBurstCoinReturnsAfterItsLifetimeAndItsSurfaceCoinShowsAgain) {
    Frame();
    const double struck = engine::Time::time();
    Strike(10.0f, struckCollider);
    ASSERT_EQ(Launched(), 22);
    while (engine::Time::time() < struck + 3.75) {
        Frame();
    }
    EXPECT_EQ(Launched(), 22);
    while (engine::Time::time() < struck + 6.25) {
        Frame();
    }
    EXPECT_EQ(Launched(), 0);
    Strike(10.0f, struckCollider);
    EXPECT_EQ(Launched(), 22) << "the surface coins show again and burst again";
}

TEST_F(BurstCoins, ABurstCoinBelowTheFloorHeightReturnsAtOnce) {
    Frame();
    Strike(2.6f, struckCollider);
    ASSERT_EQ(Launched(), 8);
    PhysicsBurstCoin* fallen = FreeCoins().front();
    // Kinematic, the coin stays at the height it is given next instead of being moved by the
    // physics step.
    fallen->GetGameObject().GetComponent<engine::Rigidbody>()->SetKinematic(true);
    fallen->GetTransform().SetPosition({0.0f, -2.5f, 0.0f});
    Frame();
    // Seven shows that just the lowered coin went back, long before its lifetime ended.
    EXPECT_EQ(Launched(), 7);
}

TEST_F(BurstCoins, APickedBurstCoinTakesOneStockCoinIntoTheBag) {
    Frame();
    Strike(2.6f, struckCollider);
    PhysicsBurstCoin* coin = FreeCoins().front();
    // The stock is read after the strike, so the difference checked below belongs to the pickup
    // alone.
    const int stock = field->TotalRemaining();
    engine::GameObject& intake = engine::GameObject::Create("Intake");
    ASSERT_TRUE(coin->BeginPickup(&intake, field, CoinTransfer(&run(), nullptr, hud), ToolId::Hands, 0.3f));
    EXPECT_EQ(run().ReservedCarryCoins(), 1);
    // Half a second covers the flight of 0.3 s. Afterwards the coin has gone back to the pool as
    // well, which leaves 7 of the 8 out.
    Frames(30);
    EXPECT_EQ(field->TotalRemaining(), stock - 1);
    EXPECT_EQ(run().CarriedCoins(), 1);
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(Launched(), 7);
}

// Unlike a loose coin, which returns to its start, a burst coin whose flight is cancelled goes
// back to its pool, so 7 stay out. The refused pickup without a target must also leave the coin
// ready for the one that follows.
TEST_F(BurstCoins, ABurstFlightWhoseTargetGoesAwayIsCancelledAndTheCoinReturned) {
    Frame();
    Strike(2.6f, struckCollider);
    PhysicsBurstCoin* coin = FreeCoins().front();
    auto* intake = &engine::GameObject::Create("Intake");
    EXPECT_FALSE(coin->BeginPickup(nullptr, field, CoinTransfer(&run(), nullptr, hud), ToolId::Hands, 0.3f));
    ASSERT_TRUE(coin->BeginPickup(intake, field, CoinTransfer(&run(), nullptr, hud), ToolId::Hands, 0.3f));
    Frames(5);
    engine::Object::DestroyImmediate(*intake);
    Frame();
    EXPECT_EQ(run().ReservedCarryCoins(), 0);
    EXPECT_EQ(run().CarriedCoins(), 0);
    EXPECT_EQ(Launched(), 7);
}

/// The gold bar over a granular pile: impacts only shake the pile.
class GranularImpacts : public ToolScene {};

TEST_F(GranularImpacts, AnImpactAgitatesThePileAndMakesNoBurstCoins) {
    CoinObjectTemplates::Register();
    CoinAssets::Register();
    MakeFloor();
    MakePile(8, 10, {0.0f, 0.0f, 0.0f});
    auto& pool = engine::GameObject::Create("Burst coins").AddComponent<PhysicsCoinBurstPool>();
    pool.Configure(CoinObjectTemplates::BurstCoinPath, 8);
    // There is no surface renderer in this scene; the pile set on the next line is what the burst
    // acts on.
    pool.Initialize(nullptr);
    pool.SetGranularPile(pile);
    // The counts are copied because the burst changes the model they are read from.
    const std::vector<int> before(pile->Model()->Counts().begin(), pile->Model()->Counts().end());
    const int total = field->TotalRemaining();
    // Half a column above the middle column's top, so the point lies in the column's air space.
    const engine::Vector3 top = PileTop(4, 4);
    pool.Burst(top + engine::Vector3{0.0f, 0.02f, 0.0f}, {0.0f, -10.0f, 0.0f}, 22);
    // The whole pool is still available although 22 coins were asked for.
    EXPECT_EQ(pool.AvailableCount(), 8);
    EXPECT_EQ(field->TotalRemaining(), total) << "a shake moves coins, never takes them";
    const std::vector<int> after(pile->Model()->Counts().begin(), pile->Model()->Counts().end());
    EXPECT_NE(before, after);
}

} // namespace
} // namespace velmora::test
