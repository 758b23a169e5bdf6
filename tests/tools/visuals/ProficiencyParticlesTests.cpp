#include "tools/visuals/ProficiencyParticles.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {
namespace {

class ProficiencyParticleTest : public CoreTest {
protected:
    static ProficiencyParticles& Make(const char* name) {
        return engine::GameObject::Create(name).AddComponent<ProficiencyParticles>();
    }
    static std::vector<engine::Vector3> SplinterPositions(const ProficiencyParticles& particles) {
        const engine::GameObject* emitter = particles.GetGameObject().FindDescendant("Excavation gold splinters");
        std::vector<engine::Vector3> positions;
        for (const engine::Particle& particle : emitter->GetComponent<engine::ParticleSystem>()->Particles()) {
            positions.push_back(particle.position);
        }
        return positions;
    }
};

TEST_F(ProficiencyParticleTest, AMajorExcavationThrowsHundredAndTenSplintersAMinorOneSixtyFourBothThirtyTwoPuffs) {
    ProficiencyParticles& major = Make("Major");
    major.Excavation({0.0f, 0.0f, 0.0f}, 1.0f, true);
    EXPECT_EQ(major.Splinters(), 110);
    EXPECT_EQ(major.Dust(), 32);
    EXPECT_EQ(major.Rings(), 1);
    EXPECT_EQ(major.Glows(), 1);
    ProficiencyParticles& minor = Make("Minor");
    minor.Excavation({0.0f, 0.0f, 0.0f}, 1.0f, false);
    EXPECT_EQ(minor.Splinters(), 64);
    EXPECT_EQ(minor.Dust(), 32);
}

TEST_F(ProficiencyParticleTest, TheGroundRingIsABandRoundAClearMiddleNotAFilledSquare) {
    ProficiencyParticles& particles = Make("Rings");
    particles.WarmUp();
    const engine::GameObject* emitter = particles.GetGameObject().FindDescendant("Excavation expanding ground rings");
    ASSERT_NE(emitter, nullptr);
    const std::shared_ptr<engine::Material> material =
        emitter->GetComponent<engine::ParticleSystem>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    const auto picture = std::dynamic_pointer_cast<engine::Texture2D>(material->MainTexture());
    ASSERT_NE(picture, nullptr) << "an untextured quad draws as a flat square over the crater";
    const int size = picture->Width();
    const auto alpha = [&](float u, float v) {
        return picture
            ->GetPixel(static_cast<int>(u * static_cast<float>(size - 1)),
                       static_cast<int>(v * static_cast<float>(size - 1)))
            .a;
    };
    EXPECT_LT(alpha(0.5f, 0.5f), 0.05f) << "the middle";
    EXPECT_LT(alpha(0.0f, 0.0f), 0.05f) << "a corner";
    EXPECT_GT(alpha(0.5f + 0.42f, 0.5f), 0.8f) << "the band";
    EXPECT_GT(alpha(0.5f, 0.5f - 0.42f), 0.8f) << "the band";
}

TEST_F(ProficiencyParticleTest, AFreshInstanceRepeatsItsPatternAndTwoExcavationsInARowDiffer) {
    ProficiencyParticles& first = Make("First");
    first.Excavation({1.0f, 0.0f, 1.0f}, 0.8f, false);
    const std::vector<engine::Vector3> once = SplinterPositions(first);
    first.ClearEffects();
    first.Excavation({1.0f, 0.0f, 1.0f}, 0.8f, false);
    EXPECT_NE(SplinterPositions(first), once) << "the generator moved on";
    ProficiencyParticles& fresh = Make("Fresh");
    fresh.Excavation({1.0f, 0.0f, 1.0f}, 0.8f, false);
    EXPECT_EQ(SplinterPositions(fresh), once) << "seeded with 7919";
}

TEST_F(ProficiencyParticleTest, LightningContactsRaiseSixEmpoweredIonsOrThreePlainOnes) {
    ProficiencyParticles& particles = Make("Ions");
    particles.LightningContact({0.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(particles.Ions(), 6);
    particles.LightningContact({0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(particles.Ions(), 9);
    particles.ClearEffects();
    EXPECT_EQ(particles.Ions(), 0);
}

TEST_F(ProficiencyParticleTest, AnEmitterAtItsMaximumDropsFurtherParticles) {
    ProficiencyParticles& particles = Make("Full");
    for (int excavation = 0; excavation < 6; ++excavation) {
        particles.Excavation({0.0f, 0.0f, 0.0f}, 1.0f, true);
    }
    EXPECT_EQ(particles.Splinters(), 448);
    EXPECT_EQ(particles.Dust(), 128);
}

} // namespace
} // namespace velmora::test
