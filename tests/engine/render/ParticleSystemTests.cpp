/*
 * Checks a particle system by exact counts and values, on an engine that renders without a window.
 * The fixture hands the tests one stopped, motionless system with no steady emission, so what
 * appears comes from the bursts, rates or Emit calls a test adds. Most tests step it directly
 * through Simulate with a chosen time; the pause test goes through PlayerLoop instead. Emit works
 * without Play, so several tests never start the system.
 */
#include "RenderTestFixture.h"

#include "engine/render/ParticleSystem.h"

namespace velmora::test {
namespace {

using namespace engine;

class ParticleSystemTest : public RenderTest {
protected:
    // The base set-up runs first because it resets the engine; the object must be created in the
    // scene that remains afterwards.
    void SetUp() override {
        RenderTest::SetUp();
        particles = &Object("Particles").AddComponent<ParticleSystem>();
        ParticleMainModule& main = particles->Main();
        main.playOnAwake = false;
        // With no start speed, particles stay where they were emitted unless a test gives them a
        // velocity or gravity.
        main.startSpeed = 0.0f;
        main.startLifetime = 1.0f;
        main.simulationSpace = ParticleSystemSimulationSpace::World;
        particles->Emission().rateOverTime = 0.0f;
        particles->SetUseAutoRandomSeed(false);
    }

    // Not owned: the component belongs to its game object, and SetUp points this at a new one for
    // each test.
    ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, ABurstEmitsItsCountOnTheFirstStep) {
    // The first two values are the time in the cycle and the count. Both steps total 0.04 s, well
    // under the 1 s lifetime, so an unchanged 18 means that nothing fired again.
    particles->Emission().bursts.push_back(ParticleBurst{0.0f, 18, 1, 0.01f});
    particles->Play();
    particles->Simulate(0.02f);
    EXPECT_EQ(particles->ParticleCount(), 18);
    particles->Simulate(0.02f);
    EXPECT_EQ(particles->ParticleCount(), 18) << "a burst fires once per cycle";
}

TEST_F(ParticleSystemTest, TheRateEmitsWholeParticlesAndCarriesTheRest) {
    // A step yields 3 * 0.1 = 0.3 of a particle. Rounding down at each step would give 0 after ten
    // steps; carrying the fraction gives 3.
    particles->Emission().rateOverTime = 3.0f;
    particles->Main().startLifetime = 100.0f;
    particles->Play();
    for (int i = 0; i < 10; ++i) {
        particles->Simulate(0.1f);
    }
    EXPECT_EQ(particles->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, EmitsBeyondTheLimitAreDropped) {
    particles->Main().maxParticles = 16;
    // Of the 40 requested, 16 fit and the other 24 are dropped rather than replacing live ones.
    particles->Emit(40);
    EXPECT_EQ(particles->ParticleCount(), 16);
}

TEST_F(ParticleSystemTest, ExplicitEmitValuesWinAndColoursSaturateAtEightBits) {
    ParticleEmitParams params;
    params.position = Vector3{1.0f, 2.0f, 3.0f};
    params.velocity = Vector3{0.0f, 4.0f, 0.0f};
    params.startSize = 0.25f;
    params.startLifetime = 0.5f;
    // Channels clamp, then round to the nearest byte: 2.2 and 1.25 become 255, 0.28 * 255 = 71.4
    // becomes 71, and 0.85 * 255 = 216.75 becomes 217.
    params.startColor = Color{2.2f, 1.25f, 0.28f, 0.85f};
    params.rotation = 45.0f;
    particles->Emit(params, 1);
    const Particle& particle = particles->Particles().front();
    EXPECT_EQ(particle.position, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(particle.velocity, (Vector3{0.0f, 4.0f, 0.0f}));
    EXPECT_FLOAT_EQ(particle.startSize, 0.25f);
    EXPECT_FLOAT_EQ(particle.remainingLifetime, 0.5f);
    EXPECT_EQ(particle.startColor, (Color32{255, 255, 71, 217}));
    EXPECT_FLOAT_EQ(particle.rotation3D.z, 45.0f);
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndDieWithTheirLifetime) {
    particles->Main().gravityModifier = 1.0f;
    ParticleEmitParams params;
    params.position = Vec3::Zero;
    params.velocity = Vector3{1.0f, 0.0f, 0.0f};
    params.startLifetime = 0.25f;
    particles->Emit(params, 1);
    particles->Simulate(0.1f);
    // This refers into the live particles, so it is read before the next step removes the
    // particle: 0.25 - 0.1 - 0.2 is below zero. Gravity gives -9.81 * 0.1 = -0.981.
    const Particle& particle = particles->Particles().front();
    EXPECT_NEAR(particle.position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(particle.velocity.y, -0.981f, 1e-4f);
    particles->Simulate(0.2f);
    EXPECT_EQ(particles->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticlesOnEveryPlay) {
    particles->SetRandomSeed(173);
    particles->Main().startSize = MinMaxCurve::Between(0.018f, 0.035f);
    particles->Shape().shapeType = ParticleSystemShapeType::Sphere;
    particles->Play();
    particles->Emit(5);
    // A copy, because the stop below clears the live particles that the second run is compared
    // with.
    const std::vector<Particle> first = particles->Particles();
    particles->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    particles->Play();
    particles->Emit(5);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(particles->Particles()[i].position, first[i].position);
        EXPECT_EQ(particles->Particles()[i].startSize, first[i].startSize);
        EXPECT_GE(first[i].startSize, 0.018f);
        EXPECT_LE(first[i].startSize, 0.035f);
        EXPECT_LE(Vec3::Magnitude(first[i].position), 1.0f + 1e-5f);
    }
}

TEST_F(ParticleSystemTest, APausedSystemNeitherMovesNorEmitsUntilPlayedAgain) {
    particles->Emission().rateOverTime = 100.0f;
    particles->Play();
    particles->Pause();
    EXPECT_TRUE(particles->IsPaused());
    // At 100 per second this 0.1 s frame would emit about ten particles if the pause did not hold.
    PlayerLoop::RunFrame(0.1);
    EXPECT_EQ(particles->ParticleCount(), 0);
    particles->Play();
    PlayerLoop::RunFrame(0.1);
    EXPECT_GT(particles->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesWrittenDirectlyReplaceTheLiveOnes) {
    particles->Emit(3);
    std::vector<Particle> written(2);
    written[1].position = Vector3{0.0f, 5.0f, 0.0f};
    particles->SetParticles(written);
    std::vector<Particle> read(8);
    // The buffer has room for 8, but the result counts the 2 live particles; the 3 emitted earlier
    // are gone.
    EXPECT_EQ(particles->GetParticles(read), 2);
    EXPECT_EQ(read[1].position.y, 5.0f);
}

TEST_F(ParticleSystemTest, ALoopingCycleEmitsItsBurstAgain) {
    particles->Main().duration = 1.0f;
    particles->Main().startLifetime = 100.0f;
    particles->Emission().bursts.push_back(ParticleBurst{0.5f, 4, 1, 0.01f});
    particles->Play();
    particles->Simulate(0.75f);
    EXPECT_EQ(particles->ParticleCount(), 4);
    // Time runs from 0.75 to 1.75, across the end of the one-second cycle, and meets the burst
    // again at 1.5. The long lifetime keeps the first four alive.
    particles->Simulate(1.0f);
    EXPECT_EQ(particles->ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, PerAxisStartSizesAreKeptOnEachParticleAsMultiplesOfItsSize) {
    // Emitted before the per-axis sizes are switched on, to show that they affect later particles
    // only.
    particles->Emit(1);
    ParticleMainModule& main = particles->Main();
    main.startSize3D = true;
    main.startSize = 0.1f;
    main.startSizeY = 0.015f;
    main.startSizeZ = 0.1f;
    particles->Emit(1);
    ASSERT_EQ(particles->ParticleCount(), 2);
    const Particle& uniform = particles->Particles()[0];
    EXPECT_EQ(uniform.startSizeAxes, Vector3(1.0f)) << "a system without per-axis sizes stays uniform";
    const Particle& flat = particles->Particles()[1];
    EXPECT_FLOAT_EQ(flat.startSize, 0.1f);
    EXPECT_FLOAT_EQ(flat.startSizeAxes.x, 1.0f);
    // The x size is the base, so y is stored as 0.015 / 0.1 = 0.15.
    EXPECT_NEAR(flat.startSizeAxes.y, 0.15f, 1e-6f);
    EXPECT_NEAR(flat.startSizeAxes.z, 1.0f, 1e-6f);
}

} // namespace
} // namespace velmora::test
