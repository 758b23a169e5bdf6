// Once warmed up, the authored models' frame and the singularity's step make no heap allocation.
#include "tools/ToolSceneFixture.h"
#include "tools/visuals/AuthoredModelFixture.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/SingularityVfx.h"

#include "tools/ToolController.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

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

/// Every item with an authored animation.
const ItemId AnimatedItems[] = {
    ItemId::Shovel,      ItemId::Magnet,         ItemId::Vacuum,        ItemId::TinyMagnet,
    ItemId::Cyclone,     ItemId::Vortex,         ItemId::Singularity,   ItemId::CoinRake,
    ItemId::CoinRailgun, ItemId::DrillVac,       ItemId::VacuumGrenade, ItemId::CoinShotgun,
    ItemId::TeslaFork,   ItemId::SeismicThumper, ItemId::PrismRail,     ItemId::GravityAnchor,
};

int AllocationsOf(auto&& work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations.load();
}

TEST_F(ToolScene, EveryAuthoredModelsFrameAllocatesNothing) {
#ifndef VELMORA_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    MakeFloor();
    MakePlayer({0.0f, 0.0f, 0.0f}, false);
    std::vector<AuthoredToolVisual*> models;
    for (const ItemId item : AnimatedItems) {
        for (const bool deployed : {false, true}) {
            auto& visual = *AuthoredModelFixture::Build("Model", item).GetComponent<AuthoredToolVisual>();
            visual.SetContext(tools, deployed);
            models.push_back(&visual);
        }
    }
    const auto frame = [&models] {
        for (AuthoredToolVisual* visual : models) {
            visual->Animate(0.016f, true);
        }
    };
    frame();
    frame();
    EXPECT_EQ(AllocationsOf(frame), 0);
}

TEST_F(ToolScene, ASingularityStepAllocatesNothing) {
#ifndef VELMORA_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    engine::GameObject& anchor = engine::GameObject::Create("ANIM_Singularity");
    SingularityVfx effect(anchor);
    effect.Step(0.016f, 1.0f, 1.0f);
    EXPECT_EQ(AllocationsOf([&effect] { effect.Step(0.016f, 0.5f, 0.25f); }), 0);
}

} // namespace
} // namespace velmora::test
