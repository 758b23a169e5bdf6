/*
 * Drives a character controller through small box scenes and checks where it ends up, whether it
 * is grounded and which collision flags it reports. The fixture lays a floor with its top at y =
 * 0, and its helpers place a character by its feet, build ramps and simulate walking under
 * gravity. Tests usually let the character settle first, because grounding comes from moving and a
 * new character is not grounded. Loops over several cases reset the engine and rebuild the scene,
 * as SetUp runs once per test, not once per case.
 */
#include "PhysicsTestFixture.h"

#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"

#include <cmath>

namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::GameObject;
using engine::Physics;
using engine::Vector3;

// The default capsule: 2 m tall, radius 0.5, skin 0.08, step 0.3, slope limit 45 degrees; its object's position
// is the capsule's centre, so its feet are 1 m below it.
class CharacterControllerTest : public velmora::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    // Takes the position of the feet and raises it by 1 m to get the centre. Tests pass a height
    // slightly above the ground so that the capsule does not start in contact with it.
    static CharacterController& MakeCharacter(const Vector3& feet) {
        GameObject& body = GameObject::Create("player");
        body.GetTransform().SetPosition(feet + Vector3{0, 1, 0});
        return body.AddComponent<CharacterController>();
    }

    static float Feet(const CharacterController& character) {
        return character.GetGameObject().GetTransform().Position().y - 1.0f;
    }
    static Vector3 Position(const CharacterController& character) {
        return character.GetGameObject().GetTransform().Position();
    }

    /// Walks like the player's body: a horizontal velocity, gravity of 24 m/s^2, and -2 m/s while grounded.
    static void Walk(CharacterController& character, const Vector3& velocity, float seconds) {
        // Move takes a displacement, so velocities are multiplied by this step. In the air the
        // fall speeds up by 24 / 60 = 0.4 m/s per step.
        const float step = 1.0f / 60.0f;
        float vertical = 0.0f;
        for (float t = 0.0f; t < seconds; t += step) {
            if (character.isGrounded()) {
                vertical = std::min(vertical, -2.0f);
            } else {
                vertical -= 24.0f * step;
            }
            character.Move((velocity + Vector3{0, vertical, 0}) * step);
            // Landing discards the speed built up in the fall and leaves the small downward press
            // that keeps contact with the ground.
            if (character.isGrounded() && vertical < 0.0f) {
                vertical = -2.0f;
            }
        }
    }

    /// A ramp rising towards +z from a foot line at z = 2 on the floor.
    static void MakeRamp(float degrees) {
        const float length = 8.0f;
        // A positive turn about right tips forward downwards, so the angle is negated to raise the
        // +z end.
        const engine::Quaternion tilt = engine::Quat::AngleAxis(-degrees, engine::Vec3::Right);
        // This is the lower edge of the box's top face, relative to the box's centre. Subtracting
        // it from (0, 0, 2) places the centre so that the edge lies on the floor there, whatever
        // the angle.
        const Vector3 lowerTopEdge = tilt * Vector3{0, 0.5f, -length / 2};
        MakeBox("ramp", Vector3{0, 0, 2} - lowerTopEdge, {4, 1, length}, tilt);
    }
};

TEST_F(CharacterControllerTest, ADroppedCharacterLandsAndIsGrounded) {
    CharacterController& character = MakeCharacter({0, 3, 0});
    EXPECT_FALSE(character.isGrounded());
    Walk(character, {0, 0, 0}, 2.0f);
    EXPECT_TRUE(character.isGrounded());
    EXPECT_TRUE(HasFlag(character.LastCollisionFlags(), CollisionFlags::Below));
    // A resting capsule floats above the floor by its skin, so the feet settle at 0.08 rather than
    // 0.
    EXPECT_NEAR(Feet(character), character.SkinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, SlopesAreClimbedUpToTheSlopeLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case test : {Case{30, true}, Case{50, false}}) {
        SCOPED_TRACE(test.degrees);
        ResetEngine();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        MakeRamp(test.degrees);
        CharacterController& character = MakeCharacter({0, 0.1f, 0});
        Walk(character, {0, 0, 4}, 1.5f);
        if (test.climbs) {
            // On the ramp the capsule rides its surface, about (z - 2) tan 30 high (the top is at z = 8.9).
            EXPECT_GT(Position(character).z, 5.0f);
            EXPECT_GT(Feet(character), 1.5f);
            EXPECT_TRUE(character.isGrounded());
        } else {
            // Being stopped means staying near floor height and short of the ramp's foot line at z
            // = 2.
            EXPECT_LT(Feet(character), 0.2f);
            EXPECT_LT(Position(character).z, 2.0f);
        }
    }
}

TEST_F(CharacterControllerTest, LedgesAreSteppedOntoUpToTheStepOffset) {
    struct Case {
        float height;
        bool stepsUp;
    };
    // A height equal to the step offset of 0.3 still counts as climbable.
    for (const Case test : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(test.height);
        ResetEngine();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        // The ledge spans z from 2 to 10, and its front face is what the character meets.
        MakeBox("ledge", {0, test.height / 2, 6}, {4, test.height, 8});
        CharacterController& character = MakeCharacter({0, 0.1f, 0});
        Walk(character, {0, 0, 3}, 3.0f);
        if (test.stepsUp) {
            EXPECT_NEAR(Feet(character), test.height + character.SkinWidth(), 0.01f);
            EXPECT_GT(Position(character).z, 4.0f);
        } else {
            EXPECT_NEAR(Feet(character), character.SkinWidth(), 0.01f);
            // The capsule's front, not its centre, meets the face at z = 2, so the centre must
            // stay short of 1.5.
            EXPECT_LT(Position(character).z, 2.0f - character.Radius());
            EXPECT_TRUE(HasFlag(character.LastCollisionFlags(), CollisionFlags::Sides));
        }
        EXPECT_TRUE(character.isGrounded());
    }
}

TEST_F(CharacterControllerTest, WalkingDownASlopeStaysGroundedOnEveryFrameAtAnyFrameRate) {
    // Down a 32 degree flank at 6 m/s the ground falls away by 6 tan 32 = 3.75 m/s, faster than the body's -2 m/s
    // press: without following the ground down the capsule would leave it on every other frame.
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        ResetEngine();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        MakeRamp(32.0f);
        // The ramp is 5 tan 32 = 3.12 m high at z = 7, so the character starts about 0.3 m above
        // it and settles before the counting begins.
        CharacterController& character = MakeCharacter({0, 3.4f, 7.0f});
        Walk(character, {0, 0, 0}, 0.5f);
        ASSERT_TRUE(character.isGrounded());
        const float step = 1.0f / fps;
        int airborne = 0;
        // The run stops at z = 3, before the ramp meets the floor; the time limit ends the loop if
        // the character gets stuck.
        for (float t = 0.0f; Position(character).z > 3.0f && t < 2.0f; t += step) {
            // At 30 frames per second the ground drops 0.125 m in a frame while this press covers
            // 0.067 m, so the controller has to make up the difference itself.
            character.Move(Vector3{0, 0, -6.0f} * step + Vector3{0, -2.0f, 0} * step);
            airborne += character.isGrounded() ? 0 : 1;
        }
        EXPECT_EQ(airborne, 0);
        EXPECT_LT(Position(character).z, 3.0f);
        // The round bottom touches the slope uphill of the centre, which lifts the feet by 0.5 (1
        // / cos 32 - 1) = 0.09 m, and the skin adds more; the tolerance allows for both.
        EXPECT_NEAR(Feet(character), (Position(character).z - 2.0f) * std::tan(32.0f * engine::Mathf::Deg2Rad), 0.2f);
    }
}

TEST_F(CharacterControllerTest, GroundFallingAwayIsFollowedDownByTheStepOffsetAndADeeperDropIsAFall) {
    struct Case {
        float height;
        bool follows;
    };
    for (const Case test : {Case{0.25f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(test.height);
        ResetEngine();
        MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        // The ledge ends at z = 0. The character starts 1 m behind that edge and moves 5 cm a
        // frame, so it crosses it well within the 30 frames.
        MakeBox("ledge", {0, test.height / 2, -4}, {4, test.height, 8});
        CharacterController& character = MakeCharacter({0, test.height + 0.05f, -1.0f});
        Walk(character, {0, 0, 0}, 0.3f);
        ASSERT_TRUE(character.isGrounded());
        bool everAirborne = false;
        for (int frame = 0; frame < 30; ++frame) {
            character.Move(Vector3{0, 0, 3.0f} / 60.0f + Vector3{0, -2.0f, 0} / 60.0f);
            everAirborne = everAirborne || !character.isGrounded();
        }
        EXPECT_GT(Position(character).z, 0.5f);
        // A drop of 0.25 is within the step offset and must not show a single airborne frame,
        // while 0.6 must show at least one.
        EXPECT_EQ(everAirborne, !test.follows);
        if (test.follows) {
            EXPECT_NEAR(Feet(character), character.SkinWidth(), 0.01f);
        }
    }
}

TEST_F(CharacterControllerTest, AJumpOffAnEdgeIsNotPulledBackDown) {
    MakeBox("ledge", {0, 0.1f, -4}, {4, 0.2f, 8});
    CharacterController& character = MakeCharacter({0, 0.25f, -0.5f});
    Walk(character, {0, 0, 0}, 0.3f);
    ASSERT_TRUE(character.isGrounded());
    const float before = Feet(character);
    // The rise is 8.9 / 60 = 0.15 m, within the 0.3 step offset, so following the ground down
    // regardless of upward motion would cancel the jump.
    character.Move(Vector3{0, 8.9f, 3.0f} / 60.0f);
    EXPECT_FALSE(character.isGrounded());
    EXPECT_GT(Feet(character), before);
}

TEST_F(CharacterControllerTest, AWallStopsTheCharacterAndItSlidesAlongIt) {
    MakeBox("wall", {0, 2, 3}, {40, 4, 1});
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    Walk(character, {2, 0, 2}, 2.0f);
    // The wall's near face is at z = 2.5, so the centre stops at 2.5 - 0.5 - 0.08 = 1.92.
    EXPECT_NEAR(Position(character).z, 2.5f - character.Radius() - character.SkinWidth(), 0.01f);
    // Unhindered, x would reach 4 in two seconds; getting close to that shows that the wall takes
    // away the motion into it and leaves the motion along it.
    EXPECT_GT(Position(character).x, 3.5f);
    EXPECT_TRUE(HasFlag(character.LastCollisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, ARiseIntoACeilingReportsAbove) {
    MakeBox("ceiling", {0, 3, 0}, {10, 0.5f, 10});
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    const CollisionFlags flags = character.Move({0, 1, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    // The head is 1 m above the centre and stops one skin width below the ceiling's underside at 3
    // - 0.25 = 2.75.
    EXPECT_NEAR(Position(character).y + 1.0f, 2.75f - character.SkinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, ACharacterCarriedByAMovingPlatformStaysOnIt) {
    GameObject& platform = MakeBox("platform", {10, -0.25f, 0}, {4, 0.5f, 4});
    CharacterController& character = MakeCharacter({10, 0.1f, 0});
    Walk(character, {0, 0, 0}, 0.5f);
    ASSERT_TRUE(character.isGrounded());
    const Vector3 lift{0, 0.02f, 0};
    for (int frame = 0; frame < 100; ++frame) {
        platform.GetTransform().Translate(lift);
        // The carrier moves the character's transform directly, after the platform's and before
        // Move, so the controller has to pick up a position that it did not set itself.
        character.GetGameObject().GetTransform().Translate(lift);
        character.Move(Vector3{0, -2, 0} / 60.0f);
        ASSERT_TRUE(character.isGrounded());
    }
    EXPECT_NEAR(Feet(character), 2.0f + character.SkinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, IgnoredLayersAndTriggersDoNotBlockAndCastsSeeTheCapsule) {
    GameObject& ghostWall = MakeBox("ghost wall", {0, 2, 2}, {10, 4, 0.5f});
    ghostWall.SetLayer(9);
    GameObject& sensor = MakeBox("sensor", {0, 1, 4}, {10, 2, 0.5f});
    sensor.GetComponent<engine::Collider>()->SetTrigger(true);
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    character.GetGameObject().SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    Walk(character, {0, 0, 3}, 2.0f);
    EXPECT_GT(Position(character).z, 5.5f);

    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine::Ray(Position(character) + Vector3{-5, 0, 0}, {1, 0, 0}), 10, hit));
    EXPECT_EQ(hit.collider, &character);
    // The ray starts 5 m to the side and hits at 5 - 0.5 = 4.5, so casts see the bare radius
    // without the skin.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(CharacterControllerTest, ACharacterStartingInsideABoxIsPushedOut) {
    MakeBox("crate", {0, 0.5f, 0.8f}, {2, 1, 1});
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    // The crate's near face is at z = 0.3 and the capsule reaches z = 0.5, an overlap of 0.2 m. A
    // tiny downward move is enough to resolve it, leaving the centre at z = -0.2 or less.
    character.Move({0, -0.01f, 0});
    EXPECT_LE(Position(character).z, 0.3f - character.Radius() + 1e-3f);
}

TEST_F(CharacterControllerTest, ADisabledControllerDoesNotMove) {
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    character.SetEnabled(false);
    EXPECT_EQ(character.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(Position(character).x, 0.0f, 1e-6f);
    engine::RaycastHit hit;
    // This ray would pass through the middle of the capsule, so missing shows that disabling also
    // hides the character from casts.
    EXPECT_FALSE(Physics::Raycast(engine::Ray({0, 1, -5}, {0, 0, 1}), 10, hit));
    // Re-enabled where the lift left it, it goes on from there.
    character.GetGameObject().GetTransform().SetPosition({5, 1.1f, 0});
    character.SetEnabled(true);
    Walk(character, {0, 0, 0}, 0.5f);
    EXPECT_TRUE(character.isGrounded());
    EXPECT_NEAR(Position(character).x, 5.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, SettingsOutsideTheirRangeAreRefused) {
    CharacterController& character = MakeCharacter({0, 0.1f, 0});
    EXPECT_THROW(character.SetRadius(0), std::invalid_argument);
    EXPECT_THROW(character.SetSlopeLimit(91), std::invalid_argument);
    EXPECT_THROW(character.SetSkinWidth(-0.1f), std::invalid_argument);
    // NaN makes every ordered comparison false, so a check of the form "value < 0" alone would let
    // it through.
    EXPECT_THROW(character.SetStepOffset(std::nanf("")), std::invalid_argument);
}

} // namespace
