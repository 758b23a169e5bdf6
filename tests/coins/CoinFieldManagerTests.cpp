#include "coins/CoinFieldManager.h"

#include "coins/PileSceneFixture.h"
#include "coins/PileStringFixture.h"

#include "coins/DensityString.h"
#include "coins/PileMigrations.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace velmora {
namespace {

using test::PileScene;

constexpr float Infinity = std::numeric_limits<float>::infinity();

// Stands in for the podium: takes the top coin of the first column that has one.
class FirstColumnRelease : public IFinalCoinRelease {
public:
    bool ReleaseFromPile(GranularCoinPile* pile) override {
        if (pile == nullptr || pile->Model() == nullptr || pile->Model()->Remaining() != 1) {
            return false;
        }
        GranularCoinPose coin;
        for (int column = 0; column < pile->Model()->Size() * pile->Model()->Size(); ++column) {
            if (pile->Model()->ExtractTop(column, coin)) {
                pile->RefreshCollision();
                return true;
            }
        }
        return false;
    }
};

class FieldScene : public PileScene {
protected:
    /// A facade over a small flat pile of 8 x 8 columns of 20 coins.
    CoinFieldManager& GranularField() {
        pile = &MakePile(8, 20);
        Level(*pile, 20);
        pile->RefreshCollision();
        engine::GameObject& object = engine::GameObject::Create("Coin field");
        engine::BuildScope build;
        CoinFieldManager& field = object.AddComponent<CoinFieldManager>();
        field.ConfigureGranular(*pile);
        field.SetFinalCoinRelease(std::make_unique<FirstColumnRelease>());
        Watch(field);
        return field;
    }

    CoinFieldManager& HeightfieldField() {
        CoinFieldManager& field = engine::GameObject::Create("Coin field").AddComponent<CoinFieldManager>();
        Watch(field);
        return field;
    }

    void Watch(CoinFieldManager& field) {
        watching = field.FieldChanged().Subscribe([this] { ++changes; });
    }

    GranularCoinPile* pile = nullptr;
    engine::Subscription watching;
    int changes = 0;
    std::vector<GranularCoinPose> feedback{GranularCoinPose{}};
};

TEST_F(FieldScene, GranularChangesThroughTheFacadeRaiseFieldChangedAndNothingElseDoes) {
    CoinFieldManager& field = GranularField();
    const engine::Vector3 top = pile->Model()->Center(27);

    EXPECT_GT(field.ExtractGranular(top, 0.3f, 5, feedback, false, -Infinity, std::nullopt, Infinity), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.ExtractGranular(top, 0.3f, 0, feedback, false, -Infinity, std::nullopt, Infinity), 0);
    EXPECT_EQ(field.ExtractGranularRay(engine::Ray(top + engine::Vector3(0, 5, 0), engine::Vec3::Up), 3.0f, 0.3f, 9,
                                       feedback, false),
              0);
    EXPECT_EQ(changes, 1) << "extractions that removed nothing";

    const CoinRemovalResult none = field.RemoveSphere(top, 0.3f, 0, 10);
    EXPECT_EQ(none.Coins, 0);
    EXPECT_EQ(none.CellsChanged, 1) << "always one in granular mode";
    const CoinRemovalResult some = field.RemoveSphere(top, 0.3f, 50, 3);
    EXPECT_EQ(some.Coins, 3) << "capped at the smaller of strength and maximum";
    EXPECT_EQ(changes, 2);

    EXPECT_EQ(field.RemoveSingleCoin(8, 0), 0);
    EXPECT_EQ(field.RemoveSingleCoin(2, 3), 1);
    EXPECT_EQ(changes, 3);

    pile->Agitate(top, 3);
    engine::PlayerLoop::RunFrames(20, 0.05);
    EXPECT_EQ(changes, 3) << "flow and agitation on the pile itself";

    std::vector<GranularCoinPose> wall;
    EXPECT_GT(field.ExtractWallCoins(top, -Infinity, Infinity, 4, wall), 0);
    EXPECT_EQ(
        field.ExtractExposedGranular(engine::Ray(top + engine::Vector3(0, 1, 0), engine::Vec3::Down), 2.0f, feedback),
        1);
    EXPECT_EQ(changes, 5);
}

TEST_F(FieldScene, AScoopIsAtLeastThePilesMinimumPickupRadiusButABeamIsNot) {
    CoinFieldManager& field = GranularField();
    const engine::Vector3 top = pile->Model()->Center(27);
    // 0.01 m would reach only the aimed layer; the minimum radius (1.12 pitches) reaches its six neighbours too.
    EXPECT_EQ(field.ExtractGranular(top, 0.01f, 100, feedback, true, -Infinity, std::nullopt, Infinity), 7);
    const engine::Ray down(pile->Model()->Center(53) + engine::Vector3(0, 0.5f, 0), engine::Vec3::Down);
    const int beam = field.ExtractGranularRay(down, 0.6f, 0.01f, 100, feedback, false);
    EXPECT_GT(beam, 0);
    EXPECT_EQ(pile->Model()->Counts()[53], 20 - beam) << "a thin beam drains only the column under it";
}

TEST_F(FieldScene, AGranularFieldKeepsItsHeightfieldSettingsIdle) {
    CoinFieldManager& field = GranularField();
    EXPECT_TRUE(field.UsesGranularPile());
    EXPECT_EQ(field.GridSizeX(), 32);
    EXPECT_EQ(field.GridSizeZ(), 32);
    EXPECT_EQ(field.CellSize(), 1.0f);
    EXPECT_EQ(field.BlanketCoverage(), 0.0f);
    const int revision = field.SurfaceRevision();
    field.RemoveSingleCoin(1, 1);
    engine::PlayerLoop::RunFrames(5, 0.1);
    EXPECT_EQ(field.SurfaceRevision(), revision);
    EXPECT_EQ(field.TotalRemaining(), 1279);
    EXPECT_FALSE(field.GetGameObject().GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST_F(FieldScene, TheFinalCoinIsReleasedOnlyWhenItIsTheLastOne) {
    CoinFieldManager& field = GranularField();
    std::vector<int> counts(64, 0);
    counts[9] = 2;
    pile->Model()->ImportCounts(counts, 2);
    EXPECT_FALSE(field.ReleaseFinalCoin());
    EXPECT_EQ(field.RemoveSingleCoin(1, 1), 1);
    changes = 0;

    EXPECT_TRUE(field.ReleaseFinalCoin());
    EXPECT_EQ(field.TotalRemaining(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field.ReleaseFinalCoin());
}

TEST_F(FieldScene, WithoutTheReleaseOfThePodiumTheFinalCoinStays) {
    CoinFieldManager& field = GranularField();
    field.SetFinalCoinRelease(nullptr);
    std::vector<int> counts(64, 0);
    counts[9] = 1;
    pile->Model()->ImportCounts(counts, 1);
    EXPECT_FALSE(field.ReleaseFinalCoin());
    EXPECT_EQ(field.TotalRemaining(), 1);
}

TEST_F(FieldScene, TheSaveStringOfAGranularFieldRoundTripsAndRaisesFieldChanged) {
    CoinFieldManager& field = GranularField();
    field.RemoveSphere(pile->Model()->Center(27), 0.4f, 30, 30);
    const std::string saved = field.EncodeDensity();
    const int collected = 1'000'000 - field.TotalRemaining();
    changes = 0;

    // The pile holds 1,280 coins, so the save's count of collected coins is measured against the vault's million.
    EXPECT_FALSE(field.TryDecodeDensity(saved, collected + 1));
    EXPECT_FALSE(field.TryDecodeDensity("", 0));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(field.TryDecodeDensity(saved, collected));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.EncodeDensity(), saved);

    EXPECT_THROW(field.MigrateToCarpet(collected), std::invalid_argument) << "1,280 coins make no vault";
    field.MigrateToCarpet(1280 - field.TotalRemaining());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(field.TotalRemaining(), 1280 - 30);
}

TEST_F(FieldScene, AHeightfieldHasNoPileToExtractFrom) {
    CoinFieldManager& field = HeightfieldField();
    EXPECT_FALSE(field.UsesGranularPile());
    EXPECT_EQ(field.Granular(), nullptr);
    const engine::Vector3 centre = field.GetColumnSurfacePosition(10, 10);
    std::vector<GranularCoinPose> wall{GranularCoinPose{}};
    EXPECT_EQ(field.ExtractGranular(centre, 1.0f, 10, feedback, false, -Infinity, std::nullopt, Infinity), 0);
    EXPECT_TRUE(feedback.empty());
    feedback.resize(2);
    EXPECT_EQ(field.ExtractGranularRay(engine::Ray(centre, engine::Vec3::Down), 2.0f, 1.0f, 10, feedback, false), 0);
    EXPECT_EQ(field.ExtractWallCoins(centre, -Infinity, Infinity, 10, wall), 0);
    EXPECT_EQ(field.ExtractExposedGranular(engine::Ray(centre, engine::Vec3::Down), 2.0f, feedback), 0);
    EXPECT_EQ(field.ExtractExposedGranularNearPoint(field.GetTransform(), centre, 2.0f, centre, 1.0f, feedback), 0);
    EXPECT_TRUE(feedback.empty());
    EXPECT_TRUE(wall.empty());
    EXPECT_FALSE(field.MigrateLegacyDensity(field.EncodeDensity(), 0));
    field.MigrateToCarpet(0);
    EXPECT_EQ(field.TotalRemaining(), 1'000'000);
    EXPECT_EQ(changes, 0);
}

TEST_F(FieldScene, HeightfieldRemovalsRaiseFieldChangedAtOnceAndAgainAsTheSurfaceSettles) {
    CoinFieldManager& field = HeightfieldField();
    ASSERT_EQ(field.TotalRemaining(), 1'000'000);
    EXPECT_EQ(field.RemoveSphere(field.GetColumnSurfacePosition(10, 10), 0.0f, 10, 10).Coins, 0);
    EXPECT_EQ(changes, 0);

    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(field.RemoveSingleCoin(10, 10), 1);
    }
    EXPECT_EQ(changes, 6);
    const int revision = field.SurfaceRevision();
    engine::PlayerLoop::RunFrames(3, 0.05);
    EXPECT_GT(changes, 6) << "the settle steps move the surface";
    EXPECT_GT(field.SurfaceRevision(), revision);
    EXPECT_EQ(field.RemoveSingleCoin(-1, 0), 0);
}

TEST_F(FieldScene, TheHeightfieldSurfaceIsDrawnAndCollidedWith) {
    CoinFieldManager& field = HeightfieldField();
    const engine::GameObject& object = field.GetGameObject();
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->SharedMesh());
    EXPECT_EQ(filter->SharedMesh()->Name(), "Continuous Coin Pile Surface");
    EXPECT_EQ(filter->SharedMesh()->SubMeshCount(), 2);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0.5f, 50.0f, 0.5f}, engine::Vec3::Down), 100.0f, hit));
    EXPECT_EQ(hit.collider, object.GetComponent<engine::MeshCollider>());
    engine::Vector3 normal;
    EXPECT_NEAR(hit.point.y, field.SampleLocalSurface(0.5f, 0.5f, normal), 1e-3f);
    EXPECT_EQ(field.Origin(), engine::Vector3(-16.0f, 0.0f, -16.0f));
    EXPECT_EQ(field.GetDensityFraction({500.0f, 0.0f, 500.0f}, 2.0f), 0.0f);
    EXPECT_FALSE(field.IsInClearArea(0.0f, 0.0f, 0.05f));
}

TEST_F(FieldScene, TheHeightfieldsLastCoinEmptiesTheFieldOnce) {
    CoinFieldManager& field = HeightfieldField();
    std::vector<int> counts(1024, 0);
    counts[40] = 2;
    std::vector<std::uint8_t> bytes;
    for (const int count : counts) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> shift));
        }
    }
    ASSERT_TRUE(field.TryDecodeDensity(engine::Base64::Encode(bytes), 999'998));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(field.ReleaseFinalCoin());
    ASSERT_EQ(field.RemoveSingleCoin(8, 1), 1);
    changes = 0;
    EXPECT_TRUE(field.ReleaseFinalCoin());
    EXPECT_EQ(field.TotalRemaining(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(FieldScene, ALegacyDensityStringBecomesThePileThroughTheFacade) {
    CoinFieldManager& field = GranularField();
    // A heightfield save of a field dug down to 1,280 coins, all in the cell under pile column 0.
    const CoinHeightfieldSettings vault;
    std::vector<int> counts(1024, 0);
    counts[static_cast<std::size_t>(PileMigrations::LegacyCell(*pile->Model(), vault, 0))] = 1280;
    changes = 0;
    ASSERT_TRUE(field.MigrateLegacyDensity(DensityString::Encode(counts), 1'000'000 - 1280));
    EXPECT_EQ(field.TotalRemaining(), 1280);
    EXPECT_EQ(changes, 1);
    EXPECT_NO_THROW(pile->Model()->ValidateInventory());
}

} // namespace
} // namespace velmora
