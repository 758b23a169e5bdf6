// The singularity's black hole: 880 particles laid out every step, the core and disk sized by the drive, the flow
// time running with it, and nothing left behind after disposal.
#include "tools/visuals/SingularityVfx.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace velmora::test {
namespace {

constexpr int Ring = 160;
constexpr int Disk = 480;
constexpr int Streaks = 240;

class Singularity : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        anchor = &engine::GameObject::Create("ANIM_Singularity");
        anchor->SetLayer(5);
        engine::GameObject& core = anchor->CreateChild("Authored core");
        core.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Sphere));
        oldCore = &core.AddComponent<engine::MeshRenderer>(engine::Primitives::DefaultMaterial());
        effect.emplace(*anchor);
    }

    engine::ParticleSystem& System() const { return *effect->Root()->GetComponent<engine::ParticleSystem>(); }
    engine::Transform& Part(const char* name) const { return effect->Root()->FindDescendant(name)->GetTransform(); }
    float Alpha(int index) const { return System().Particles()[static_cast<std::size_t>(index)].startColor.a / 255.0f; }

    engine::GameObject* anchor = nullptr;
    engine::MeshRenderer* oldCore = nullptr;
    std::optional<SingularityVfx> effect;
};

TEST_F(Singularity, ItIsBuiltUnderItsAnchorOnTheAnchorsLayerAndHidesTheAnchorsOwnCore) {
    engine::GameObject* root = effect->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Singularity \u2022 event horizon");
    EXPECT_EQ(root->Parent(), anchor);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->FindDescendant("Lightless core")->Layer(), 5);
    EXPECT_TRUE(oldCore->ForcedOff());
    EXPECT_TRUE(oldCore->Enabled()) << "hidden apart from being enabled";
    const engine::Quaternion tilt = engine::Quat::Euler(64.0f, 0.0f, -18.0f);
    EXPECT_LT(engine::Quat::Angle(Part("Shearing accretion disk").LocalRotation(), tilt), 1e-3f);
    EXPECT_EQ(System().SharedMaterial()->Name(), "Singularity plasma (instance)");
    EXPECT_EQ(root->FindDescendant("Lightless core")->GetComponent<engine::MeshRenderer>()->SharedMaterial()->Name(),
              "Singularity void (instance)");
    EXPECT_EQ(
        root->FindDescendant("Shearing accretion disk")->GetComponent<engine::MeshRenderer>()->SharedMaterial()->Name(),
        "Singularity accretion (instance)");
}

TEST_F(Singularity, EveryStepWrites880ParticlesAndLeavesThemPaused) {
    for (const float drive : {0.0f, 0.5f, 1.0f}) {
        effect->Step(0.02f, drive, 1.0f);
        EXPECT_EQ(effect->Count(), Ring + Disk + Streaks);
        EXPECT_EQ(System().ParticleCount(), 880);
        EXPECT_TRUE(System().IsPaused());
    }
    for (int i = 0; i < 880; ++i) {
        EXPECT_EQ(System().Particles()[static_cast<std::size_t>(i)].randomSeed, static_cast<std::uint32_t>(i + 1));
        EXPECT_FLOAT_EQ(System().Particles()[static_cast<std::size_t>(i)].remainingLifetime, 10.0f);
    }
}

TEST_F(Singularity, AtRestTheCoreDiskAndRingHaveTheirBaseSizes) {
    effect->Step(0.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Part("Lightless core").LocalScale().x, 0.33f);
    EXPECT_FLOAT_EQ(Part("Shearing accretion disk").LocalScale().x, 1.02f);
    for (int i = 0; i < Ring; ++i) {
        EXPECT_NEAR(engine::Vec3::Magnitude(System().Particles()[static_cast<std::size_t>(i)].position), 0.174f, 1e-5f);
    }
    const float trail[] = {0.3f, 0.24f, 0.18f, 0.12f, 0.06f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(Alpha(Ring + k), trail[k], 1.0f / 255.0f) << "disk trail particle " << k;
    }
    float brightestStreak = 0.0f;
    for (int i = Ring + Disk; i < 880; ++i) {
        brightestStreak = std::max(brightestStreak, Alpha(i));
    }
    EXPECT_LE(brightestStreak, 0.16f + 0.5f / 255.0f);
}

TEST_F(Singularity, AtFullDriveTheCoreSwellsTheDiskGrowsAndTheRingWarms) {
    effect->Step(0.5f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(Part("Lightless core").LocalScale().x, 0.33f * 1.045f);
    EXPECT_FLOAT_EQ(Part("Shearing accretion disk").LocalScale().x, 1.3f);
    const engine::Color ring = System().Particles()[0].startColor.ToColor();
    EXPECT_NEAR(ring.g, 0.86f, 1.0f / 255.0f);
    EXPECT_NEAR(ring.b, 0.69f, 1.0f / 255.0f);
    EXPECT_NEAR(Alpha(Ring), 0.82f, 1.0f / 255.0f) << "the head of a disk trail";
    effect->Step(0.5f, 1.0f, 1.0f);
    EXPECT_NEAR(Alpha(Ring), 0.9184f, 1.0f / 255.0f) << "with the use kick";
}

TEST_F(Singularity, TheFlowTimeRunsWithTheDriveAndReachesTheDisksShader) {
    const float start = effect->FlowTime();
    EXPECT_NEAR(start, 0.00035f, 1e-7f) << "the first step of 0.001 s at rest";
    effect->Step(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(effect->FlowTime() - start, 0.35f, 1e-5f);
    effect->Step(1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(effect->FlowTime() - start, 0.35f + 1.3f, 1e-5f);
    const auto disk =
        Part("Shearing accretion disk").GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_FLOAT_EQ(disk->GetFloat("_FlowTime"), effect->FlowTime());
    EXPECT_FLOAT_EQ(disk->GetFloat("_Drive"), 1.0f);
}

TEST_F(Singularity, ParticlesScaleWithTheModelTheyAreIn) {
    effect->Step(0.1f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(System().Particles()[0].startSize, 0.026f);
    anchor->GetTransform().SetLocalScale(engine::Vector3{0.44f});
    effect->Step(0.1f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(System().Particles()[0].startSize, 0.026f * 0.44f) << "a ring particle in a held model";
    EXPECT_NEAR(engine::Vec3::Magnitude(System().Particles()[0].position), 0.174f, 1e-5f)
        << "positions stay in the anchor's space";
}

TEST_F(Singularity, AZeroStepChangesNothing) {
    effect->Step(0.3f, 1.0f, 0.0f);
    const float flow = effect->FlowTime();
    const engine::Vector3 first = System().Particles()[200].position;
    effect->Step(0.0f, 0.0f, 1.0f);
    effect->Step(-1.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(effect->FlowTime(), flow);
    EXPECT_EQ(System().Particles()[200].position, first);
    EXPECT_FLOAT_EQ(Part("Shearing accretion disk").LocalScale().x, 1.3f);
}

TEST_F(Singularity, DisposingShowsTheAnchorAgainAndLeavesNothingBehind) {
    std::weak_ptr<engine::Material> plasma = System().SharedMaterial();
    std::weak_ptr<engine::Material> disk =
        Part("Shearing accretion disk").GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    std::weak_ptr<engine::Material> dark =
        Part("Lightless core").GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    effect->Dispose();
    engine::Object::ProcessPendingDestroys();
    EXPECT_FALSE(oldCore->ForcedOff());
    EXPECT_EQ(effect->Root(), nullptr);
    EXPECT_EQ(anchor->ChildCount(), 1u) << "only the anchor's own core";
    EXPECT_TRUE(plasma.expired());
    EXPECT_TRUE(disk.expired());
    EXPECT_TRUE(dark.expired());
    effect->Step(0.1f, 1.0f, 1.0f);
    effect->Dispose();
    EXPECT_EQ(anchor->ChildCount(), 1u) << "a disposed effect stays gone";
}

} // namespace
} // namespace velmora::test
