/*
 * Exercises the surface coins of a small heightfield: how many slots a cell gets, which slots show
 * a coin, and how a coin passes from available to reserved and then to committed or released. Most
 * tests build a field, put coins on it and read them back through AvailableCoins, which itself
 * reserves and releases everything in reach. Changes to counts or reservations are followed by a
 * draw before the next look. The last tests compare the batches with the renderer's frame
 * statistics and check the case without a mesh.
 */
#include "coins/SurfaceCoinRenderer.h"

#include "coins/SurfaceCoinFixture.h"

#include "engine/math/Ray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace velmora {
namespace {

using test::SurfaceCoinScene;
using CoinHit = SurfaceCoinRenderer::CoinHit;

// The expected slots are the cell's area times the density, kept between 1 and 256. A 0.25 m cell
// at 192 per square metre gives 0.0625 * 192 = 12, and at 1 per square metre it still gets one
// slot. A 0.5 m cell at 10 gives 2.5, which becomes 2.
struct SlotCase {
    float cellSize;
    int coinsPerSquareMetre;
    int slots;
};
void PrintTo(const SlotCase& c, std::ostream* out) {
    *out << c.coinsPerSquareMetre << " per square metre in cells of " << c.cellSize << " m";
}

// Uses WithParamInterface instead of TestWithParam because the scene already derives from the test
// base class, and TestWithParam would bring in a second one.
class SurfaceCoinSlots : public SurfaceCoinScene, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SurfaceCoinSlots, EveryCellHasSlotsForItsAreaAtTheDensity) {
    const SlotCase& c = GetParam();
    CoinFieldManager& field = MakeField(4, c.cellSize);
    SurfaceCoinSettings settings = Flat();
    settings.coinsPerSquareMetre = c.coinsPerSquareMetre;
    EXPECT_EQ(MakeCoins(field, settings).CoinsPerColumn(), c.slots);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceCoinSlots,
                         ::testing::Values(SlotCase{1.0f, 192, 192}, SlotCase{0.25f, 192, 12},
                                           SlotCase{1.0f, 1000, 256}, SlotCase{0.25f, 1, 1}, SlotCase{0.5f, 10, 2}));

TEST_F(SurfaceCoinScene, TheLayoutIsTheSameInEveryRun) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& first = MakeCoins(field);
    const std::vector<CoinHit> before = AvailableCoins(first);
    ASSERT_GT(before.size(), static_cast<std::size_t>(field.CellCount()));

    // Lays the coins out again on the same component. The comparison below goes index by index, so
    // the order in which coins are handed out has to repeat as well as their places.
    first.Initialize();
    const std::vector<CoinHit> after = AvailableCoins(first);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Id, before[i].Id);
        EXPECT_EQ(after[i].Position, before[i].Position);
        EXPECT_EQ(after[i].Rotation, before[i].Rotation);
    }
}

TEST_F(SurfaceCoinScene, SlotZeroOfEveryCellAlwaysHasACoinAndSlotsAboveTheLayerHaveNone) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinSettings settings = Flat();
    // With no layer height only slot 0 can hold a coin. The 64 visible coins together with 64
    // distinct cell indices then prove that each cell has exactly one.
    settings.maximumLayerHeight = 0.0f;
    SurfaceCoinRenderer& coins = MakeCoins(field, settings);
    EXPECT_EQ(coins.VisibleCoinCount(), field.CellCount());
    std::set<int> cells;
    for (const CoinHit& hit : AvailableCoins(coins)) {
        EXPECT_EQ(hit.Slot, 0);
        cells.insert(hit.ColumnX + hit.ColumnZ * field.GridSizeX());
    }
    EXPECT_EQ(static_cast<int>(cells.size()), field.CellCount());
}

TEST_F(SurfaceCoinScene, ACellWithThreeCoinsLeftShowsAtMostItsSlotsZeroToTwo) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    SetCellCount(field, 3, 4, 3);
    // AvailableCoins reserves before it draws, so this draw has to come first for the new count to
    // be taken up. The cell may show fewer than three coins, since a slot within the count can
    // still be empty.
    coins.DrawForCamera(nullptr);
    int shown = 0;
    for (const CoinHit& hit : AvailableCoins(coins)) {
        if (hit.ColumnX == 3 && hit.ColumnZ == 4) {
            EXPECT_LT(hit.Slot, 3);
            ++shown;
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, 3);
}

TEST_F(SurfaceCoinScene, ReservingAndReleasingKeepsACoinsIdentity) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    const engine::Ray down({0.3f, 20.0f, 0.3f}, engine::Vec3::Down);
    CoinHit hit;
    ASSERT_TRUE(coins.TryReserveCoin(down, 40.0f, hit, 1.0f));
    coins.ReleaseCoin(hit);
    coins.DrawForCamera(nullptr);
    CoinHit again;
    ASSERT_TRUE(coins.TryReserveCoin(down, 40.0f, again, 1.0f));
    EXPECT_EQ(again.Id, hit.Id);
    EXPECT_EQ(again.Position, hit.Position);
}

// A refill needs the slot to be out of the camera's view, and it raises the identity by the number
// of slots in the whole field. With 64 cells of 192 slots, for example, identity 5 would come back
// as 5 + 12288 = 12293.
TEST_F(SurfaceCoinScene, ACommittedSlotRefillsOutOfSightWithANewIdentity) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    engine::GameObject& eye = engine::GameObject::Create("Player camera");
    eye.GetTransform().SetPosition({0.0f, 12.0f, -12.0f});
    eye.GetTransform().LookAt(engine::Vec3::Zero);
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    coins.SetViewCamera(&camera);

    std::vector<CoinHit> hits;
    ASSERT_EQ(coins.ReserveCoinsInRadius(field.GetColumnSurfacePosition(4, 4), 0.6f, 1, hits), 1);
    const CoinHit taken = hits[0];
    coins.CommitCoin(taken);
    // Searches by cell and slot, not by identity, because a refilled coin carries a new one.
    // Returns -1 while the slot has no available coin.
    const auto findSlot = [&] {
        for (const CoinHit& hit : AvailableCoins(coins)) {
            if (hit.ColumnX == taken.ColumnX && hit.ColumnZ == taken.ColumnZ && hit.Slot == taken.Slot) {
                return hit.Id;
            }
        }
        return -1;
    };
    // Half a second passes with the camera on the field, which shows that time alone does not
    // refill the slot.
    engine::PlayerLoop::RunFrames(10, 0.05);
    EXPECT_EQ(findSlot(), -1) << "the camera sees the slot";

    // Turns the view level and away along negative z; the eye itself stays where it is.
    eye.GetTransform().LookAt({0.0f, 12.0f, -40.0f});
    engine::PlayerLoop::RunFrames(10, 0.05);
    EXPECT_EQ(findSlot(), taken.Id + field.CellCount() * coins.CoinsPerColumn());
}

TEST_F(SurfaceCoinScene, AskingForNoCoinsReservesNothing) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    // Starts with three entries so that the check for an empty list proves the call clears old
    // results. The filled-in hit below does the same for a ray that points up and finds nothing.
    std::vector<CoinHit> hits(3);
    EXPECT_EQ(coins.ReserveCoinsInRadius(engine::Vec3::Zero, 100.0f, 0, hits), 0);
    EXPECT_TRUE(hits.empty());
    CoinHit hit{7, 1, 2, 3, engine::Vector3{1.0f}, engine::Quat::Identity};
    EXPECT_FALSE(coins.TryReserveCoin(engine::Ray({0.0f, 20.0f, 0.0f}, engine::Vec3::Up), 40.0f, hit, 1.0f));
    EXPECT_EQ(hit.Id, 0);
    EXPECT_EQ(hit.Slot, 0);
}

TEST_F(SurfaceCoinScene, ACoinDropsWhileItsSupportIsReservedAndRisesWhenItIsReleased) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    const std::map<int, float> resting = Heights(coins);
    const std::vector<CoinHit> all = AvailableCoins(coins);
    const auto bottom = std::find_if(all.begin(), all.end(), [](const CoinHit& hit) {
        return hit.Slot == 0 && hit.ColumnX == 4 && hit.ColumnZ == 4;
    });
    ASSERT_NE(bottom, all.end());

    std::vector<CoinHit> support;
    // The tiny radius and the limit of one aim at the bottom coin alone; the identity check
    // confirms that no neighbour was taken instead.
    ASSERT_EQ(coins.ReserveCoinsInRadius(bottom->Position, 0.001f, 1, support), 1);
    ASSERT_EQ(support[0].Id, bottom->Id);
    coins.DrawForCamera(nullptr);
    int dropped = 0;
    for (const auto& [id, height] : Heights(coins)) {
        // No coin may rise above its resting height, and only a fall of more than 1e-4 counts as a
        // drop, so rounding cannot pass for settling. The at() call throws if an identity appears
        // that was not there before.
        EXPECT_LE(height, resting.at(id) + 1e-5f);
        dropped += height < resting.at(id) - 1e-4f ? 1 : 0;
    }
    EXPECT_GT(dropped, 0) << "the coins resting on the reserved one settle lower";

    coins.ReleaseCoin(support[0]);
    coins.DrawForCamera(nullptr);
    const std::map<int, float> restored = Heights(coins);
    ASSERT_EQ(restored.size(), resting.size());
    for (const auto& [id, height] : restored) {
        EXPECT_NEAR(height, resting.at(id), 1e-5f);
    }
}

TEST_F(SurfaceCoinScene, ReservationsCommitsAndReleasesLeaveTheCellCountsToTheFacade) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    const int total = field.TotalRemaining();

    // The hands: reserve, take the coin from the cell, commit.
    CoinHit hit;
    ASSERT_TRUE(coins.TryReserveCoin(engine::Ray({0.3f, 20.0f, 0.3f}, engine::Vec3::Down), 40.0f, hit, 1.0f));
    EXPECT_EQ(field.TotalRemaining(), total);
    const int cell = field.GetRemainingCoins(hit.ColumnX, hit.ColumnZ);
    // Taking the coin out of the cell is the caller's job. The commit that follows must not lower
    // the count a second time, hence exactly cell - 1 afterwards.
    ASSERT_EQ(field.RemoveSingleCoin(hit.ColumnX, hit.ColumnZ), 1);
    coins.CommitCoin(hit);
    EXPECT_EQ(field.GetRemainingCoins(hit.ColumnX, hit.ColumnZ), cell - 1);
    EXPECT_EQ(field.TotalRemaining(), total - 1);

    // A batch tool that banks nothing releases every reservation; the coins show again.
    const std::size_t shown = AvailableCoins(coins).size();
    std::vector<CoinHit> batch;
    ASSERT_EQ(coins.ReserveCoinsInRadius(field.GetColumnSurfacePosition(2, 2), 1.0f, 10, batch), 10);
    coins.DrawForCamera(nullptr);
    EXPECT_EQ(AvailableCoins(coins).size(), shown - 10);
    coins.ReleaseCoins(batch, 10);
    coins.DrawForCamera(nullptr);
    EXPECT_EQ(AvailableCoins(coins).size(), shown);
    EXPECT_EQ(field.TotalRemaining(), total - 1);

    // Committing what is not reserved, again, changes nothing.
    coins.CommitCoin(hit);
    coins.DrawForCamera(nullptr);
    EXPECT_EQ(AvailableCoins(coins).size(), shown);
}

TEST_F(SurfaceCoinScene, TheAvailableCoinsAreDrawnInInstancedCallsOfAtMost1023) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = MakeCoins(field);
    const std::size_t available = AvailableCoins(coins).size();
    // The first frame also draws what the look at the available coins drew.
    engine::PlayerLoop::RunFrames(2, 1.0 / 60.0);
    const engine::RenderStats& stats = engine::RenderSystem::LastFrameStats();
    int drawn = 0;
    int arrays = 0;
    // Empty batches are skipped when counting, because each batch with coins in it must match
    // exactly one submitted draw.
    for (const int count : coins.BatchCounts()) {
        EXPECT_LE(count, SurfaceCoinRenderer::BatchSize);
        drawn += count;
        arrays += count > 0 ? 1 : 0;
    }
    EXPECT_EQ(drawn, static_cast<int>(available));
    EXPECT_EQ(stats.submittedInstances, drawn);
    EXPECT_EQ(stats.submittedDraws, arrays);
}

// Adds the component directly because MakeCoins would load the coin mesh. Reserving then fails,
// committing the unfilled hit does no harm, and a full frame submits no draw.
TEST_F(SurfaceCoinScene, WithoutACoinMeshNothingIsLaidOutOrDrawn) {
    CoinFieldManager& field = MakeField();
    SurfaceCoinRenderer& coins = field.GetGameObject().AddComponent<SurfaceCoinRenderer>();
    coins.Configure(field, nullptr, engine::Resources::Load<engine::Material>(CoinAssets::CoinMaterialPath),
                    engine::Vector3{1.0f}, engine::Vec3::Zero);
    EXPECT_EQ(coins.VisibleCoinCount(), 0);
    CoinHit hit;
    EXPECT_FALSE(coins.TryReserveCoin(engine::Ray({0.3f, 20.0f, 0.3f}, engine::Vec3::Down), 40.0f, hit, 1.0f));
    coins.CommitCoin(hit);
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::RenderSystem::LastFrameStats().submittedDraws, 0);
}

} // namespace
} // namespace velmora
