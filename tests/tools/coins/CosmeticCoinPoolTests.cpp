/*
 * Checks the flying coins that show a pickup, from the request to the landing. The pool lends out
 * a fixed set of coins and refuses when none is free; a coin may wait, then moves towards its
 * target, lands, goes back to the pool and calls the caller back. The tests tick single coins by
 * hand, so time moves only as far as a test asks. The random seed is fixed, and jittered values
 * are checked against ranges. The tool decides the path, the delay and the end point.
 */
#include "tools/coins/CosmeticCoin.h"
#include "tools/coins/CosmeticCoinPool.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace velmora::test {
namespace {

constexpr const char* CoinTemplate = "Tests/FlyingCoin";
constexpr float Step = 1.0f / 120.0f;

/// A pool of the default 96 coins whose coins are drawn at scale 2, a target 4 m ahead of the start and 2 m up,
/// turned so that its own axes are not the world's.
class FlyingCoins : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Random::InitState(4242);
        engine::SceneManager::RegisterTemplate(CoinTemplate, [](engine::GameObject& root) {
            root.AddComponent<CosmeticCoin>();
            // A scale other than 1 shows whether the flight's shrinking multiplies the template's
            // own scale or overwrites it.
            root.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        });
        pool = &engine::GameObject::Create("Flying coins").AddComponent<CosmeticCoinPool>();
        pool->Configure(CoinTemplate, CosmeticCoinPool::DefaultCapacity);
        target = &engine::GameObject::Create("Target");
        target->GetTransform().SetPosition({1.0f, 2.0f, 4.0f});
        target->GetTransform().SetRotation(engine::Quat::Euler(10.0f, 30.0f, 0.0f));
    }

    // Finds a coin by its child name. Tests that pass the launch number as the index rely on the
    // pool lending its coins in order, with a landed coin going to the back of the queue.
    CosmeticCoin& Coin(int index) const {
        char name[24];
        std::snprintf(name, sizeof name, "Flying Coin %02d", index);
        return *pool->GetGameObject().FindChild(name)->GetComponent<CosmeticCoin>();
    }
    bool Fly(ToolId tool, float duration, std::function<void()> arrived = {}, bool exact = false,
             std::optional<engine::Vector3> excavation = std::nullopt) {
        return pool->FlyCoin(start, engine::Quat::Identity, target, tool, duration, std::move(arrived), exact,
                             std::nullopt, excavation);
    }
    /// Ticks `coin` until it has run `seconds` of its flight.
    static void Run(CosmeticCoin& coin, float seconds) {
        // The small slack lets rounding in the sum still count the last full step.
        for (float done = 0.0f; done + Step <= seconds + 1e-6f; done += Step) {
            coin.Tick(Step);
        }
    }
    // One tick longer than the wait and the flight together, so a single oversized step must
    // finish both.
    static void Land(CosmeticCoin& coin) { coin.Tick(coin.Delay() + coin.Duration() + 1.0f); }
    static void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    // The offsets follow the target's own axes. As the target is turned, offsets taken along the
    // world's axes would miss this point.
    engine::Vector3 NonExactEnd() const {
        const engine::Transform& goal = target->GetTransform();
        return goal.Position() + goal.Forward() * 0.24f - goal.Up() * 0.3f;
    }

    CosmeticCoinPool* pool = nullptr;
    engine::GameObject* target = nullptr;
    engine::Vector3 start{0.0f, 0.5f, 0.0f};
};

TEST_F(FlyingCoins, TheNinetySeventhRequestIsRefusedWithoutDrawingOrCallingBack) {
    for (int k = 0; k < 96; ++k) {
        ASSERT_TRUE(Fly(ToolId::Hands, 0.5f));
    }
    EXPECT_EQ(pool->AvailableCount(), 0);
    // The refused request runs from a known seed. If the next value equals the first value of that
    // seed, the request drew nothing.
    engine::Random::InitState(77);
    int called = 0;
    EXPECT_FALSE(Fly(ToolId::Hands, 0.5f, [&called] { ++called; }));
    const float next = engine::Random::Value();
    engine::Random::InitState(77);
    EXPECT_EQ(next, engine::Random::Value()) << "a refused request draws no random number";
    EXPECT_EQ(called, 0);

    // One landing frees exactly one place, which the next request takes again.
    Land(Coin(0));
    EXPECT_EQ(pool->AvailableCount(), 1);
    EXPECT_TRUE(Fly(ToolId::Hands, 0.5f));
    EXPECT_EQ(pool->AvailableCount(), 0);
}

TEST_F(FlyingCoins, TheCoinsAreMadeOnceAsNamedSwitchedOffChildren) {
    pool->Initialize();
    // The second call must add nothing, or there would be 192 children.
    pool->Initialize();
    EXPECT_EQ(pool->GetGameObject().ChildCount(), 96u);
    EXPECT_EQ(pool->GetGameObject().Child(95).Name(), "Flying Coin 95");
    EXPECT_FALSE(pool->GetGameObject().Child(0).ActiveSelf());
    EXPECT_EQ(pool->AvailableCount(), 96);
}

TEST_F(FlyingCoins, APoolWithoutATemplateRefusesEveryRequest) {
    auto& bare = engine::GameObject::Create("Bare").AddComponent<CosmeticCoinPool>();
    EXPECT_FALSE(bare.FlyCoin(start, engine::Quat::Identity, target, ToolId::Hands, 0.5f));
    EXPECT_EQ(bare.AvailableCount(), 0);
}

TEST_F(FlyingCoins, DurationsHaveAFloorAndAJitterOfTenPercent) {
    ASSERT_TRUE(Fly(ToolId::Hands, 0.0f));
    EXPECT_EQ(Coin(0).Duration(), CosmeticCoin::MinimumDuration);
    // Equality holds only if the jitter cannot move the result off the floor. The line above ties
    // the duration to the constant, and this one pins the constant's value.
    EXPECT_EQ(Coin(0).Duration(), 0.12f);
    for (int k = 1; k <= 40; ++k) {
        // Coin 0 is still flying, so these launches take coins 1 to 40. A tenth either way of 0.5
        // s gives 0.45 to 0.55 s.
        ASSERT_TRUE(Fly(ToolId::Hands, 0.5f));
        EXPECT_GE(Coin(k).Duration(), 0.45f - 1e-6f);
        EXPECT_LE(Coin(k).Duration(), 0.55f + 1e-6f);
    }
}

TEST_F(FlyingCoins, AMagnetCoinWaitsInvisibleThenFliesExactlyIntoTheTarget) {
    bool waited = false;
    for (int k = 0; k < 30; ++k) {
        // Asks for a non-exact flight, but the magnet makes it exact all the same.
        ASSERT_TRUE(Fly(ToolId::Magnet, 0.9f, {}, false));
        CosmeticCoin& coin = Coin(k);
        EXPECT_TRUE(coin.ExactTarget());
        EXPECT_GE(coin.Delay(), 0.0f);
        EXPECT_LE(coin.Delay(), 0.42f);
        // With more than two steps of delay, one tick is sure to leave the coin waiting, so it
        // must still be at the start with no size.
        if (coin.Delay() > 2.0f * Step) {
            waited = true;
            coin.Tick(Step);
            ExpectNear(coin.GetTransform().Position(), start);
            ExpectNear(coin.GetTransform().LocalScale(), engine::Vec3::Zero);
        }
        Land(coin);
        ExpectNear(coin.GetTransform().Position(), target->GetTransform().Position());
        ExpectNear(coin.GetTransform().LocalScale(), engine::Vec3::Zero);
    }
    EXPECT_TRUE(waited) << "some of thirty magnet coins wait out a delay";
}

TEST_F(FlyingCoins, AShovelCoinFliesAStraightLineSpinningAt640DegreesASecond) {
    ASSERT_TRUE(Fly(ToolId::Shovel, 1.0f));
    CosmeticCoin& coin = Coin(0);
    const engine::Vector3 end = NonExactEnd();
    const engine::Vector3 line = engine::Vec3::Normalize(end - start);
    // Eight ticks make 0.8 s, while the shortest jittered flight is 0.9 s, so the coin is in the
    // air for all of them.
    for (int k = 0; k < 8; ++k) {
        const engine::Quaternion before = coin.GetTransform().Rotation();
        coin.Tick(0.1f);
        const engine::Vector3 along = coin.GetTransform().Position() - start;
        // Taking away the part along the line leaves the sideways drift, which must be nearly
        // zero.
        const engine::Vector3 across = along - line * glm::dot(along, line);
        EXPECT_LT(engine::Vec3::Magnitude(across), 1e-4f) << "no arc off the straight line";
        // In 0.1 s, 640 degrees a second gives 64 degrees about x, and 0.66 of that, 42.24
        // degrees, about y. The turn is multiplied on the right, so it is about the coin's own
        // axes.
        const engine::Quaternion expected = before * engine::Quat::Euler(64.0f, 0.66f * 64.0f, 0.0f);
        EXPECT_LT(engine::Quat::Angle(coin.GetTransform().Rotation(), expected), 0.05f);
    }
}

TEST_F(FlyingCoins, ANonExactCoinEndsAtTwentyTwoPercentAheadOfAndBelowItsTarget) {
    ASSERT_TRUE(Fly(ToolId::Hands, 0.5f));
    CosmeticCoin& coin = Coin(0);
    Land(coin);
    ExpectNear(coin.GetTransform().Position(), NonExactEnd());
    // The coin shrinks to 22 percent of the template's scale of 2, which is 0.44.
    ExpectNear(coin.GetTransform().LocalScale(), engine::Vector3{0.44f, 0.44f, 0.44f});
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf());
}

TEST_F(FlyingCoins, AnExcavationCoinIsEjectedOutwardAndUpFirstEvenForTheMagnet) {
    const engine::Vector3 centre{-1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Fly(ToolId::Magnet, 1.0f, {}, false, centre));
    CosmeticCoin& coin = Coin(0);
    EXPECT_EQ(coin.Delay(), 0.0f);
    // The ejection ends at 42 percent of the flight, so here the offset from the start is the
    // whole ejection, before the coin turns to its target.
    coin.Tick(0.42f * coin.Duration());
    const engine::Vector3 ejection = coin.GetTransform().Position() - start;
    // Away from the centre along +x only, by 0.12..0.38 m, and 0.55..0.95 m up.
    EXPECT_NEAR(ejection.z, 0.0f, 1e-4f);
    EXPECT_GE(ejection.x, 0.12f - 1e-4f);
    EXPECT_LE(ejection.x, 0.38f + 1e-4f);
    EXPECT_GE(ejection.y, 0.55f - 1e-4f);
    EXPECT_LE(ejection.y, 0.95f + 1e-4f);
}

TEST_F(FlyingCoins, ACoinWhoseTargetIsDestroyedStillLandsOnceWhereItStarted) {
    int called = 0;
    ASSERT_TRUE(Fly(ToolId::Vacuum, 0.6f, [&called] { ++called; }));
    CosmeticCoin& coin = Coin(0);
    // Lets the coin leave its start first, so that ending there shows the fallback and not a coin
    // that never moved.
    Run(coin, 0.2f);
    engine::Object::DestroyImmediate(*target);
    Land(coin);
    ExpectNear(coin.GetTransform().Position(), start);
    EXPECT_EQ(called, 1);
    // A tick after the landing must neither call back again nor return the coin twice.
    coin.Tick(1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(pool->AvailableCount(), 96);
}

TEST_F(FlyingCoins, ACallbackRelaunchingFromAFullPoolGetsTheCoinThatLanded) {
    bool relaunched = false;
    // The coin must be back in the pool before the callback runs, or this request would be
    // refused. It must also be switched off before the callback, or the new flight would be
    // hidden.
    ASSERT_TRUE(Fly(ToolId::Hands, 0.5f, [this, &relaunched] { relaunched = Fly(ToolId::Shovel, 0.5f); }));
    for (int k = 1; k < 96; ++k) {
        ASSERT_TRUE(Fly(ToolId::Hands, 0.5f));
    }
    CosmeticCoin& first = Coin(0);
    Land(first);
    EXPECT_TRUE(relaunched);
    EXPECT_TRUE(first.GetGameObject().ActiveSelf()) << "the landed coin flies again";
    EXPECT_EQ(pool->AvailableCount(), 0);
}

} // namespace
} // namespace velmora::test
