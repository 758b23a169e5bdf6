// Authored tool models move their named parts as closed-form functions of the tool's motion state, tint their
// glowing materials, and freeze or hide with the tools.
#include "tools/visuals/AuthoredToolVisual.h"

#include "tools/visuals/AuthoredModelFixture.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Vector3;

const Vector3 X{1.0f, 0.0f, 0.0f};
const Vector3 Y{0.0f, 1.0f, 0.0f};
const Vector3 Z{0.0f, 0.0f, 1.0f};
const Vector3 NoShift{0.0f};
// Scales are multiplied onto the rest scale, so one and not zero leaves a part unchanged.
const Vector3 NoScale{1.0f};

/// One part's expected pose: its rest pose moved by `shift`, turned by `degrees` about its own `axis` and scaled by
/// `scale`.
struct Moved {
    // The remaining members default to no change, so a case names a part and then gives just what
    // differs from rest.
    const char* part;
    Vector3 shift = NoShift;
    Vector3 axis = Y;
    float degrees = 0.0f;
    Vector3 scale = NoScale;
};

struct ItemCase {
    const char* name;
    ItemId item;
    ToolMotionState state;
    // Parts that are not listed here are expected to stay exactly at rest, so a case also proves
    // what its item must not move.
    std::vector<Moved> moved;
};

// Poses models directly through AnimateState with hand-made states and step lengths, so neither a
// controller nor running frames take part. The helpers read whichever model was built last.
class AuthoredModel : public CoreTest {
protected:
    // Also points model at the new object; after a second call PartOf, TurnOf and Emission no
    // longer see the first one.
    AuthoredToolVisual& Model(ItemId item) {
        model = &AuthoredModelFixture::Build("Tool model", item);
        return *model->GetComponent<AuthoredToolVisual>();
    }
    engine::Transform& PartOf(const std::string& name) const { return model->FindDescendant(name)->GetTransform(); }
    /// Degrees the part is turned away from its rest rotation.
    float TurnOf(const std::string& name) const {
        // The angle has no sign and cannot exceed 180, so tests that add up turns keep their
        // totals below that. It is measured from RestTurn and does not suit the handle, which
        // rests at HandleTurn.
        return engine::Quat::Angle(PartOf(name).LocalRotation(), AuthoredModelFixture::RestTurn);
    }
    // Reads the renderer's property block and not its material, because the animation writes
    // colours per renderer. A renderer that was given no emission reads as alpha 0.
    engine::Color Emission(const std::string& name) const {
        engine::MaterialPropertyBlock block;
        model->FindDescendant(name)->GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
        return block.GetColor("_EmissionColor");
    }

    // Owned by the scene; set by Model, or by hand in the test that builds a bare object.
    engine::GameObject* model = nullptr;
};

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

void ExpectColor(const engine::Color& actual, const engine::Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// One frame of 0.25 s right after a use while operating: c = 0.25, p = 0 (K = 1), D = 1, S = 180 degrees, and the
// jitter J = sin(5.5).
constexpr float Frame = 0.25f;
// About -0.71. The jitter terms of the magnet, vacuum, winch and drill are multiples of this
// value, so their expected shifts point the opposite way to their amplitude.
const float J = std::sin(22.0f * Frame);

TEST_F(AuthoredModel, EachItemPosesItsPartsByItsFormulasAndLeavesTheRestAtRest) {
    // The use count of 1 is a rise on a fresh model and starts a full kick, the first flag marks
    // the tool as working and the last one keeps cash flow off. The remaining values differ by
    // case.
    const auto state = [](float charge, float heat, float recovery, float intensity, bool deployed = false) {
        return ToolMotionState(1, true, deployed, charge, heat, recovery, intensity, false);
    };
    // Fans turn 720 degrees per second, so one step gives S = 180. Slower parts take a share of
    // it: the bank's rotor 0.28 S = 50.4 and the winch's reel -0.6 S = -108. The tiny magnet's
    // needle rests at -8 and swings 210 with the kick, which gives 202. The blunderbuss does not
    // list its pump, because that starts only 0.1 s after the shot.
    const std::vector<ItemCase> cases = {
        {"shovel", ItemId::Shovel, state(0, 0, 0, 1), {{"ANIM_Handling", {0.0f, -0.06f, 0.13f}, X, 26.0f}}},
        {"magnet",
         ItemId::Magnet,
         state(0, 0, 0, 1),
         {{"ANIM_MagnetFan", NoShift, Y, 180.0f}, {"ANIM_Handling", {0.0f, 0.0015f * J, 0.0f}}}},
        {"vacuum",
         ItemId::Vacuum,
         state(0.5f, 0.5f, 0, 1),
         {{"ANIM_VacuumFan", NoShift, Z, 180.0f},
          {"ANIM_Bellows", NoShift, Y, 0.0f, {1.0f, 1.0f, 1.0f + 0.075f * J}},
          {"ANIM_PressureNeedle", NoShift, Z, 117.0f},
          {"ANIM_PressureNeedleRear", NoShift, Z, -117.0f},
          {"ANIM_ReliefValve", {0.0f, 0.5f * (0.018f + 0.014f * std::sin(35.0f * Frame)), 0.0f}},
          {"ANIM_Handling", {0.0015f * std::sin(43.0f * Frame), 0.0015f * J, 0.0f}}}},
        {"tiny magnet",
         ItemId::TinyMagnet,
         state(1, 0, 0, 1),
         {{"ANIM_ChargeNeedle", NoShift, Z, 202.0f}, {"ANIM_Handling", {0.0f, 0.015f, 0.075f}, X, 14.0f}}},
        {"pocket bank in hand", ItemId::Cyclone, state(0, 0, 0, 1), {{"ANIM_BankRotor", NoShift, Y, 50.4f}}},
        {"gold winch latched",
         ItemId::Vortex,
         state(0, 0, 0, 1),
         {{"ANIM_WinchReel", NoShift, X, -108.0f},
          {"ANIM_WinchHook", NoShift, Y, 0.0f, Vector3{0.001f}},
          {"ANIM_Handling", {0.0f, 0.0f, -0.012f * (1.0f + 0.4f * J)}}}},
        {"singularity",
         ItemId::Singularity,
         state(0, 0, 0, 1),
         {{"ANIM_Orbit0", NoShift, Y, 8.3f}, {"ANIM_Orbit1", NoShift, X, -6.0f}, {"ANIM_Orbit2", NoShift, Z, 9.7f}}},
        {"coin rake",
         ItemId::CoinRake,
         state(0, 0, 0, 1),
         {{"ANIM_Handling", {0.0f, -0.02f, -0.12f}}, {"ANIM_RakeHead", NoShift, X, -13.0f}}},
        {"railgun",
         ItemId::CoinRailgun,
         state(0, 0, 0.5f, 1),
         {{"ANIM_RailCarriage", {0.0f, 0.0f, -0.09f}}, {"ANIM_Handling", {0.0f, 0.0f, -0.04f}}}},
        {"drillvac",
         ItemId::DrillVac,
         state(0, 0.5f, 0, 1),
         {{"ANIM_DrillAuger", NoShift, Y, 180.0f},
          {"ANIM_DrillFan", NoShift, Y, 217.5f},
          {"ANIM_HeatNeedle", NoShift, Z, 47.0f},
          {"ANIM_Handling", {0.0f, 0.004f * J, 0.0f}}}},
        {"grenade in hand",
         ItemId::VacuumGrenade,
         state(0, 0, 0, 1),
         {{"ANIM_GrenadeRotor", NoShift, Y, 180.0f}, {"ANIM_Handling", {0.0f, -0.22f, 0.0f}, X, -38.0f}}},
        {"grenade deployed",
         ItemId::VacuumGrenade,
         state(0, 0, 0, 1, true),
         {{"ANIM_GrenadeRotor", NoShift, Y, 180.0f}, {"ANIM_GrenadePin", {0.0f, -0.13f, 0.0f}}}},
        {"blunderbuss",
         ItemId::CoinShotgun,
         state(0, 0, 0, 1),
         {{"ANIM_Barrel", {0.0f, 0.0f, -0.13f}}, {"ANIM_Handling", NoShift, X, -9.0f}}},
        {"stormfork in hand",
         ItemId::TeslaFork,
         state(0.5f, 0, 0, 1),
         {{"ANIM_PostL", NoShift, Z, -4.0f}, {"ANIM_PostR", NoShift, Z, 4.0f}, {"ANIM_Handling", NoShift, X, 10.0f}}},
        {"stormfork deployed", ItemId::TeslaFork, state(0.5f, 0, 0, 1, true), {}},
        {"thumper charging",
         ItemId::SeismicThumper,
         state(0.2f, 0, 0, 1.5f),
         {{"ANIM_ThumperPiston", {0.0f, 0.02f, 0.0f}}, {"ANIM_ThumperSpring", NoShift, Y, 0.0f, {1.0f, 0.93f, 1.0f}}}},
        {"prism rail",
         ItemId::PrismRail,
         state(0, 0, 0.5f, 1),
         {{"ANIM_PrismCore", NoShift, Y, 26.0f, Vector3{0.86f}},
          {"ANIM_PrismRails", {0.0f, 0.0f, -0.07f}},
          {"ANIM_Handling", {0.0f, 0.0f, -0.035f}}}},
        {"gold transmitter",
         ItemId::GravityAnchor,
         state(0, 0, 0, 1),
         {{"ANIM_Dish", NoShift, Z, 90.0f, Vector3{1.12f}}, {"ANIM_Handling", {0.0f, 0.0f, 0.09f}}}},
        {"hands", ItemId::Hands, state(1, 1, 1, 1), {}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Kick, drive and turns build up from step to step, so each case needs a model that has
        // not been animated yet.
        AuthoredToolVisual& visual = Model(c.item);
        visual.AnimateState(Frame, c.state);
        for (const std::string& name : AuthoredModelFixture::PartNames()) {
            // Starts as a part at rest and is replaced when the case lists this name, so the loop
            // checks listed and unlisted parts alike.
            Moved expected{name.c_str()};
            for (const Moved& moved : c.moved) {
                if (name == moved.part) {
                    expected = moved;
                }
            }
            const engine::Transform& part = PartOf(name);
            ExpectNear(part.LocalPosition(), AuthoredModelFixture::RestPosition + expected.shift, name + " position");
            ExpectNear(part.LocalScale(), AuthoredModelFixture::RestScale * expected.scale, name + " scale");
            // The handle rests at a turn about y alone, unlike the other parts.
            const engine::Quaternion& rest =
                name == "ANIM_Handling" ? AuthoredModelFixture::HandleTurn : AuthoredModelFixture::RestTurn;
            // Multiplying on the right turns the part about its own axes after the rest rotation.
            // The rest pose is tilted on purpose: with the order swapped, the results would differ
            // and the check would fail.
            const engine::Quaternion turned = rest * engine::Quat::AngleAxis(expected.degrees, expected.axis);
            EXPECT_LT(engine::Quat::Angle(part.LocalRotation(), turned), 0.02f) << name << " rotation";
        }
        // Removes the posed model from the scene before the next case builds one of the same name.
        // The model pointer is stale from here until Model runs again.
        engine::Object::DestroyImmediate(*model);
    }
}

TEST_F(AuthoredModel, TheBlunderbussPumpFollowsItsShotByATenthOfASecond) {
    AuthoredToolVisual& visual = Model(ItemId::CoinShotgun);
    const ToolMotionState shot(1, false, false, 0, 0, 0, 0, false);
    // The step in which the counter rises starts the kick at time zero whatever its length, so
    // these 0.05 s do not count towards the pump's delay.
    visual.AnimateState(0.05f, shot);
    EXPECT_NEAR(PartOf("ANIM_Pump").LocalPosition().z, AuthoredModelFixture::RestPosition.z, 1e-6f) << "at the shot";
    visual.AnimateState(0.26f, shot);
    // 0.26 s after the shot, less the 0.1 s delay, leaves 0.16 s, half of the 0.32 s stroke. There
    // the pump is furthest back, at 0.14.
    EXPECT_NEAR(PartOf("ANIM_Pump").LocalPosition().z, AuthoredModelFixture::RestPosition.z - 0.14f, 1e-5f)
        << "0.26 s on, half-way through its 0.32 s stroke";
}

TEST_F(AuthoredModel, TheThumperPistonDropsWithItsSlamStrength) {
    AuthoredToolVisual& visual = Model(ItemId::SeismicThumper);
    const ToolMotionState slam(1, false, false, 0, 0, 0, 1.5f, false);
    visual.AnimateState(0.01f, slam);
    // 0.24 s after the slam the piston is at its lowest. The depth is 0.13 x 1.5 = 0.195, and the
    // handle dips with the same factor, 0.06 x 1.5 = 0.09.
    visual.AnimateState(0.24f, slam);
    EXPECT_NEAR(PartOf("ANIM_ThumperPiston").LocalPosition().y, AuthoredModelFixture::RestPosition.y - 0.195f, 1e-5f)
        << "0.13 at the top of the half sine, times the intensity";
    EXPECT_NEAR(PartOf("ANIM_Handling").LocalPosition().y, AuthoredModelFixture::RestPosition.y - 0.09f, 1e-5f);
}

TEST_F(AuthoredModel, TheKickRestartsOnlyWhenTheUseCounterRises) {
    AuthoredToolVisual& visual = Model(ItemId::TinyMagnet);
    const auto uses = [](int count) { return ToolMotionState(count, false, false, 0, 0, 0, 0, false); };
    // Angle from the needle's own zero, which lies 8 degrees below the fixture's rest pose; it
    // therefore reads 210 K, folded back when that passes 180.
    const auto needle = [this] {
        return engine::Quat::Angle(PartOf("ANIM_ChargeNeedle").LocalRotation(),
                                   AuthoredModelFixture::RestTurn * engine::Quat::AngleAxis(-8.0f, Z));
    };
    visual.AnimateState(0.01f, uses(2));
    EXPECT_NEAR(needle(), 150.0f, 0.05f) << "K = 1 turns the needle 210 degrees, 150 the short way round";
    // The kick lasts 0.34 s and fades as the square of the time left: at 0.17 s, K = 0.5 x 0.5 =
    // 0.25 and 210 x 0.25 = 52.5.
    visual.AnimateState(0.17f, uses(2));
    EXPECT_NEAR(needle(), 52.5f, 0.05f) << "half-way through the kick K = 0.25";
    // A lower count must not restart the kick, which runs on to 0.27 s, where about 8.9 degrees
    // are left. The lower count is still remembered, so going back to 2 below is a rise and kicks
    // again.
    visual.AnimateState(0.1f, uses(1));
    EXPECT_NEAR(needle(), 210.0f * (1.0f - 0.27f / 0.34f) * (1.0f - 0.27f / 0.34f), 0.05f) << "a falling counter";
    // This step brings the kick to 0.37 s, past its end, and the needle has to rest at zero and
    // not swing out again.
    visual.AnimateState(0.1f, uses(1));
    EXPECT_NEAR(needle(), 0.0f, 0.05f) << "the kick is over";
    visual.AnimateState(0.1f, uses(2));
    EXPECT_NEAR(needle(), 150.0f, 0.05f) << "a rise kicks again";
}

TEST_F(AuthoredModel, TheDriveEasesInOverAQuarterSecondAndFansThenTurn720DegreesPerSecond) {
    AuthoredToolVisual& visual = Model(ItemId::Magnet);
    const ToolMotionState working(0, true, false, 0, 0, 0, 1, false);
    // Ten steps of 0.025 s fill the quarter second. The drive goes 0.1, 0.2 and so on up to 1, and
    // each step turns the fan 18 degrees times the drive: 18 x 5.5 = 99 in total.
    for (int frame = 0; frame < 10; ++frame) {
        visual.AnimateState(0.025f, working);
    }
    const float before = TurnOf("ANIM_MagnetFan");
    EXPECT_NEAR(before, 720.0f * 0.025f * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) / 10.0f, 0.05f)
        << "the drive rises 0.1 per frame to 1";
    // At full drive 0.1 s adds 72 degrees. The total of 171 stays under 180, so the unsigned angle
    // can still be subtracted.
    visual.AnimateState(0.1f, working);
    EXPECT_NEAR(TurnOf("ANIM_MagnetFan") - before, 72.0f, 0.05f);
}

TEST_F(AuthoredModel, ThePlacedBankSpinsTwoAndAHalfTimesFasterInFullCashFlow) {
    AuthoredToolVisual& visual = Model(ItemId::Cyclone);
    const ToolMotionState flowing(0, true, true, 0, 0, 0, 1, true);
    // Lets the easing finish before the speed is measured, so that the next step runs at the full
    // rate.
    for (int frame = 0; frame < 10; ++frame) {
        visual.AnimateState(0.025f, flowing);
    }
    const float before = TurnOf("ANIM_BankRotor");
    visual.AnimateState(0.01f, flowing);
    // 720 x 2.5 = 1800 degrees per second, of which the rotor takes 0.28: 5.04 degrees in this
    // 0.01 s step.
    EXPECT_NEAR(TurnOf("ANIM_BankRotor") - before, 0.28f * 1800.0f * 0.01f, 0.02f) << "the rotor turns at 0.28 S";
}

TEST_F(AuthoredModel, TheEnergyGlowFollowsTheIntensityTimesTheItemsFactor) {
    AuthoredToolVisual& visual = Model(ItemId::Hands);
    visual.AnimateState(0.1f, ToolMotionState(0, true, false, 0, 0, 0, 1, false));
    // The glow's strength is 0.08 + 2 x intensity, so 2.08 here and 0.08 when idle. It multiplies
    // one fixed colour with alpha 1, which is why the strength can be read from alpha: 2.08 x 0.6
    // = 1.248 in green.
    ExpectColor(Emission("Glow strip"), {0.052f, 1.248f, 1.4976f, 2.08f}, "intensity 1");
    EXPECT_FLOAT_EQ(Emission("Grip").a, 0.0f) << "only renderers with an energy material glow";
    visual.AnimateState(0.1f, ToolMotionState(0, false, false, 0, 0, 0, 0, false));
    ExpectColor(Emission("Glow strip"), {0.002f, 0.048f, 0.0576f, 0.08f}, "intensity 0");

    // From here Emission reads the magnet, since Model has moved the pointer on.
    AuthoredToolVisual& magnet = Model(ItemId::TinyMagnet);
    magnet.AnimateState(0.1f, ToolMotionState(1, false, false, 0, 0, 0, 0, false));
    // Intensity 0 gives 0.08, and the fresh kick with K = 1 multiplies it by 1 + 3 = 4, to 0.32.
    ExpectColor(Emission("Glow strip"), {0.008f, 0.192f, 0.2304f, 0.32f}, "the tiny magnet's kick glows 1 + 3 K");
}

TEST_F(AuthoredModel, ColourChangesKeepTheRenderersOtherValues) {
    AuthoredToolVisual& visual = Model(ItemId::Hands);
    auto* strip = model->FindDescendant("Glow strip")->GetComponent<engine::MeshRenderer>();
    engine::MaterialPropertyBlock own;
    own.SetFloat("_Smoothness", 0.25f);
    // The block must be in place before the animation step. Setting a block with the emission
    // alone would drop the smoothness, so the step has to read the present block, change the
    // colour and write it back.
    strip->SetPropertyBlock(own);
    visual.AnimateState(0.1f, ToolMotionState(0, true, false, 0, 0, 0, 1, false));
    engine::MaterialPropertyBlock after;
    strip->GetPropertyBlock(after);
    EXPECT_FLOAT_EQ(after.GetFloat("_Smoothness"), 0.25f);
    EXPECT_TRUE(after.HasProperty("_EmissionColor"));
}

TEST_F(AuthoredModel, TheDrillvacsHeatMetalGlowsOnASmoothCurve) {
    AuthoredToolVisual& visual = Model(ItemId::DrillVac);
    visual.AnimateState(0.1f, ToolMotionState(0, true, false, 0, 0.5f, 0, 1, false));
    // The curve passes through 0.5 at half heat, so the strength is 0.9 and the other channels
    // scale with it.
    ExpectColor(Emission("Exhaust"), {0.9f, 0.108f, 0.0135f, 0.9f}, "half heat glows half of 1.8");
    // Heat is held to 1 before it is used, so a value of 2 glows exactly as much as full heat.
    visual.AnimateState(0.1f, ToolMotionState(0, true, false, 0, 2.0f, 0, 1, false));
    ExpectColor(Emission("Exhaust"), {1.8f, 0.216f, 0.027f, 1.8f}, "heat past 1 is full glow");
}

TEST_F(AuthoredModel, TheBanksLowestPointStaysPutWhileItBreathesInCashFlow) {
    Model(ItemId::Cyclone);
    AuthoredToolVisual& visual = *model->GetComponent<AuthoredToolVisual>();
    // The grip is the lowest drawn part under the handle, so the bottom of its world bounds is
    // where the bank stands.
    const auto lowest = [this] {
        return model->FindDescendant("Grip")->GetComponent<engine::MeshRenderer>()->WorldBounds().Min().y;
    };
    const float atRest = lowest();
    const ToolMotionState flowing(0, true, true, 0, 0, 0, 1, true);
    float shortest = 10.0f;
    float tallest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        visual.AnimateState(0.0125f, flowing);
        // Stretching the handle about its origin would push the grip down: at 1.12 it would sink
        // by 0.25 x 1.5 x 0.12 = 0.045 m. The handle has to rise by the same amount in each frame,
        // and drop again when it is squashed.
        EXPECT_NEAR(lowest(), atRest, 1e-5f) << "frame " << frame;
        // Dividing by the rest scale leaves the breathing factor alone, 1 at rest.
        const float height = PartOf("ANIM_Handling").LocalScale().y / AuthoredModelFixture::RestScale.y;
        shortest = std::min(shortest, height);
        tallest = std::max(tallest, height);
    }
    // The 60 steps cover 0.75 s, long enough to meet both extremes. This shows that the bank
    // really breathes, as one that stood still would pass the ground check too.
    EXPECT_NEAR(shortest, 0.92f, 0.01f);
    EXPECT_NEAR(tallest, 1.12f, 0.01f);
}

TEST_F(AuthoredModel, TheBanksLampsTurnGoldInCashFlowAndShowTheirMaterialWhenSwitchedOff) {
    AuthoredToolVisual& visual = Model(ItemId::Cyclone);
    engine::MeshRenderer* lamp = model->FindDescendant("Status lamp")->GetComponent<engine::MeshRenderer>();
    engine::MaterialPropertyBlock block;
    lamp->GetPropertyBlock(block);
    // The lamp's own colour is in the property block before any animation step, so there is
    // something to fade from and to return to.
    ExpectColor(block.GetColor("_BaseColor"), AuthoredModelFixture::LampColour, "switched on");
    // Half a second of steps lets the change to gold settle.
    for (int frame = 0; frame < 20; ++frame) {
        visual.AnimateState(0.025f, ToolMotionState(0, true, true, 0, 0, 0, 1, true));
    }
    lamp->GetPropertyBlock(block);
    const engine::Color gold = block.GetColor("_BaseColor");
    // The ratio of green to red identifies the hue whatever the brightness is at this moment.
    EXPECT_NEAR(gold.g / gold.r, 0.58f, 1e-4f);
    EXPECT_FLOAT_EQ(gold.a, AuthoredModelFixture::LampColour.a) << "alpha kept";
    // Both colour properties are written with one value, so a shader that reads either of them
    // shows the same lamp.
    EXPECT_EQ(block.GetColor("_Color"), gold);
    // Disabling has to put the lamp back itself, since no further step will run to do it.
    visual.SetEnabled(false);
    lamp->GetPropertyBlock(block);
    ExpectColor(block.GetColor("_BaseColor"), AuthoredModelFixture::LampColour, "switched off");
}

TEST_F(AuthoredModel, TheIntakeAndEveryAnimatedPartAreFoundByName) {
    AuthoredToolVisual& visual = Model(ItemId::Magnet);
    EXPECT_EQ(visual.Intake(), model->FindDescendant("SOCKET_Intake"));
    // Parts are collected by name and not by item: the magnet moves few of them, yet each name in
    // the fixture is counted, the handle included.
    EXPECT_EQ(visual.MovingPartCount(), static_cast<int>(AuthoredModelFixture::PartNames().size()));
}

TEST_F(AuthoredModel, AModelWithoutPartsStaysStillAndStillGlows) {
    // Has no handle, named part or intake, so each lookup made by Configure comes back empty and
    // the step must pass over the missing parts.
    engine::GameObject& bare = engine::GameObject::Create("Bare");
    AuthoredModelFixture::Drawn(bare, "Glow strip", "Bare Energy");
    auto& visual = bare.AddComponent<AuthoredToolVisual>();
    visual.Configure(ItemId::Vacuum);
    visual.AnimateState(0.1f, ToolMotionState(1, true, false, 1, 1, 0, 1, false));
    EXPECT_EQ(visual.Intake(), nullptr);
    EXPECT_EQ(visual.MovingPartCount(), 0);
    // Emission searches below model, so the hand-made object is put there first.
    model = &bare;
    ExpectColor(Emission("Glow strip"), {0.052f, 1.248f, 1.4976f, 2.08f}, "the glow needs no part");
}

TEST_F(AuthoredModel, RepairingTheHierarchyHangsTheWholeToolOnItsHandleInPlace) {
    engine::GameObject& root = engine::GameObject::Create("Loose model");
    // The handle starts one level down and the other parts hang beside its parent, so moving the
    // handle would leave them behind until the repair.
    engine::GameObject& body = root.CreateChild("Body");
    body.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    engine::GameObject& handle = body.CreateChild("ANIM_Handling");
    handle.GetTransform().SetLocalPosition({0.2f, 0.0f, 0.0f});
    engine::GameObject& fan = root.CreateChild("ANIM_MagnetFan");
    fan.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.3f});
    engine::GameObject& intake = root.CreateChild("Group").CreateChild("SOCKET_Intake");
    engine::GameObject& shell = AuthoredModelFixture::Drawn(root, "Shell", "Steel");
    engine::GameObject& label = root.CreateChild("Label");
    // Taken before the repair, because the fan's local position changes when its parent does.
    const Vector3 fanAt = fan.GetTransform().Position();

    AuthoredToolVisual::RepairHandlingHierarchy(root);
    EXPECT_EQ(fan.Parent(), &handle);
    // The socket was inside a group and now hangs directly on the handle; it is not enough that
    // its group could have moved.
    EXPECT_EQ(intake.Parent(), &handle);
    EXPECT_EQ(shell.Parent(), &handle);
    EXPECT_EQ(label.Parent(), &root) << "an empty node that is not a part stays";
    // Hanging an ancestor under its own descendant would close a loop in the hierarchy, so Body
    // has to be passed over.
    EXPECT_EQ(body.Parent(), &root) << "the handle's ancestors stay";
    ExpectNear(fan.GetTransform().Position(), fanAt, "world pose kept");
    handle.GetTransform().SetLocalPosition({0.2f, 0.0f, 0.5f});
    // Body and handle are neither turned nor scaled, so a local shift of 0.5 along z is the same
    // shift in the world.
    ExpectNear(fan.GetTransform().Position(), fanAt + Vector3{0.0f, 0.0f, 0.5f}, "moves with the handle");
}

} // namespace
} // namespace velmora::test
