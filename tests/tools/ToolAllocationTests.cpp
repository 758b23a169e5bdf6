// The tool frame reuses what it needs: once warmed up, it makes no heap allocation.
#include "tools/ToolSceneFixture.h"

#include "tools/ToolController.h"

#include "run/GameProgressManager.h"

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

} // namespace

// The address sanitizer brings its own operator new; the count is taken in the other builds.
#ifndef __SANITIZE_ADDRESS__
#define VELMORA_COUNTS_ALLOCATIONS 1

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
#endif

namespace velmora::test {
namespace {

TEST_F(ToolScene, TheToolFrameAllocatesNothingWhileAimingOrScoopingAtBareFloor) {
#ifndef VELMORA_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    MakeFloor();
    MakePile(8, 12, {0, 0, 1});
    const engine::Vector3 top = PileTop(4, 4);
    MakePlayer({top.x, 0, top.z - 3.0f}, false);
    AimAt(top);
    Frames(10);
    counting = true;
    tools->Update();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "aiming at the pile";

    // The hands held at the floor short of the pile: every try of the scoop runs and finds nothing.
    AimAt({top.x, 0.0f, top.z - 2.0f});
    engine::ScriptedInput::PressMouseButton("leftButton");
    Frames(200);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    engine::Time::BeginFrame(0.3);
    allocations = 0;
    counting = true;
    tools->Update();
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "a scoop at bare floor";
    EXPECT_EQ(run().CarriedCoins(), 0);
}

} // namespace
} // namespace velmora::test
