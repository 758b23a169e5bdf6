// The buried workshop: the entrance rule as a table, then on a real coin field: an entrance outside the field, the
// density threshold at a surface just above the entrance, the half-second check, one discovery, and no run state.
#include "VaultSceneFixture.h"

#include "vault/BuriedDiscovery.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {
namespace {

/// The entrance point in the component's frame.
constexpr engine::Vector3 EntranceOffset{0.0f, 0.45f, -2.0f};

TEST(BuriedDiscoveryRule, TheEntranceIsFreeWhenTheSurfaceIsLowOrTheCoinsAreThin) {
    struct Case {
        bool overField;
        float surfaceAbove;
        float density;
        bool free;
    };
    const std::vector<Case> cases{
        {false, 5.0f, 1.0f, true},   // outside the field
        {true, 0.25f, 0.56f, true},  // at the threshold
        {true, 0.25f, 0.57f, false}, // just above it
        {true, 0.2f, 1.0f, true},    // the surface at the clearance
        {true, -1.0f, 1.0f, true},   // dug below the entrance
        {true, 0.21f, 0.9f, false},
    };
    for (const Case& c : cases) {
        BuriedDiscovery::EntranceSample sample;
        sample.overField = c.overField;
        sample.entranceHeight = 3.0f;
        sample.surfaceHeight = 3.0f + c.surfaceAbove;
        sample.density = c.density;
        EXPECT_EQ(BuriedDiscovery::IsEntranceFree(sample, 0.2f, 0.56f), c.free)
            << c.overField << " " << c.surfaceAbove << " " << c.density;
    }
}

class BuriedDiscoveryTest : public VaultScene {
protected:
    /// A discovery whose entrance point lies at `entrance` (world).
    BuriedDiscovery& MakeDiscovery(const engine::Vector3& entrance, GameProgressManager* progress) {
        engine::GameObject& object = engine::GameObject::Create("Buried workshop");
        object.GetTransform().SetPosition(entrance - EntranceOffset);
        auto& discovery = object.AddComponent<BuriedDiscovery>();
        discovery.Initialize(field, progress);
        return discovery;
    }

    int ProgressEvents() const { return _events; }

    void WatchProgress() {
        _subscription = run().ProgressChanged().Subscribe([this] { ++_events; });
    }

private:
    int _events = 0;
    engine::Subscription _subscription;
};

TEST_F(BuriedDiscoveryTest, AnEntranceOutsideTheFieldIsDiscoveredAtTheFirstCheck) {
    MakeStock(40);
    WatchProgress();
    MakeDiscovery({30.0f, 0.0f, 30.0f}, &run());
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_TRUE(run().ShopDiscovered());
    EXPECT_EQ(ProgressEvents(), 1);
    engine::PlayerLoop::RunFrames(4, 0.5);
    EXPECT_EQ(ProgressEvents(), 1);
}

TEST_F(BuriedDiscoveryTest, ThinnedCoinsJustAboveTheEntranceDiscoverAtTheThreshold) {
    MakeStock(40);
    // Empty the western half so the share left round the entrance lies between the limits of the threshold.
    int x = 0;
    int z = 0;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 8; ++row) {
            while (field->RemoveSingleCoin(column, row) > 0) {
            }
        }
    }
    // The pile slides into the emptied half and comes to rest before the share is measured.
    engine::PlayerLoop::RunFrames(200, 0.1);
    const engine::Vector3 corner{0.8f, 0.0f, 0.8f};
    ASSERT_TRUE(field->TryGetColumn(corner, x, z));
    ASSERT_GE(x, 4);
    const engine::Vector3 surface = field->GetColumnSurfacePosition(x, z);
    const engine::Vector3 entrance{surface.x, surface.y - 0.25f, surface.z};
    const float share = field->GetDensityFraction(entrance, 2.35f);
    ASSERT_GT(share, 0.06f);
    ASSERT_LT(share, 0.94f);

    BuriedDiscovery& strict = MakeDiscovery(entrance, &run());
    strict.Configure(2.35f, share - 0.01f);
    engine::PlayerLoop::RunFrames(3, 0.5);
    EXPECT_FALSE(run().ShopDiscovered());

    BuriedDiscovery& exact = MakeDiscovery(entrance, &run());
    exact.Configure(2.35f, share);
    engine::PlayerLoop::RunFrame(0.02);
    EXPECT_TRUE(run().ShopDiscovered());
}

TEST_F(BuriedDiscoveryTest, TheEntranceIsLookedAtEveryHalfSecondOfGameTime) {
    MakeStock(40);
    const engine::Vector3 buried{0.0f, 0.1f, 0.0f};
    BuriedDiscovery& discovery = MakeDiscovery(buried, &run());
    engine::PlayerLoop::RunFrame(0.02);
    ASSERT_FALSE(run().ShopDiscovered());
    // Dug free right after the first check: nothing changes until half a second has passed.
    discovery.GetTransform().SetPosition(engine::Vector3{0.0f, 20.0f, 0.0f} - EntranceOffset);
    engine::PlayerLoop::RunFrames(4, 0.1);
    EXPECT_FALSE(run().ShopDiscovered());
    engine::PlayerLoop::RunFrames(2, 0.1);
    EXPECT_TRUE(run().ShopDiscovered());
}

TEST_F(BuriedDiscoveryTest, WithoutARunStateOrAFieldNothingHappens) {
    MakeStock(40);
    MakeDiscovery({30.0f, 0.0f, 30.0f}, nullptr);
    auto& fieldless = engine::GameObject::Create("Fieldless").AddComponent<BuriedDiscovery>();
    fieldless.Initialize(nullptr, &run());
    engine::PlayerLoop::RunFrames(3, 0.5);
    EXPECT_FALSE(run().ShopDiscovered());
}

} // namespace
} // namespace velmora::test
