/*
 * Drives the first-person body through scripted keys, mouse and gamepad, and through direct slam
 * and leap calls, in small scenes built from boxes. Results are read from the body's transform,
 * the capsule's ground state, the camera, the voices played and the impacts recorded by the tool
 * scene. One fixture starts each test with a body settled at the origin, another rebuilds a slope
 * for a chosen frame rate, and the last tests assemble their own scenes. Inputs take effect only
 * as frames run, so each measurement follows at least one frame.
 */
#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"

#include "presentation/PresentationSettings.h"
#include "presentation/audio/SoundPaths.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace velmora::test {
namespace {

using engine::ScriptedInput;
using engine::Vector3;

// Heading in degrees, 0 along +z and 90 along +x. It wraps at 180, so a difference between two
// headings has to be unwrapped before it is summed.
float Yaw(const engine::Transform& transform) {
    const Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

float Elevation(const engine::Transform& transform) {
    // Rounding can leave a unit vector's y slightly beyond 1, where asin gives NaN; the clamp
    // prevents that.
    return std::asin(std::clamp(transform.Forward().y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

class BodyOnTheFloor : public ToolScene {
protected:
    void SetUp() override {
        ToolScene::SetUp();
        MakeFloor();
        MakeAudio();
        MakePlayer({0, 0.05f, 0}, true);
        Frames(10);
        ASSERT_TRUE(capsule->isGrounded());
        // Done after the landing, so that sounds from settling are out of the way before a test
        // counts footsteps.
        SilenceVoices();
    }
    // The capsule rests its skin's width above the ground, so taking that off gives a height
    // comparable with the floor's.
    float Feet() const { return player->GetTransform().Position().y - capsule->SkinWidth(); }
    // Straight-line distance from the origin, not path length. It equals the distance walked only
    // while the body keeps to one direction.
    float Walked() const {
        const Vector3 p = player->GetTransform().Position();
        return std::sqrt(p.x * p.x + p.z * p.z);
    }
    /// Holds "Move" forward until the body has walked `distance` metres from the origin.
    void WalkTo(float distance) {
        ScriptedInput::PressKey("w");
        // The distance is absolute: WalkTo(6.3) after WalkTo(5) walks 1.3 m more. The frame limit
        // ends the loop without reporting a failure, so a blocked body shows up only in the
        // caller's checks.
        for (int frame = 0; frame < 600 && Walked() < distance - 1e-4f; ++frame) {
            Frame();
        }
        ScriptedInput::ReleaseKey("w");
        Frame();
    }
    int StoneSteps() const {
        int steps = 0;
        // A step may play any one of the stone clips, so the count is the sum over all of them.
        for (const char* path : SoundPaths::StoneFootsteps) {
            steps += VoicesGiven(Clip(path));
        }
        return steps;
    }
    /// Highest feet height of a jump pressed now, over `seconds`.
    float JumpApex(float seconds) {
        // The key stays down for the whole measurement, and the highest feet position of any frame
        // is kept, so `seconds` must outlast the rise.
        ScriptedInput::PressKey("space");
        float apex = Feet();
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frame();
            apex = std::max(apex, Feet());
        }
        ScriptedInput::ReleaseKey("space");
        Frame();
        return apex;
    }
};

TEST_F(BodyOnTheFloor, AJumpLeavesAtEightPointNineMetresASecondAndPeaksAtItsHeight) {
    EXPECT_NEAR(body->JumpVelocity(), 8.90f, 0.005f);
    // Leaving at 8.9 m/s and peaking near 1.7 m means a steady deceleration of about 23 m/s² and a
    // rise of roughly 0.4 s, well inside the one second measured.
    const float apex = JumpApex(1.0f);
    EXPECT_GE(apex, 1.65f);
    EXPECT_LE(apex, 1.75f);
}

TEST_F(BodyOnTheFloor, AJumpPressedInMidAirDoesNothing) {
    ScriptedInput::PressKey("space");
    Frames(10);
    ScriptedInput::ReleaseKey("space");
    Frame();
    // Guards the premise: if the body were back on the floor, the second press would be an
    // ordinary jump.
    ASSERT_FALSE(capsule->isGrounded());
    float apex = Feet();
    ScriptedInput::PressKey("space");
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        apex = std::max(apex, Feet());
    }
    EXPECT_LE(apex, 1.75f) << "a second press would have lifted it higher";
}

TEST_F(BodyOnTheFloor, HoldingJumpWithTheBalloonRigGlidesDownAtTwoMetresASecond) {
    struct Case {
        bool rig;
        bool glides;
    };
    // The case without the rig must come first, because the unlock is not undone between cases.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.rig);
        if (c.rig) {
            Unlock({ItemId::HoverRig});
        }
        player->GetTransform().SetPosition({0, 20, 0});
        // One frame passes in the air before the key goes down, so that the press does not count
        // as a jump from the floor.
        Frame();
        ScriptedInput::PressKey("space");
        Frames(60);
        const float before = Feet();
        Frame();
        // The drop over a single frame times 60 gives metres per second: 0.033 m in one frame is 2
        // m/s.
        const float speed = (before - Feet()) * 60.0f;
        ScriptedInput::ReleaseKey("space");
        if (c.glides) {
            EXPECT_NEAR(speed, 2.0f, 0.05f);
        } else {
            EXPECT_GT(speed, 20.0f);
        }
        // With the key up, four seconds let the body reach the floor before the next case lifts it
        // again.
        Frames(240);
    }
}

TEST_F(BodyOnTheFloor, TwoRecoilsOfTenMetresASecondLeaveFourteen) {
    // No frame runs between the two impulses, so nothing can fade: the plain sum would be 20 and
    // the expected 14 is the cap.
    body->AddToolImpulse({10, 0, 0});
    body->AddToolImpulse({10, 0, 0});
    EXPECT_NEAR(glm::length(body->ToolImpulse()), 14.0f, 1e-4f);
}

TEST_F(BodyOnTheFloor, AFiveMetreWalkPlaysTwoFootstepsAndLeavesPointSevenTowardTheNext) {
    // Two steps in 5 m with 0.7 m left over make a stride of 2.15 m. The third step is therefore
    // due at 6.45 m, between the next two stops at 6.3 and 6.5.
    WalkTo(5.0f);
    EXPECT_EQ(StoneSteps(), 2);
    WalkTo(6.3f);
    EXPECT_EQ(StoneSteps(), 2) << "0.7 + 1.3 m is short of a step";
    WalkTo(6.5f);
    EXPECT_EQ(StoneSteps(), 3);
    EXPECT_EQ(VoicesGiven(Clip(SoundPaths::FootStepCoins)), 0);
}

TEST_F(BodyOnTheFloor, DrillingWithTheDrillvacLeavesTheBodyFreeToWalk) {
    Unlock({ItemId::DrillVac});
    tools->Select(ToolId::DrillVac);
    // With another tool in hand the walk would say nothing about the drill, so the selection is
    // checked first.
    ASSERT_EQ(tools->CurrentTool().id, ToolId::DrillVac);
    ScriptedInput::PressMouseButton("leftButton");
    ScriptedInput::PressKey("w");
    Frames(30);
    ScriptedInput::ReleaseKey("w");
    ScriptedInput::ReleaseMouseButton("leftButton");
    EXPECT_GT(tools->Drill().DrillHeat(), 0.0f) << "the drill ran";
    // Half a second at 6 m/s.
    EXPECT_NEAR(Walked(), 3.0f, 0.15f);
}

TEST_F(BodyOnTheFloor, ASlamFromTheGroundRisesForAThirdOfASecondThenDropsAndLands) {
    const float start = Feet();
    ASSERT_TRUE(body->BeginToolSlam());
    float peak = start;
    float peakTime = 0;
    float t = 0;
    while (body->ToolSlamActive() && t < 3.0f) {
        Frame();
        t += 1.0f / 60.0f;
        // The strict comparison keeps the time of the first frame at the greatest height, which is
        // when the rise ended.
        if (Feet() > peak) {
            peak = Feet();
            peakTime = t;
        }
    }
    EXPECT_NEAR(peakTime, 0.32f, 1.0f / 60.0f + 1e-3f);
    // 4.5 slowing to 0.5 m/s over 0.32 s is 0.8 m, less what steps of a frame lose.
    EXPECT_NEAR(peak - start, 0.8f, 0.05f);
    // A landing is reported once, with the height dropped, which on level floor equals the rise.
    ASSERT_EQ(impacts->thumperDrops.size(), 1u);
    EXPECT_NEAR(impacts->thumperDrops[0], peak - start, 0.05f);
    EXPECT_TRUE(capsule->isGrounded());
}

TEST_F(BodyOnTheFloor, ALeapTowardAPointFortyMetresAwayLandsTwentyFiveMetresOutAfterTheShortestFlight) {
    // The box's top lies at floor height from z = 15 to 45, so there is ground under both the 25 m
    // landing and the 40 m target.
    MakeBox("Runway", {0, -0.5f, 30}, {10, 1, 30});
    ASSERT_TRUE(body->BeginJackhammerLeap({0, 0, 40}));
    const float start = 0.0f;
    float t = 0;
    while (impacts->leapPoints.empty() && t < 5.0f) {
        Frame();
        t += 1.0f / 60.0f;
    }
    ASSERT_EQ(impacts->leapPoints.size(), 1u);
    EXPECT_NEAR(impacts->leapPoints[0].z - start, 25.0f, 0.1f);
    EXPECT_GE(t, 0.65f);
    EXPECT_FALSE(body->ToolSlamActive());
}

TEST_F(BodyOnTheFloor, TheCameraShakesOnlyWithToolMotionOn) {
    struct Case {
        bool motion;
        bool shakes;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.motion);
        PresentationSettings::SetToolMotion(c.motion);
        body->PlaySlamImpact(1.0f);
        float tilt = 0;
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
            // The mouse is not moved, so the camera's local rotation starts level and its angle
            // from identity measures the shake alone.
            tilt = std::max(tilt, glm::angle(camera->GetTransform().LocalRotation()) * engine::Mathf::Rad2Deg);
        }
        EXPECT_EQ(tilt > 0.2f, c.shakes) << tilt << " degrees";
        // Two seconds let the shake die away before the next case.
        Frames(120);
    }
}

TEST_F(BodyOnTheFloor, FallingBelowThreeMetresPutsTheBodyBackAtItsSpawnPoint) {
    capsule->SetEnabled(false);
    // The body starts 5 cm above the limit and away from the spawn in x and z, so its own fall
    // crosses -3 m and the return is visible in both coordinates.
    player->GetTransform().SetPosition({5, -2.95f, 5});
    capsule->SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(player->GetTransform().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(player->GetTransform().Position().z, 0.0f, 1e-3f);
    EXPECT_GT(player->GetTransform().Position().y, -0.1f);
}

TEST_F(BodyOnTheFloor, TheMouseTurnsRightTowardPlusXAndLooksUpAndInvertFlipsOnlyThePitch) {
    struct Case {
        bool invert;
        float elevationSign;
    };
    for (const Case c : {Case{false, 1.0f}, Case{true, -1.0f}}) {
        SCOPED_TRACE(c.invert);
        PresentationSettings::SetInvertLook(c.invert);
        player->GetTransform().SetRotation(engine::Quat::Identity);
        ScriptedInput::MoveMouse({60, 0});
        Frame();
        Frame();
        // Yaw is read from the body and elevation from the camera, because the mouse turns the
        // whole body sideways but tilts only the camera.
        EXPECT_GT(Yaw(player->GetTransform()), 1.0f) << "turned toward +x";
        ScriptedInput::MoveMouse({0, 60});
        Frame();
        Frame();
        EXPECT_GT(Elevation(camera->GetTransform()) * c.elevationSign, 1.0f);
        // The sign makes this huge movement look up in both cases: with the pitch inverted the
        // mouse goes by -100000 instead.
        ScriptedInput::MoveMouse({0, c.elevationSign * 100000.0f});
        Frame();
        Frame();
        EXPECT_NEAR(Elevation(camera->GetTransform()), 85.0f, 0.5f) << "the pitch stops at 85 degrees up";
        ScriptedInput::MoveMouse({0, -c.elevationSign * 100000.0f});
        Frame();
        Frame();
    }
    // The setting is static and would otherwise carry over into later tests.
    PresentationSettings::SetInvertLook(false);
}

TEST_F(BodyOnTheFloor, AFullRightStickTurnsHalfARoundEachSecond) {
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad();
    ScriptedInput::Set(*pad.TryGetControl("rightStick"), engine::Vector2{1.0f, 0.0f});
    // A few frames pass with the stick held before measuring, so that the turn is already at its
    // steady rate.
    Frames(5);
    float turned = 0;
    float last = Yaw(player->GetTransform());
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        const float now = Yaw(player->GetTransform());
        float step = now - last;
        // Undoes the wrap at 180 degrees: going from 179 to -178 reads as -357, and adding 360
        // gives the true step of 3, which is what half a round a second makes per frame.
        step += step < -180.0f ? 360.0f : step > 180.0f ? -360.0f : 0.0f;
        turned += step;
        last = now;
    }
    EXPECT_NEAR(turned, 180.0f, 1.8f);
}

TEST_F(BodyOnTheFloor, ASurfaceRisingUnderTheBodyLiftsItAndNeverSwallowsIt) {
    engine::GameObject& heap = MakeBox("Heap", {3, -0.5f, 0}, {3, 1, 3});
    capsule->SetEnabled(false);
    player->GetTransform().SetPosition({3, 0.05f, 0});
    capsule->SetEnabled(true);
    Frames(5);
    for (int frame = 0; frame < 60; ++frame) {
        // The box's top starts at height 0 and rises 2 cm a frame, so it ends at 1.2 m after 60
        // frames. The checks allow the body to lag by one frame's rise.
        heap.GetTransform().Translate({0, 0.02f, 0});
        Frame();
        const float top = heap.GetTransform().Position().y + 0.5f;
        ASSERT_GE(player->GetTransform().Position().y, top - 0.02f) << "frame " << frame;
    }
    EXPECT_GE(player->GetTransform().Position().y, 1.2f - 0.02f);
    EXPECT_LE(player->GetTransform().Position().y, 1.2f + capsule->SkinWidth() + 0.02f);
}

/// A 32 degree flank rising toward +z, the body on it facing down the slope.
class BodyOnAFlank : public ToolScene {
protected:
    void Build(float fps) {
        // Discards the scene and starts a new one, so that one test can build the slope
        // repeatedly, each time with a fresh body and its own frame step.
        TearDown();
        SetUp();
        MakeFloor();
        const float length = 12.0f;
        const engine::Quaternion tilt = engine::Quat::AngleAxis(-32.0f, engine::Vec3::Right);
        // Where the box's lower top edge ends up once tilted about the centre. Subtracting it from
        // the wanted position puts that edge on the floor at z = 2, so the slope starts without a
        // step.
        const Vector3 lowerTopEdge = tilt * Vector3{0, 0.5f, -length / 2};
        MakeBox("Flank", Vector3{0, 0, 2} - lowerTopEdge, {6, 1, length}).GetTransform().SetRotation(tilt);
        // At z = 10 the body is 8 m past the foot of the slope, where the surface is 8 * tan(32°),
        // about 5 m high; it is dropped from 10 cm above.
        MakePlayer({0, 8 * std::tan(32.0f * engine::Mathf::Deg2Rad) + 0.1f, 10}, true);
        player->GetTransform().SetRotation(engine::Quat::AngleAxis(180.0f, engine::Vec3::Up));
        step = 1.0 / static_cast<double>(fps);
        Frames(20, step);
        ASSERT_TRUE(capsule->isGrounded());
    }
    double step = 1.0 / 60.0;
};

TEST_F(BodyOnAFlank, WalkingDownStaysGroundedOnEveryFrameAndJumpWorksOnAnyOfThem) {
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        Build(fps);
        ScriptedInput::PressKey("w");
        Frame(step);
        int airborne = 0;
        // One second at each frame rate. At the 6 m/s walking speed the body covers at most about
        // 6 m from z = 10, so it is still on the slope, short of its foot at z = 2.
        for (int frame = 0; frame < static_cast<int>(fps); ++frame) {
            Frame(step);
            airborne += capsule->isGrounded() ? 0 : 1;
        }
        EXPECT_EQ(airborne, 0);
        EXPECT_LT(player->GetTransform().Position().z, 5.0f);

        // Jumps are pressed after four, five and six frames of walking, each on a new scene. A
        // body that lost the ground on every other frame would fail at least one of them.
        for (int offset = 0; offset < 3; ++offset) {
            SCOPED_TRACE(offset);
            Build(fps);
            ScriptedInput::PressKey("w");
            Frames(4 + offset, step);
            const float before = player->GetTransform().Position().y;
            ScriptedInput::PressKey("space");
            Frames(3, step);
            ScriptedInput::ReleaseKey("space");
            // Walking down only lowers the body, so being higher three frames later can come only
            // from the jump.
            EXPECT_GT(player->GetTransform().Position().y, before) << "the jump left the flank";
        }
    }
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(ToolScene, FootstepsOnTheGranularPileSoundLikeCoins) {
    MakeFloor();
    MakeAudio();
    MakePile(24, 6, {0, 0, 0});
    const Vector3 top = PileTop(4, 12);
    MakePlayer({top.x, top.y + 0.1f, top.z}, true);
    player->GetTransform().SetRotation(engine::Quat::AngleAxis(90.0f, engine::Vec3::Up));
    Frames(10);
    ASSERT_TRUE(capsule->isGrounded());
    ScriptedInput::PressKey("w");
    // At 6 m/s, 45 frames cover about 4.5 m, enough for two strides; a single coin step is
    // demanded, and no stone step at all.
    Frames(45);
    ScriptedInput::ReleaseKey("w");
    EXPECT_GE(VoicesGiven(Clip(SoundPaths::FootStepCoins)), 1);
    for (const char* path : SoundPaths::StoneFootsteps) {
        EXPECT_EQ(VoicesGiven(Clip(path)), 0);
    }
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(ToolScene, ReturningToSpawnBeforeInitialisingChangesNothing) {
    engine::GameObject& object = engine::GameObject::Create("Body");
    // The component is added but not initialised, so it has no spawn point. It must refuse and
    // leave the position exactly as set, not move the body to a default such as the origin.
    auto& unwired = object.AddComponent<FirstPersonController>();
    object.GetTransform().SetPosition({3, 4, 5});
    EXPECT_FALSE(unwired.CanReturnToSpawn());
    EXPECT_FALSE(unwired.ReturnToSpawn());
    EXPECT_EQ(object.GetTransform().Position(), (Vector3{3, 4, 5}));
}

TEST_F(ToolScene, ReturningToSpawnEndsTheSlamAndRestoresTheSpawnFacing) {
    MakeFloor();
    MakePlayer({0, 0.05f, 0}, true);
    Frames(5);
    ASSERT_TRUE(body->BeginJackhammerLeap({0, 0, 10}));
    // Ten frames are about 0.17 s, far less than the shortest flight of 0.65 s, so the leap is
    // still under way when the body is sent back.
    Frames(10);
    // Turns the body away from its spawn facing, so that the check for yaw 0 proves the facing was
    // restored.
    player->GetTransform().SetRotation(engine::Quat::AngleAxis(90.0f, engine::Vec3::Up));
    ASSERT_TRUE(body->ReturnToSpawn());
    EXPECT_FALSE(body->ToolSlamActive());
    EXPECT_EQ(impacts->leapCancels, 1);
    EXPECT_NEAR(glm::length(player->GetTransform().Position() - Vector3{0, 0.05f, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(player->GetTransform()), 0.0f, 1e-3f);
}

TEST_F(ToolScene, WhileTheLiftCarriesTheBodyARunningSlamIsCancelled) {
    MakeFloor();
    MakePlayer({0, 0.05f, 0}, true);
    Frames(5);
    ASSERT_TRUE(body->BeginToolSlam());
    // No lift is built here: the disabled capsule alone represents being carried. One frame in
    // that state must end the slam as a cancel, with no landing reported.
    capsule->SetEnabled(false);
    Frame();
    EXPECT_FALSE(body->ToolSlamActive());
    EXPECT_GE(impacts->thumperCancels, 1);
    EXPECT_TRUE(impacts->thumperDrops.empty());
}

} // namespace
} // namespace velmora::test
