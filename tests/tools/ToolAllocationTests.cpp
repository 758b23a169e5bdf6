// The tool frame reuses what it needs: once warmed up, it makes no heap allocation.
#include "tools/ToolSceneFixture.h"

#include "support/AllocationCounter.h"

#include "tools/ToolController.h"

#include "run/GameProgressManager.h"

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace velmora::test {
namespace {

TEST_F(ToolScene, TheToolFrameAllocatesNothingWhileAimingOrScoopingAtBareFloor) {
    if (!AllocationCounter::Counts()) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
    MakeFloor();
    MakePile(8, 12, {0, 0, 1});
    const engine::Vector3 top = PileTop(4, 4);
    MakePlayer({top.x, 0, top.z - 3.0f}, false);
    AimAt(top);
    Frames(10);
    EXPECT_EQ(AllocationCounter::Of([this] { tools->Update(); }), 0) << "aiming at the pile";

    // The hands held at the floor short of the pile: every try of the scoop runs and finds nothing.
    AimAt({top.x, 0.0f, top.z - 2.0f});
    engine::ScriptedInput::PressMouseButton("leftButton");
    Frames(200);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    EXPECT_EQ(AllocationCounter::Of([this] { tools->Update(); }), 0) << "a scoop at bare floor";
    EXPECT_EQ(run().CarriedCoins(), 0);
}

} // namespace
} // namespace velmora::test
