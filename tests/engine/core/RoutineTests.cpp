#include "CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"

#include <vector>

namespace {

class RoutineTest : public velmora::test::CoreTest {};

engine::Routine CountFrames(std::vector<int>& frames) {
    frames.push_back(engine::Time::frameCount());
    co_await engine::NextFrame{};
    frames.push_back(engine::Time::frameCount());
    co_await engine::NextFrame{};
    frames.push_back(engine::Time::frameCount());
}

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOncePerFrame) {
    std::vector<int> frames;
    engine::Routines::Id id = engine::Routines::Start(CountFrames(frames));
    EXPECT_EQ(frames, (std::vector<int>{0}));
    engine::PlayerLoop::RunFrames(3, 0.01);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(engine::Routines::IsRunning(id));
}

engine::Routine WaitReal(bool& done) {
    co_await engine::WaitForSecondsRealtime{0.25};
    done = true;
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTimeScale) {
    bool done = false;
    engine::Time::setTimeScale(0.0f);
    engine::Routines::Start(WaitReal(done));
    engine::PlayerLoop::RunFrames(2, 0.1);
    EXPECT_FALSE(done);
    engine::PlayerLoop::RunFrame(0.1);
    EXPECT_TRUE(done);
}

engine::Routine WaitForOperation(std::shared_ptr<engine::AsyncOperation> operation, bool& done) {
    co_await operation;
    done = true;
}

TEST_F(RoutineTest, AwaitingAnAsyncOperationResumesOnceItIsDone) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    bool done = false;
    engine::Routines::Start(WaitForOperation(operation, done));
    engine::PlayerLoop::RunFrame(0.01);
    EXPECT_FALSE(done);
    operation->Finish();
    engine::PlayerLoop::RunFrame(0.01);
    EXPECT_TRUE(done);
}

engine::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

TEST_F(RoutineTest, RoutineEndsWithItsOwner) {
    engine::GameObject& owner = engine::GameObject::Create("owner");
    int ticks = 0;
    engine::Routines::Start(Forever(ticks), &owner);
    engine::PlayerLoop::RunFrame(0.01);
    engine::Object::Destroy(owner);
    engine::PlayerLoop::RunFrames(3, 0.01);
    // Started (1), resumed on frame 1 (2) and on frame 2 (3), whose end destroys the owner; never again after.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

} // namespace
