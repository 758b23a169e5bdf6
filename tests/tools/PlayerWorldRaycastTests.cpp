/*
 * Places named boxes in front of a player and checks which collider the coin blocker, pickup and
 * interaction casts keep. What a cast passes through depends on marker components on a parent, on
 * object names and on size, so the scenes vary those while most rays run along +z from the origin.
 * A far wall gives a known reading when everything nearer is ignored. Engine state is global,
 * which is why it is reset around each test and again between table rows that rebuild the scene.
 */
#include "tools/PlayerWorldRaycast.h"

#include "tools/IDepositHopper.h"
#include "tools/IPickupFixture.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Carries both interfaces at once: IPickupFixture marks the machine as something coin casts see
// through, and IDepositHopper puts it under the deposit radius when it is aimed at for
// interaction.
class DepositHopper : public engine::Component, public IPickupFixture, public IDepositHopper {
public:
    bool IsUnlocked() const override { return true; }
    void SetInteractionHeld(bool) override {}
};

// A player at the origin looking along +z, and a wall 6 m ahead that stops every cast.
class PlayerCasts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        player = &engine::GameObject::Create("Player");
        // The ray origin lies inside this box, so a cast that did not skip the player's own
        // children could stop at once.
        Box(*player, "Body", {0.0f, 0.0f, 0.0f}, {0.6f, 1.8f, 0.6f});
        // The near face is at 6 - 0.25 = 5.75 m, the distance that the blocker tests expect when
        // nothing nearer counts.
        Box(engine::GameObject::Create("Back wall"), "Wall", {0.0f, 0.0f, 6.0f}, {10.0f, 10.0f, 0.5f});
    }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        engine::SceneManager::Reset();
        engine::SceneManager::ClearRegistrations();
        engine::Routines::Reset();
        engine::Time::Reset();
        engine::Physics::Reset();
    }

    /// A box collider on a new child of `parent` named `name`.
    static engine::BoxCollider& Box(engine::GameObject& parent, const std::string& name, const engine::Vector3& centre,
                                    const engine::Vector3& size) {
        // The collider goes on a child, so a name or marker given to `parent` is one level above
        // the object that a ray hits. Callers use the returned collider to make it a trigger or to
        // compare addresses.
        engine::GameObject& object = parent.CreateChild(name);
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A coin: a small box under a coin field.
    static engine::BoxCollider& Coin(const engine::Vector3& centre) {
        // The marker component is on the field and not on the box, so the returned collider counts
        // as a coin through its parent.
        engine::GameObject& field = engine::GameObject::Create("Coin field");
        field.AddComponent<CoinFieldManager>();
        return Box(field, "Coin", centre, {0.1f, 0.1f, 0.1f});
    }

    /// What the pickup aim along +z from the origin keeps within 5 m, or null.
    const engine::Collider* Pickup(float& distance) {
        engine::RaycastHit hit;
        // The 5 m reach ends short of the back wall at 5.75 m, so the wall cannot turn up as a
        // result and an empty aim gives null.
        const bool found = casts.CastPickup(player->GetTransform(), engine::Ray({0, 0, 0}, {0, 0, 1}), 5.0f, hit);
        distance = hit.distance;
        return found ? hit.collider : nullptr;
    }

    float Blocker() {
        engine::RaycastHit hit;
        // With a 20 m reach the back wall is always in range, so a miss is a failure in itself.
        // The distance is returned even then.
        EXPECT_TRUE(casts.CastCoinBlocker(player->GetTransform(), engine::Ray({0, 0, 0}, {0, 0, 1}), 20.0f, hit));
        return hit.distance;
    }

    engine::GameObject* player = nullptr;
    PlayerWorldRaycast casts;
};

TEST_F(PlayerCasts, TheCoinBlockerIsTheNearestSolidThatIsNeitherThePlayerNorACoinNorAFixture) {
    EXPECT_NEAR(Blocker(), 5.75f, 1e-3f) << "the player's own body is skipped";

    engine::GameObject& pile = engine::GameObject::Create("Granular pile");
    Box(pile, "Coin surface", {0, 0, 1}, {2, 2, 0.2f});
    {
        // The component is added and given its volume and inventory inside this scope, so its
        // configuration is complete before the scope closes.
        engine::BuildScope build;
        auto& component = pile.AddComponent<GranularCoinPile>();
        component.ConfigureVolume(8, 0.245f, 0.055f);
        component.ConfigureInventory(8 * 8 * 6, 0);
    }
    engine::GameObject& field = engine::GameObject::Create("Coin field");
    field.AddComponent<CoinFieldManager>();
    Box(field, "Loose heap", {0, 0, 1.5f}, {2, 2, 0.2f});
    engine::GameObject& station = engine::GameObject::Create("Deposit station");
    station.AddComponent<DepositHopper>();
    Box(station, "Hopper", {0, 0, 2}, {2, 2, 0.2f});
    // At 0.3 m this rail is still see-through. The one added at the end has the same names and
    // differs in depth, 0.5 m, so thickness alone makes it a blocker, with its near face at 4.5 -
    // 0.25 = 4.25 m.
    Box(engine::GameObject::Create("Gallery rail"), "Bar", {0, 0, 3}, {2, 2, 0.3f});
    Box(engine::GameObject::Create("Column footing"), "Column footing", {0, 0, 3.5f}, {0.8f, 2, 0.2f});
    Box(engine::GameObject::Create("Trigger"), "Volume", {0, 0, 4}, {2, 2, 0.2f}).SetTrigger(true);
    EXPECT_NEAR(Blocker(), 5.75f, 1e-3f) << "coins, fixtures, railings, supports and triggers are seen through";

    Box(engine::GameObject::Create("Gallery rail"), "Bar", {0, 0, 4.5f}, {2, 2, 0.5f});
    EXPECT_NEAR(Blocker(), 4.25f, 1e-3f) << "a rail half a metre thick is a wall";
}

TEST_F(PlayerCasts, FixturesAreMarkedMachinesOpenRailingsAndSlimSupports) {
    engine::GameObject& station = engine::GameObject::Create("Deposit station");
    station.AddComponent<DepositHopper>();
    // "Lid" has no marker and is 1 m thick; it counts as a fixture through the component on its
    // parent.
    EXPECT_TRUE(PlayerWorldRaycast::IsPickupFixture(Box(station, "Lid", {}, {1, 1, 1})));

    // The match is on the parent's name and ignores case. A length of 3 m does no harm, because
    // the other two sides are 0.3 m.
    EXPECT_TRUE(PlayerWorldRaycast::IsOpenRailing(
        Box(engine::GameObject::Create("Upper BALUSTER"), "Part", {}, {3, 0.3f, 0.3f})));
    EXPECT_TRUE(PlayerWorldRaycast::IsOpenRailing(
        Box(engine::GameObject::Create("Gallery post"), "Part", {}, {0.2f, 2, 0.2f})));
    // Same size as the accepted "Gallery post"; the added letter alone changes the answer, so
    // "post" is not matched as a mere fragment of a name.
    EXPECT_FALSE(PlayerWorldRaycast::IsOpenRailing(
        Box(engine::GameObject::Create("Gallery posts"), "Part", {}, {0.2f, 2, 0.2f})));
    engine::BoxCollider& scaled = Box(engine::GameObject::Create("Handrail"), "Part", {}, {1, 1, 0.2f});
    // Thickness is judged after scaling: 0.2 m times 2 gives 0.4 m, which is too thick, while 0.3
    // m passed above.
    scaled.GetTransform().SetLocalScale({1, 1, 2});
    EXPECT_FALSE(PlayerWorldRaycast::IsOpenRailing(scaled)) << "0.4 m thick once scaled";
    engine::GameObject& ball = engine::GameObject::Create("Rail knob");
    // A sphere qualifies as well, here 0.2 m across, and this time the name is on the collider's
    // own object.
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    EXPECT_TRUE(PlayerWorldRaycast::IsOpenRailing(*ball.GetComponent<engine::Collider>()));

    engine::GameObject& frame = engine::GameObject::Create("Shaft");
    // A support needs both a fitting name and a slim shape. Widening the same frame from 0.9 m to
    // 1.2 m rules it out, and the slim "Masonry piers" fail on their name.
    EXPECT_TRUE(PlayerWorldRaycast::IsSteelSupport(Box(frame, "Continuous shaft frame", {}, {0.9f, 8, 0.5f})));
    EXPECT_FALSE(PlayerWorldRaycast::IsSteelSupport(Box(frame, "Continuous shaft frame", {}, {1.2f, 8, 0.5f})));
    EXPECT_FALSE(PlayerWorldRaycast::IsSteelSupport(Box(frame, "Masonry piers", {}, {0.5f, 8, 0.5f})));
    EXPECT_FALSE(PlayerWorldRaycast::IsPickupFixture(Box(frame, "Crate", {}, {1, 1, 1})));
}

TEST_F(PlayerCasts, APickupFindsACoinOnTheRayThenACoinBesideItButNeverOneBehindAWall) {
    struct Case {
        const char* name;
        engine::Vector3 coin;
        float wallZ; // 0: no wall
        bool found;
    };
    // The coin is 0.1 m wide, so its nearest edge is 0.15 m from the ray in the second row and
    // 0.35 m in the third. The wall spans x = 0 to 1 at z = 2 and so covers the coin at x = 0.2.
    // The last coin's near face, at 5.45 m, is past the 5 m reach.
    const Case cases[] = {
        {"on the ray", {0, 0, 3}, 0, true},
        {"0.2 m beside the ray, within the assist sphere", {0.2f, 0, 3}, 0, true},
        {"0.4 m beside the ray", {0.4f, 0, 3}, 0, false},
        {"beside the ray behind a wall", {0.2f, 0, 3}, 2.0f, false},
        {"on the ray beyond the reach", {0, 0, 5.5f}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh scene, or a coin or wall from an earlier row could answer the
        // cast.
        TearDown();
        SetUp();
        const engine::Collider& coin = Coin(c.coin);
        if (c.wallZ > 0) {
            Box(engine::GameObject::Create("Wall"), "Wall", {0.5f, 0, c.wallZ}, {1.0f, 3, 0.2f});
        }
        float distance = 0;
        // Comparing addresses makes a hit on the wall count as "not found", just as null does.
        EXPECT_EQ(Pickup(distance) == &coin, c.found);
    }
}

TEST_F(PlayerCasts, PickupsSeeThroughARailThirtyCentimetresThickButNotHalfAMetre) {
    struct Case {
        float thickness;
        bool seesCoin;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.thickness);
        TearDown();
        SetUp();
        const engine::Collider& coin = Coin({0, 0, 3});
        Box(engine::GameObject::Create("Gallery rail"), "Bar", {0, 0, 2}, {2, 2, c.thickness});
        float distance = 0;
        const engine::Collider* found = Pickup(distance);
        // Something must be hit in both rows: with the thick rail the cast reports the collider in
        // the way instead of coming back empty.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found == &coin, c.seesCoin);
    }
}

TEST_F(PlayerCasts, ACastPastMoreThanSixteenSkippedCollidersStillKeepsTheNearestWall) {
    for (int k = 0; k < 20; ++k) {
        // The twenty coins run from z = 0.5 to 0.5 + 0.2 * 19 = 4.3, all nearer than the wall. A
        // cast that gave up after its first sixteen hits would not get as far as the wall.
        Coin({0, 0, 0.5f + 0.2f * static_cast<float>(k)});
    }
    EXPECT_NEAR(Blocker(), 5.75f, 1e-3f);
}

TEST_F(PlayerCasts, AHopperIsInteractedWithOnlyFromWithinTheDepositRadiusAndOtherThingsWithinThreeAndAHalfMetres) {
    engine::GameObject& station = engine::GameObject::Create("Deposit station");
    station.GetTransform().SetPosition({0, 0, 5});
    station.AddComponent<DepositHopper>();
    // The intake's near face is at 4.9 m, but the station itself is at 5 m. A radius of 4.95 m
    // reaches the face and is still refused, so the distance that counts is the one to the
    // machine.
    Box(station, "Intake", {0, 0, 5}, {2, 2, 0.2f}).SetTrigger(true);
    const engine::Ray aim({0, 0, 0}, {0, 0, 1});
    engine::RaycastHit hit;
    EXPECT_FALSE(casts.CastInteraction(player->GetTransform(), aim, 4.95f, hit)) << "the machine is 5 m away";
    // A refused cast must also leave the hit without a collider, so a caller cannot pick up the
    // rejected machine from it.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(casts.CastInteraction(player->GetTransform(), aim, 6.0f, hit)) << "the intake is a trigger";
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);

    Box(engine::GameObject::Create("Terminal"), "Screen", {0, 0, 3.4f}, {1, 1, 0.2f});
    EXPECT_TRUE(casts.CastInteraction(player->GetTransform(), aim, 4.0f, hit)) << "3.3 m away";
    // At x = 2 this screen is clear of the first terminal and of the intake. Its face is 3.6 m
    // away, inside the 4 m deposit radius passed in, yet refused: that radius does not extend the
    // 3.5 m limit for other things.
    Box(engine::GameObject::Create("Far terminal"), "Screen", {2, 0, 3.7f}, {1, 1, 0.2f});
    EXPECT_FALSE(casts.CastInteraction(player->GetTransform(), engine::Ray({2, 0, 0}, {0, 0, 1}), 4.0f, hit))
        << "3.6 m away";
}

} // namespace
} // namespace velmora
