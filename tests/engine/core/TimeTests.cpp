#include "CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"

namespace {

class FixedCounter : public engine::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class TimeTest : public velmora::test::CoreTest {};

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    engine::Time::setFixedDeltaTime(1.0f / 30.0f);
    FixedCounter& counter = engine::GameObject::Create("c").AddComponent<FixedCounter>();
    engine::PlayerLoop::RunFrames(60, 1.0 / 60.0);
    EXPECT_EQ(counter.steps, 30);
    engine::Time::setTimeScale(0.0f);
    engine::PlayerLoop::RunFrames(10, 1.0 / 60.0);
    EXPECT_EQ(counter.steps, 30);
}

TEST_F(TimeTest, ALongFrameCountsAsAtMostTheMaximumDelta) {
    engine::PlayerLoop::RunFrame(5.0);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::maximumDeltaTime());
    EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartup(), 5.0);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

TEST_F(TimeTest, TimeScaleScalesDeltaButNotUnscaledDelta) {
    engine::Time::setTimeScale(0.5f);
    engine::PlayerLoop::RunFrame(0.1);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
}

} // namespace
