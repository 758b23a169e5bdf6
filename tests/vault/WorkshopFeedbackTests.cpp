// The workshop's dressing: dust under the first eight warm lamps near the player, the ambient-dust preference, the
// lamp limit and fixed seeds, the purchase glimmer, and an empty dressing without the mote shader.
#include "vault/WorkshopFeedback.h"

#include "presentation/PresentationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

class WorkshopFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Reset();
        engine::Time::Reset();
        // The preference is static and outlives a case, so it is switched on here and again in
        // TearDown after the case that turns it off.
        PresentationSettings::SetAmbientDust(true);
        viewer = &engine::GameObject::Create("Player camera").GetTransform();
    }
    void TearDown() override {
        PresentationSettings::SetAmbientDust(true);
        // Drops the generator that yields no mote shader, which would otherwise leave later cases
        // with an empty dressing.
        engine::Resources::ClearGenerators();
        engine::Resources::Reset();
        engine::SceneManager::Reset();
    }

    /// A point light named `name` at `position`.
    static void Lamp(const engine::Vector3& position, const std::string& name = "Warm pool of light") {
        engine::GameObject& lamp = engine::GameObject::Create(name);
        lamp.GetTransform().SetPosition(position);
        lamp.AddComponent<engine::Light>().SetType(engine::LightType::Point);
    }

    // Cases place their lamps before calling this, since they read the emitters straight after
    // Initialize without running a frame.
    WorkshopFeedback& Dressing() {
        auto& feedback = engine::GameObject::Create("HUD").AddComponent<WorkshopFeedback>();
        feedback.Initialize(viewer);
        return feedback;
    }

    // One entry per emitter, in the order of DustSystems, so a case can tell which lamps show dust
    // and not just how many.
    static std::vector<bool> Playing(const WorkshopFeedback& feedback) {
        std::vector<bool> playing;
        for (const auto& system : feedback.DustSystems()) {
            playing.push_back(system->IsPlaying());
        }
        return playing;
    }

    // Owned by the camera object in the scene; SetUp points it at a new one for each case.
    engine::Transform* viewer = nullptr;
};

// The farthest lamp is under 10 m from the viewer, so the last two are dark because of the limit
// of eight and not the distance. They still have emitters, which simply do not play.
TEST_F(WorkshopFeedbackTest, OfTenNearbyLampsExactlyTheFirstEightShowDust) {
    for (int i = 0; i < 10; ++i) {
        Lamp({static_cast<float>(i), 3.0f, 2.0f});
    }
    // Also a point light and close by, but its name differs, so the count below stays at ten.
    Lamp({0.0f, 3.0f, 0.0f}, "Work light");
    WorkshopFeedback& feedback = Dressing();
    ASSERT_EQ(feedback.DustEmitterCount(), 10);
    EXPECT_EQ(Playing(feedback), (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
    // Dust hangs 0.6 m under its lamp: 3.0 - 0.6 = 2.4.
    const engine::Vector3 below = feedback.DustSystems()[3]->GetTransform().Position();
    EXPECT_NEAR(below.y, 2.4f, 1e-5f);

    // Turning the preference off stops every lamp's dust within 0.4 s of real time.
    PresentationSettings::SetAmbientDust(false);
    engine::PlayerLoop::RunFrames(4, 0.1);
    EXPECT_EQ(Playing(feedback), std::vector<bool>(10, false));
    // Stopping must also clear the motes already in the air, not just end the emission.
    for (const auto& system : feedback.DustSystems()) {
        EXPECT_EQ(system->ParticleCount(), 0);
    }
}

TEST_F(WorkshopFeedbackTest, LampsFartherThanTwelveMetresShowNoDust) {
    // At a lamp height of 0.6 m the dust lies at the viewer's own height, so z alone is the
    // distance and the first two lamps straddle the 12 m limit. The third shows that a lamp out of
    // range does not end the search.
    Lamp({0.0f, 0.6f, 11.9f});
    Lamp({0.0f, 0.6f, 12.1f});
    Lamp({0.0f, 0.6f, 1.0f});
    WorkshopFeedback& feedback = Dressing();
    EXPECT_EQ(Playing(feedback), (std::vector<bool>{true, false, true}));
    // The viewer walks away: the next refresh stops the dust behind him.
    viewer->SetPosition({0.0f, 0.0f, 30.0f});
    // Half a second of frames lets the periodic refresh run; the nearest lamp is by then 30 - 12.1
    // = 17.9 m away.
    engine::PlayerLoop::RunFrames(5, 0.1);
    EXPECT_EQ(Playing(feedback), (std::vector<bool>{false, false, false}));
}

// The lamps stand 40 m off, beyond the dust range, yet emitters are made for 48 of them. Seeds run
// from 173 for the first to 29 * 47 + 173 = 1536 for the last, and the glimmer continues the
// series with 1565.
TEST_F(WorkshopFeedbackTest, AFortyNinthLampGetsNoDustAndSeedsFollowTheirOrder) {
    for (int i = 0; i < 49; ++i) {
        Lamp({static_cast<float>(i) * 0.1f, 2.0f, 40.0f});
    }
    WorkshopFeedback& feedback = Dressing();
    ASSERT_EQ(feedback.DustEmitterCount(), 48);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(feedback.DustSystems()[static_cast<std::size_t>(i)]->RandomSeed(),
                  static_cast<std::uint32_t>(29 * i + 173));
    }
    ASSERT_NE(feedback.PurchaseGlimmer(), nullptr);
    EXPECT_EQ(feedback.PurchaseGlimmer()->RandomSeed(), static_cast<std::uint32_t>(29 * 48 + 173));
}

// No lamp is needed for the glimmer. The burst is counted before any frame runs, so Celebrate
// itself must move the system and emit.
TEST_F(WorkshopFeedbackTest, APurchaseEmitsEighteenGlimmersWhereTheItemIs) {
    WorkshopFeedback& feedback = Dressing();
    feedback.Celebrate({1.0f, 2.0f, 3.0f});
    engine::ParticleSystem* glimmer = feedback.PurchaseGlimmer();
    ASSERT_NE(glimmer, nullptr);
    EXPECT_EQ(glimmer->ParticleCount(), 18);
    EXPECT_EQ(glimmer->GetTransform().Position(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(glimmer->IsPlaying());
}

TEST_F(WorkshopFeedbackTest, WithoutTheMoteShaderTheDressingStaysEmpty) {
    // Must be registered before Dressing, because Initialize is where the shader is needed.
    engine::Resources::RegisterGenerator<engine::Shader>("Shaders/UI/WorkshopMote",
                                                         [] { return std::shared_ptr<engine::Shader>(); });
    Lamp({0.0f, 2.0f, 0.0f});
    WorkshopFeedback& feedback = Dressing();
    EXPECT_EQ(feedback.DustEmitterCount(), 0);
    EXPECT_EQ(feedback.PurchaseGlimmer(), nullptr);
    // With no glimmer to play, this call must return without creating anything, as the child count
    // confirms.
    feedback.Celebrate({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(feedback.GetGameObject().ChildCount(), 0u);
}

TEST_F(WorkshopFeedbackTest, SwitchingTheDressingOffStopsEverySystem) {
    Lamp({0.0f, 2.0f, 0.0f});
    WorkshopFeedback& feedback = Dressing();
    // Puts live glimmers in the air first, so the zero count at the end proves that disabling
    // clears them at once, without a frame in between.
    feedback.Celebrate({0.0f, 0.0f, 0.0f});
    feedback.SetEnabled(false);
    EXPECT_EQ(Playing(feedback), std::vector<bool>{false});
    EXPECT_EQ(feedback.PurchaseGlimmer()->ParticleCount(), 0);
}

} // namespace
} // namespace velmora::test
