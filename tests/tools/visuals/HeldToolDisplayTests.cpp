#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/HeldToolSway.h"
#include "tools/visuals/IAuthoredToolArt.h"
#include "tools/visuals/ToolModels.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace velmora::test {
namespace {

/// An authored model whose intake is a child 0.3 m along its own -z and 0.1 m up.
class FakeArt : public engine::Component, public IAuthoredToolArt {
public:
    // Null until the fixture's Authored helper attaches the socket child.
    engine::GameObject* Intake() const override { return intake; }
    engine::GameObject* intake = nullptr;
};

/// A display under a camera with the resource shovel and magnet and the plain vacuum.
class HeldModels : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Has to come before UseResourceMeshes, which throws when a mesh has no registered
        // template.
        ToolModels::Register();
        camera = &engine::GameObject::Create("Player camera");
        engine::GameObject& node = camera->CreateChild("Held tool");
        display = &node.AddComponent<HeldToolDisplay>();
        // Only the vacuum is handed in. The shovel and magnet start as null and are supplied by
        // UseResourceMeshes on the next line.
        display->Configure(nullptr, nullptr, &ToolModels::BuildVacuum(node));
        display->UseResourceMeshes();
    }

    /// The world box of every renderer under `model`, with the model put at the display's origin unturned.
    static engine::Bounds MeasuredAtOrigin(engine::GameObject& model) {
        // The model is left in this pose afterwards, which lets a caller compare the box with the
        // positions of its children. Its scale is kept, so the box shows the size as displayed.
        model.GetTransform().SetLocalPosition(engine::Vec3::Zero);
        model.GetTransform().SetLocalRotation(engine::Quat::Identity);
        engine::Bounds box;
        bool first = true;
        for (engine::MeshRenderer* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::Bounds part = renderer->WorldBounds();
            // The first part replaces the default box instead of growing it, otherwise the default
            // box would be counted as part of the model.
            if (first) {
                box = part;
                first = false;
            } else {
                box.Encapsulate(part);
            }
        }
        return box;
    }
    static float LongestSide(const engine::Bounds& box) {
        const engine::Vector3 size = box.Size();
        return std::max({size.x, size.y, size.z});
    }
    FakeArt& Authored(const std::string& name) {
        engine::GameObject& model = display->GetGameObject().CreateChild(name);
        auto& art = model.AddComponent<FakeArt>();
        art.intake = &model.CreateChild("SOCKET_Intake");
        // The socket lies toward -z, so the model's barrel points against its Forward. The aiming
        // test depends on this.
        art.intake->GetTransform().SetLocalPosition({0.0f, 0.1f, -0.3f});
        return art;
    }

    engine::GameObject* camera = nullptr;
    HeldToolDisplay* display = nullptr;
};

TEST_F(HeldModels, TheResourceShovelAndMagnetAreSizedToTheirLengths) {
    EXPECT_NEAR(LongestSide(MeasuredAtOrigin(*display->ShovelVisual())), 1.45f, 1e-4f);
    const engine::Bounds magnet = MeasuredAtOrigin(*display->MagnetVisual());
    EXPECT_NEAR(LongestSide(magnet), 0.58f, 1e-4f);
    EXPECT_NEAR(magnet.center.y, 0.0f, 1e-4f) << "the model is centred on its holder";
    const engine::GameObject* intake = display->MagnetVisual()->FindChild("Intake");
    ASSERT_NE(intake, nullptr);
    // Both heights are read in the pose set by the measurement above: the intake floats 12 mm over
    // the magnet's top.
    EXPECT_NEAR(intake->GetTransform().Position().y - magnet.Max().y, 0.012f, 1e-4f);
    EXPECT_EQ(display->ShovelVisual()->Name(), "Resource shovel");
    EXPECT_NE(display->ShovelVisual()->FindChild("Supplied mesh"), nullptr);
}

TEST_F(HeldModels, AResourceWithoutATemplateStopsWithTheMissingMeshError) {
    // Drops the templates registered in SetUp. The expected message names the shovel, so that is
    // the mesh whose absence stops the call.
    engine::SceneManager::ClearRegistrations();
    auto& bare = engine::GameObject::Create("Bare").AddComponent<HeldToolDisplay>();
    try {
        bare.UseResourceMeshes();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Missing supplied tool mesh: Resources/Meshes/Shovel/source/shovel");
    }
}

TEST_F(HeldModels, EachToolShowsItsOwnModelAndTheHandsShowNothing) {
    struct Case {
        ToolId tool;
        bool shovel, magnet, vacuum;
    };
    // The tiny magnet shares the magnet's model. The railgun shows nothing here because no
    // authored model has been configured for it.
    const Case cases[] = {
        {ToolId::Hands, false, false, false}, {ToolId::Shovel, true, false, false},
        {ToolId::Magnet, false, true, false}, {ToolId::TinyMagnet, false, true, false},
        {ToolId::Vacuum, false, false, true}, {ToolId::CoinRailgun, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tool));
        display->Show(c.tool);
        EXPECT_EQ(display->ShovelVisual()->ActiveSelf(), c.shovel);
        EXPECT_EQ(display->MagnetVisual()->ActiveSelf(), c.magnet);
        EXPECT_EQ(display->VacuumVisual()->ActiveSelf(), c.vacuum);
    }
}

TEST_F(HeldModels, TheTinyMagnetIsTheMagnetAtAThirdOfItsSizeAndBothFeedTheIntake) {
    display->Show(ToolId::TinyMagnet);
    EXPECT_NEAR(display->MagnetVisual()->GetTransform().LocalScale().x, 0.32f, 1e-6f);
    EXPECT_EQ(display->ActiveIntake(), display->MagnetVisual()->FindChild("Intake"));
    display->Show(ToolId::Magnet);
    // The scale has to return to 1 on this switch, since both tools use one object and the tiny
    // magnet left it at 0.32.
    EXPECT_NEAR(display->MagnetVisual()->GetTransform().LocalScale().x, 1.0f, 1e-6f);
    display->Show(ToolId::Shovel);
    EXPECT_EQ(display->ActiveIntake(), nullptr) << "the shovel's coins fly to the camera";
}

TEST_F(HeldModels, ShowingTheShownToolAgainChangesNothing) {
    display->Show(ToolId::Shovel);
    EXPECT_EQ(display->Sway().equipOffset, HeldToolSway::EquipTilt);
    // Starts a kick so that the repeated Show has something to lose: a Show that equipped the same
    // tool again would clear it, as the switch to the magnet does below.
    display->PlayScoop();
    display->Show(ToolId::Shovel);
    EXPECT_EQ(display->Sway().scoopKick, HeldToolSway::ScoopKick) << "a running kick is not cleared";
    display->Show(ToolId::Magnet);
    EXPECT_EQ(display->Sway().scoopKick, 0.0f);
}

TEST_F(HeldModels, AListedAuthoredShovelStillShowsThePlainShovel) {
    FakeArt& shovelArt = Authored("Authored shovel");
    FakeArt& gunArt = Authored("Authored railgun");
    // Both tools are listed in one call, so the shovel's different treatment comes from the
    // display and not from how it was configured.
    display->ConfigureAdditional(
        {{ToolId::Shovel, &shovelArt.GetGameObject()}, {ToolId::CoinRailgun, &gunArt.GetGameObject()}});
    display->Show(ToolId::Shovel);
    EXPECT_TRUE(display->ShovelVisual()->ActiveSelf());
    EXPECT_FALSE(shovelArt.GetGameObject().ActiveSelf());
    // With the plain shovel in hand there is no active art, which is why PlayScoop still kicks
    // here but leaves the railgun's kick at zero further down.
    EXPECT_EQ(display->ActiveArt(), nullptr);
    display->PlayScoop();
    EXPECT_EQ(display->Sway().scoopKick, 18.0f);

    display->Show(ToolId::CoinRailgun);
    EXPECT_TRUE(gunArt.GetGameObject().ActiveSelf());
    EXPECT_EQ(display->ActiveArt(), &gunArt);
    EXPECT_EQ(display->ActiveIntake(), gunArt.intake);
    EXPECT_NEAR(gunArt.GetTransform().LocalScale().x, 0.44f, 1e-6f);
    display->PlayScoop();
    EXPECT_EQ(display->Sway().scoopKick, 0.0f) << "authored models animate their own use";
}

TEST_F(HeldModels, TheAimedGunTurnsItsBarrelOntoTheTarget) {
    FakeArt& gunArt = Authored("Authored railgun");
    display->ConfigureAdditional({{ToolId::CoinRailgun, &gunArt.GetGameObject()}});
    display->Show(ToolId::CoinRailgun);
    // The third target lies on the opposite side in z, so the gun has to turn right round and not
    // just by a small correction.
    const engine::Vector3 targets[] = {{3.0f, -1.0f, 6.0f}, {-2.0f, 0.5f, 4.0f}, {0.0f, 0.0f, -8.0f}};
    for (const engine::Vector3& target : targets) {
        display->AimActiveTool(target);
        // Measured from the intake after the turn, because the intake sits off the model's pivot
        // and moves with it.
        const engine::Vector3 wanted = engine::Vec3::Normalize(target - gunArt.intake->GetTransform().Position());
        const engine::Vector3 barrel = -gunArt.GetTransform().Forward();
        // A cosine of 0.9995 allows an error of about 1.8 degrees.
        EXPECT_GT(glm::dot(barrel, wanted), 0.9995f);
    }
}

// Maps angles above 180 to their negative equivalent, so a backward tilt read as 335 becomes -25
// and can be compared with signed values.
float SignedDegrees(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST(HeldToolSwayStep, TheScoopKickDecaysAtRateTwelve) {
    HeldToolSway sway;
    sway.scoopKick = HeldToolSway::ScoopKick;
    const auto rotation = sway.Step(0.1f, 0.0f, true, 0.0f);
    ASSERT_TRUE(rotation.has_value());
    // Rate 12 over 0.1 s gives exp(-1.2), leaving about 5.42 of the 18 degrees. The next check
    // expects the same value as pitch, so the rotation is built from the kick after its decay.
    EXPECT_NEAR(sway.scoopKick, 18.0f * std::exp(-1.2f), 1e-4f);
    EXPECT_NEAR(SignedDegrees(engine::Quat::EulerAngles(*rotation).x), 18.0f * std::exp(-1.2f), 1e-3f);
}

TEST(HeldToolSwayStep, FullWeightSwaySwingsPitchYawAndRoll) {
    HeldToolSway sway;
    // Starting at full weight skips the build-up, so the peaks belong to the steady swing.
    sway.motionWeight = 1.0f;
    const float dt = 1.0f / 60.0f;
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
    // Ten seconds of frames, as each peak is only sampled once a frame and a short run could miss
    // the top of the swing by more than the tolerance.
    for (int frame = 0; frame < 600; ++frame) {
        // 6 m/s: full weight.
        const engine::Vector3 euler = engine::Quat::EulerAngles(*sway.Step(dt, 6.0f * dt, true, 0.0f));
        pitch = std::max(pitch, std::abs(SignedDegrees(euler.x)));
        yaw = std::max(yaw, std::abs(SignedDegrees(euler.y)));
        roll = std::max(roll, std::abs(SignedDegrees(euler.z)));
    }
    EXPECT_NEAR(pitch, 0.85f, 0.005f);
    // Yaw peaks at 0.4 of the pitch and roll at 0.35: 0.85 * 0.4 = 0.34 and 0.85 * 0.35 = 0.2975.
    EXPECT_NEAR(yaw, 0.34f, 0.005f);
    EXPECT_NEAR(roll, 0.2975f, 0.005f);
}

TEST(HeldToolSwayStep, StandingStillTheWeightDecaysAndTheSwayVanishes) {
    HeldToolSway sway;
    sway.motionWeight = 1.0f;
    sway.stride = 1.2f;
    // Four seconds without movement. An exponential decay needs a rate above roughly 3.5 per
    // second to fall from 1 to a millionth in that time.
    for (int frame = 0; frame < 240; ++frame) {
        sway.Step(1.0f / 60.0f, 0.0f, true, 0.0f);
    }
    EXPECT_LT(sway.motionWeight, 1e-6f);
}

TEST(HeldToolSwayStep, WithToolMotionOffTheRestRotationHoldsExactly) {
    HeldToolSway sway;
    sway.motionWeight = 1.0f;
    sway.equipOffset = HeldToolSway::EquipTilt;
    sway.scoopKick = HeldToolSway::ScoopKick;
    for (int frame = 0; frame < 30; ++frame) {
        // Sway, equip tilt, kick and charge are all non-zero here, so none of them may leak into
        // the result. A rotation is still returned, not an empty value, which gives the caller a
        // pose to apply.
        const auto rotation = sway.Step(1.0f / 60.0f, 0.1f, false, 1.0f);
        ASSERT_TRUE(rotation.has_value());
        EXPECT_EQ(*rotation, engine::Quat::Identity);
    }
}

TEST(HeldToolSwayStep, AFullChargeTiltsBackTwentyFiveDegreesAtAHundredASecond) {
    HeldToolSway sway;
    const auto first = sway.Step(0.05f, 0.0f, true, 1.0f);
    EXPECT_NEAR(SignedDegrees(engine::Quat::EulerAngles(*first).x), 0.0f, 1e-4f) << "the tilt shows a frame later";
    // A hundred degrees a second over 0.05 s is 5 degrees a step. The rotation above was built
    // before this advance, hence its zero pitch.
    EXPECT_NEAR(sway.chargePose, 5.0f, 1e-4f);
    for (int frame = 0; frame < 3; ++frame) {
        sway.Step(0.05f, 0.0f, true, 1.0f);
    }
    // Four steps so far, 4 * 5 = 20.
    EXPECT_NEAR(sway.chargePose, 20.0f, 1e-3f);
    sway.Step(0.05f, 0.0f, true, 1.0f);
    sway.Step(0.05f, 0.0f, true, 1.0f);
    // The fifth step reaches 25 and the sixth would make 30, so exact equality shows the clamp at
    // work.
    EXPECT_EQ(sway.chargePose, 25.0f);
    EXPECT_NEAR(SignedDegrees(engine::Quat::EulerAngles(*sway.Step(0.05f, 0.0f, true, 1.0f)).x), -25.0f, 1e-3f);
}

TEST(HeldToolSwayStep, AFrameWithoutTimeIsSkipped) {
    HeldToolSway sway;
    sway.scoopKick = HeldToolSway::ScoopKick;
    // The empty result tells the caller there is no new rotation. The kick must also stay
    // undecayed, although a movement of 0.1 was passed in.
    EXPECT_FALSE(sway.Step(0.0f, 0.1f, true, 0.0f).has_value());
    EXPECT_EQ(sway.scoopKick, HeldToolSway::ScoopKick);
}

} // namespace
} // namespace velmora::test
