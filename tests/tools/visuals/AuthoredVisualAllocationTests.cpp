// Once warmed up, the authored models' frame and the singularity's step make no heap allocation.
#include "tools/ToolSceneFixture.h"
#include "tools/visuals/AuthoredModelFixture.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/SingularityVfx.h"

#include "tools/ToolController.h"

#include "support/AllocationCounter.h"

#include <vector>

namespace velmora::test {
namespace {

/// Every item with an authored animation.
const ItemId AnimatedItems[] = {
    ItemId::Shovel,      ItemId::Magnet,         ItemId::Vacuum,        ItemId::TinyMagnet,
    ItemId::Cyclone,     ItemId::Vortex,         ItemId::Singularity,   ItemId::CoinRake,
    ItemId::CoinRailgun, ItemId::DrillVac,       ItemId::VacuumGrenade, ItemId::CoinShotgun,
    ItemId::TeslaFork,   ItemId::SeismicThumper, ItemId::PrismRail,     ItemId::GravityAnchor,
};

TEST_F(ToolScene, EveryAuthoredModelsFrameAllocatesNothing) {
    if (!AllocationCounter::Counts()) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
    MakeFloor();
    MakePlayer({0.0f, 0.0f, 0.0f}, false);
    std::vector<AuthoredToolVisual*> models;
    for (const ItemId item : AnimatedItems) {
        // Sixteen items in two deployed states give 32 visuals, each on its own model, so both
        // states of an item are animated in the same frame.
        for (const bool deployed : {false, true}) {
            auto& visual = *AuthoredModelFixture::Build("Model", item).GetComponent<AuthoredToolVisual>();
            visual.SetContext(tools, deployed);
            models.push_back(&visual);
        }
    }
    // Warm-up and measurement share this one closure, so the counted frame repeats the work of the
    // warm-up frames.
    const auto frame = [&models] {
        for (AuthoredToolVisual* visual : models) {
            visual->Animate(0.016f, true);
        }
    };
    // Two uncounted frames let buffers that grow on first use reach their size. Only the third
    // frame must stay at zero allocations.
    frame();
    frame();
    EXPECT_EQ(AllocationCounter::Of(frame), 0);
}

TEST_F(ToolScene, ASingularityStepAllocatesNothing) {
    if (!AllocationCounter::Counts()) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
    engine::GameObject& anchor = engine::GameObject::Create("ANIM_Singularity");
    SingularityVfx effect(anchor);
    // The first step is left out of the count, so set-up done on first use does not fail the test.
    // The counted step passes other values, 0.5 and 0.25, so changed inputs must not allocate
    // either.
    effect.Step(0.016f, 1.0f, 1.0f);
    EXPECT_EQ(AllocationCounter::Of([&effect] { effect.Step(0.016f, 0.5f, 0.25f); }), 0);
}

} // namespace
} // namespace velmora::test
