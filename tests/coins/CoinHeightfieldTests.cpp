#include "coins/CoinHeightfield.h"

#include "engine/io/Base64.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

namespace velmora {
namespace {

constexpr int Cells = 32 * 32;

// The frame of a field at `position`, turned by `rotation` and scaled by `scale`, with no parent.
FieldFrame FrameAt(const engine::Vector3& position, const engine::Quaternion& rotation, const engine::Vector3& scale) {
    const engine::Matrix4x4 localToWorld = engine::Mat4::TRS(position, rotation, scale);
    return FieldFrame{.LocalToWorld = localToWorld,
                      .WorldToLocal = engine::Mat4::Inverse(localToWorld),
                      .Rotation = rotation,
                      .LossyScale = scale};
}

int CellAt(int x, int z) {
    return x + z * 32;
}

CoinHeightfield VaultField() {
    CoinHeightfield field;
    field.SetUp();
    return field;
}

// A field whose cells hold `counts` coins, all others empty; 1,000,000 - sum is taken as collected.
void Decode(CoinHeightfield& field, const std::vector<int>& counts) {
    std::vector<std::uint8_t> bytes;
    for (const int count : counts) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> shift));
        }
    }
    const int sum = std::accumulate(counts.begin(), counts.end(), 0);
    ASSERT_TRUE(field.TryDecodeDensity(engine::Base64::Encode(bytes), 1'000'000 - sum));
}

TEST(CoinHeightfield, TheVaultMoundHoldsAMillionCoinsWithTheRemainderFromCell953) {
    const CoinHeightfield field = VaultField();

    // The vault mound worked out by hand: a rim of 8.7 m, 4.8 m more at the centre, ripples from seed 1977.
    std::vector<float> heights(Cells);
    float total = 0.0f;
    for (int z = 0; z < 32; ++z) {
        const float ripple = std::cos((static_cast<float>(z) - 1977.0f) * 0.37f) * 0.18f;
        const float dz = (static_cast<float>(z) + 0.5f - 16.0f) / 16.0f;
        for (int x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
            const float d = std::min(std::sqrt(dz * dz + dx * dx), 1.0f);
            const float h =
                8.7f + (1.0f - d) * 4.8f + std::sin((1977.0f + static_cast<float>(x)) * 0.43f) * 0.22f + ripple;
            heights[static_cast<std::size_t>(CellAt(x, z))] = std::max(h, 0.25f);
            total += heights[static_cast<std::size_t>(CellAt(x, z))];
        }
    }
    std::vector<int> expected(Cells);
    int floored = 0;
    for (int i = 0; i < Cells; ++i) {
        expected[static_cast<std::size_t>(i)] =
            static_cast<int>(std::floor(heights[static_cast<std::size_t>(i)] / total * 1'000'000.0f));
        floored += expected[static_cast<std::size_t>(i)];
    }
    ASSERT_LT(floored, 1'000'000);
    for (int given = 0, cell = 1977 % Cells; given < 1'000'000 - floored; ++given, cell = (cell + 7919) % Cells) {
        ++expected[static_cast<std::size_t>(cell)];
    }

    EXPECT_EQ(field.TotalRemaining(), 1'000'000);
    EXPECT_TRUE(std::ranges::equal(field.InitialCoins(), expected));
    EXPECT_TRUE(std::ranges::equal(field.RemainingCoins(), expected));
    EXPECT_TRUE(std::ranges::equal(field.InitialHeights(), heights));
    EXPECT_TRUE(std::ranges::equal(field.VisualHeights(), heights));
    EXPECT_NEAR(*std::ranges::max_element(heights), 13.5f, 0.45f);
    EXPECT_NEAR(*std::ranges::min_element(heights), 8.7f, 0.45f);
}

TEST(CoinHeightfield, ACellSinksOneVisualLayerPerSixCoinsTaken) {
    CoinHeightfield field = VaultField();
    const int cell = CellAt(12, 20);
    const float initialHeight = field.InitialHeights()[cell];
    const auto initial = static_cast<float>(field.InitialCoins()[cell]);
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(field.RemoveSingleCoin(12, 20), 1);
    }
    EXPECT_EQ(field.VisualTargetHeight(cell), initialHeight);

    ASSERT_EQ(field.RemoveSingleCoin(12, 20), 1);
    EXPECT_FLOAT_EQ(field.VisualTargetHeight(cell), (initial - 6.0f) / initial * initialHeight);
    EXPECT_EQ(field.TotalRemaining(), 999'994);
}

TEST(CoinHeightfield, AnEmptiedCellKeepsTheFloorAndFullCoverageWhileTheBlanketIsFull) {
    CoinHeightfield field = VaultField();
    std::vector<int> counts(field.InitialCoins().begin(), field.InitialCoins().end());
    counts[static_cast<std::size_t>(CellAt(5, 5))] = 0;
    Decode(field, counts);

    EXPECT_EQ(field.BlanketCoverage(), 1.0f);
    EXPECT_FLOAT_EQ(field.VisualTargetHeight(CellAt(5, 5)), 0.12f);
    EXPECT_EQ(field.LocalCoverage(5, 5), 1.0f);
}

TEST(CoinHeightfield, CoverageFollowsTheCoinsOnceFewerThanTwentyThousandRemain) {
    CoinHeightfield field = VaultField();
    // 10,000 coins: 36 in the corner cell, the rest in whole cells of row 8 from x 8 on.
    std::vector<int> counts(Cells, 0);
    counts[0] = 36;
    for (int cell = CellAt(8, 8), left = 10'000 - 36; left > 0; ++cell) {
        counts[static_cast<std::size_t>(cell)] = std::min(left, field.InitialCoins()[cell]);
        left -= counts[static_cast<std::size_t>(cell)];
    }
    Decode(field, counts);

    EXPECT_FLOAT_EQ(field.BlanketCoverage(), 0.5f);
    EXPECT_FLOAT_EQ(field.LocalCoverage(0, 0), 0.5f) << "(36 - 8) / 56";
    EXPECT_FLOAT_EQ(field.LocalCoverage(20, 20), 0.5f) << "only the blanket";
    EXPECT_FLOAT_EQ(field.LocalCoverage(9, 9), 1.0f) << "beside a full cell";
    EXPECT_FLOAT_EQ(field.VisualTargetHeight(CellAt(3, 3)), 0.06f) << "an emptied cell lies on the thinned floor";
}

TEST(CoinHeightfield, SphereRemovalTakesTheFullStrengthAtTheCentreAndAQuarterAtTheEdge) {
    CoinHeightfield field = VaultField();
    const FieldFrame frame;
    const engine::Vector3 centre = field.CellSurfacePosition(10, 10);
    const std::vector<int> before(field.RemainingCoins().begin(), field.RemainingCoins().end());

    // Reach = 0.6 + half a cell: the centre cell and its four edge neighbours at 1 m.
    const CoinRemovalResult result = field.RemoveSphere(frame, centre, 0.6f, 10, 1000);

    // Centre: ceil(1.0 * 10); neighbours: f = 1 - 1 / 1.1, ceil((f * 0.75 + 0.25) * 10) = 4.
    EXPECT_EQ(result.Coins, 10 + 4 * 4);
    EXPECT_EQ(result.CellsChanged, 5);
    EXPECT_EQ(result.WorldPosition, centre);
    EXPECT_EQ(field.TotalRemaining(), 1'000'000 - 26);
    for (const auto& [x, z, taken] : {std::tuple{10, 10, 10}, {9, 10, 4}, {11, 10, 4}, {10, 9, 4}, {10, 11, 4}}) {
        EXPECT_EQ(before[CellAt(x, z)] - field.RemainingAt(x, z), taken) << x << "," << z;
    }
}

TEST(CoinHeightfield, SphereRemovalOfOneCoinTakesItFromTheFirstCellInRowOrder) {
    CoinHeightfield field = VaultField();
    const int before = field.RemainingAt(10, 9);

    const CoinRemovalResult result = field.RemoveSphere(FieldFrame{}, field.CellSurfacePosition(10, 10), 0.6f, 10, 1);

    EXPECT_EQ(result.Coins, 1);
    EXPECT_EQ(result.CellsChanged, 1);
    EXPECT_EQ(field.RemainingAt(10, 9), before - 1);
}

TEST(CoinHeightfield, SphereRemovalMeasuresInTheWorldOfAScaledField) {
    CoinHeightfield field = VaultField();
    const FieldFrame frame = FrameAt({100.0f, 0.0f, 0.0f}, engine::Quat::Identity, {2.0f, 2.0f, 2.0f});
    const engine::Vector3 centre = frame.ToWorld(field.CellSurfacePosition(10, 10));

    // Cells are 2 m wide in the world: a reach of 0.6 + 1 m holds only the centre cell.
    const CoinRemovalResult result = field.RemoveSphere(frame, centre, 0.6f, 10, 1000);

    EXPECT_EQ(result.Coins, 10);
    EXPECT_EQ(result.CellsChanged, 1);
}

TEST(CoinHeightfield, SphereRemovalWithNothingToTakeChangesNothing) {
    CoinHeightfield field = VaultField();
    const engine::Vector3 centre = field.CellSurfacePosition(10, 10);
    for (const auto& [radius, strength, maximum] : {std::tuple{0.0f, 10, 10}, {1.0f, 0, 10}, {1.0f, 10, 0}}) {
        const CoinRemovalResult result = field.RemoveSphere(FieldFrame{}, centre, radius, strength, maximum);
        EXPECT_EQ(result.Coins, 0);
        EXPECT_EQ(result.CellsChanged, 0);
        EXPECT_EQ(result.WorldPosition, engine::Vec3::Zero);
        EXPECT_FALSE(result.RemovedAnything());
    }
    EXPECT_EQ(field.TotalRemaining(), 1'000'000);
}

TEST(CoinHeightfield, SingleCoinRemovalRefusesCellsOffTheGridAndEmptyCells) {
    CoinHeightfield field = VaultField();
    EXPECT_EQ(field.RemoveSingleCoin(-1, 0), 0);
    EXPECT_EQ(field.RemoveSingleCoin(0, 32), 0);
    std::vector<int> counts(Cells, 0);
    counts[7] = 1;
    Decode(field, counts);
    EXPECT_EQ(field.RemoveSingleCoin(6, 0), 0);
    EXPECT_EQ(field.RemoveSingleCoin(7, 0), 1);
    EXPECT_EQ(field.RemoveSingleCoin(7, 0), 0);
    EXPECT_EQ(field.TotalRemaining(), 0);
}

TEST(CoinHeightfield, TheMeshHasATopPerCornerSkirtsAndABottomWoundToFaceOut) {
    const CoinHeightfield field = VaultField();
    const HeightfieldSurfaceMesh& mesh = field.Surface();

    ASSERT_EQ(mesh.Vertices.size(), 33u * 33u + 4u * (2 * 32 + 2 * 32) + 4u);
    EXPECT_EQ(mesh.Uv.size(), mesh.Vertices.size());
    EXPECT_EQ(mesh.Colors.size(), mesh.Vertices.size());
    EXPECT_EQ(mesh.TopTriangles.size(), 32u * 32u * 6u);
    EXPECT_EQ(mesh.SideTriangles.size(), (4u * 32u + 1u) * 6u);
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.TopTriangles.begin(), mesh.TopTriangles.begin() + 6),
              (std::vector<std::uint32_t>{0, 33, 34, 0, 34, 1}));
    EXPECT_EQ(mesh.Vertices[0], engine::Vector3(-16.0f, field.CornerHeight(0, 0), -16.0f));
    EXPECT_EQ(mesh.Vertices[33 * 33 - 1], engine::Vector3(16.0f, field.CornerHeight(32, 32), 16.0f));
    EXPECT_EQ(mesh.Uv[33 * 33 - 1], engine::Vector2(8.0f, 8.0f));

    for (std::size_t t = 0; t < mesh.TopTriangles.size(); t += 3) {
        const engine::Vector3 a = mesh.Vertices[mesh.TopTriangles[t]];
        const engine::Vector3 b = mesh.Vertices[mesh.TopTriangles[t + 1]];
        const engine::Vector3 c = mesh.Vertices[mesh.TopTriangles[t + 2]];
        // Seen from above with +x to the right and +z up the page, clockwise means a negative signed area.
        ASSERT_LT((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), 0.0f) << t / 3;
    }
    // The first skirt hangs from the front edge between corners (0, 0) and (1, 0); the bottom faces down.
    const std::size_t skirt = 33 * 33;
    EXPECT_EQ(mesh.Vertices[skirt], engine::Vector3(-16.0f, field.CornerHeight(0, 0), -16.0f));
    EXPECT_EQ(mesh.Vertices[skirt + 2], engine::Vector3(-15.0f, 0.0f, -16.0f));
    EXPECT_EQ(mesh.Uv[skirt], engine::Vector2(0.0f, 1.0f));
    const std::size_t bottom = mesh.SideTriangles.size() - 6;
    const engine::Vector3 a = mesh.Vertices[mesh.SideTriangles[bottom]];
    const engine::Vector3 b = mesh.Vertices[mesh.SideTriangles[bottom + 1]];
    const engine::Vector3 c = mesh.Vertices[mesh.SideTriangles[bottom + 2]];
    EXPECT_EQ(a, engine::Vector3(-16.0f, 0.0f, -16.0f));
    EXPECT_GT((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), 0.0f) << "anticlockwise from above";
    // A full field is covered everywhere.
    EXPECT_TRUE(std::ranges::all_of(mesh.Colors, [](const engine::Color& c) { return c.r == 1.0f && c.a == 1.0f; }));
}

TEST(CoinHeightfield, ARebuildWithoutChangeStillCountsAndReportsNoArea) {
    CoinHeightfield field = VaultField();
    const int revision = field.SurfaceRevision();

    field.RebuildSurface();

    EXPECT_EQ(field.SurfaceRevision(), revision + 1);
    const engine::Rect& change = field.LatestSurfaceChange();
    EXPECT_EQ(change.x, std::numeric_limits<float>::max());
    EXPECT_EQ(change.y, std::numeric_limits<float>::max());
    EXPECT_EQ(change.width, 0.0f);
    EXPECT_EQ(change.height, 0.0f);
}

TEST(CoinHeightfield, SettlingEasesTowardsTheCountsAndReportsTheChangedArea) {
    CoinHeightfield field = VaultField();
    const int cell = CellAt(12, 20);
    const float shown = field.VisualHeights()[cell];
    for (int k = 0; k < 6; ++k) {
        field.RemoveSingleCoin(12, 20);
    }
    const float target = field.VisualTargetHeight(cell);

    EXPECT_FALSE(field.Settle(0.05f)) << "within the settle interval";
    ASSERT_TRUE(field.Settle(0.05f));

    // A step of 0.1 s at the speed for this difference, 0.14 + 2.46 * clamp((d - 0.04) / 2.46, 0, 1) m/s.
    const float difference = shown - target;
    const float speed = 0.14f + 2.46f * std::clamp((difference - 0.04f) / 2.46f, 0.0f, 1.0f);
    EXPECT_NEAR(field.VisualHeights()[cell], std::max(target, shown - 0.1f * speed), 1e-5f);
    // The corners around cell (12, 20) changed; the area grows them by one corner: x -5 .. -2, z 3 .. 6.
    const engine::Rect& change = field.LatestSurfaceChange();
    EXPECT_FLOAT_EQ(change.x, -5.0f);
    EXPECT_FLOAT_EQ(change.y, 3.0f);
    EXPECT_FLOAT_EQ(change.width, 3.0f);
    EXPECT_FLOAT_EQ(change.height, 3.0f);

    for (int step = 0; step < 100 && field.Settle(0.1f); ++step) {
    }
    EXPECT_EQ(field.VisualHeights()[cell], target);
    EXPECT_FALSE(field.Settle(0.1f)) << "settled and the blanket is full";
}

TEST(CoinHeightfield, SamplingOnACellDiagonalAgreesWithBothTriangles) {
    CoinHeightfield field = VaultField();
    for (int k = 0; k < 300; ++k) {
        field.RemoveSingleCoin(10, 10);
    }
    field.SnapVisualSurfaceToLogicalState();
    field.RebuildSurface();
    const float h00 = field.CornerSurfaceHeight(10, 10);
    const float h11 = field.CornerSurfaceHeight(11, 11);
    const float h10 = field.CornerSurfaceHeight(11, 10);
    ASSERT_NE(h00, h11);

    engine::Vector3 normal;
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        // Cell (10, 10) spans local -6 .. -5 on both axes.
        const float onDiagonal = field.SampleLocalSurface(-6.0f + t, -6.0f + t, normal);
        EXPECT_NEAR(onDiagonal, h00 + t * (h11 - h00), 1e-4f);
        EXPECT_NEAR(field.SampleLocalSurface(-6.0f + t + 1e-4f, -6.0f + t, normal), onDiagonal, 1e-3f);
    }
    // Just below the diagonal lies triangle (a, c, d): slope along x is h10 - h00.
    const float below = field.SampleLocalSurface(-6.0f + 0.5f, -6.0f + 0.25f, normal);
    EXPECT_NEAR(below, h00 + 0.5f * (h10 - h00) + 0.25f * (h11 - h10), 1e-4f);
    EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    EXPECT_GT(normal.y, 0.0f);
    // Off the grid the border cell answers.
    EXPECT_EQ(field.SampleLocalSurface(-100.0f, -100.0f, normal), field.CornerSurfaceHeight(0, 0));
}

TEST(CoinHeightfield, SurfacePointsLieOnTheCellsTrianglesInTheWorld) {
    CoinHeightfield field = VaultField();
    const FieldFrame frame = FrameAt({3.0f, 1.0f, -2.0f}, engine::Quat::Identity, {1.0f, 1.0f, 1.0f});
    engine::Vector3 normal;

    const engine::Vector3 centre = field.SurfacePoint(frame, 4, 6, 0.0f, 0.0f, normal);
    EXPECT_NEAR(centre.x, 3.0f + (4.5f - 16.0f), 1e-5f);
    EXPECT_NEAR(centre.z, -2.0f + (6.5f - 16.0f), 1e-5f);
    EXPECT_NEAR(centre.y, 1.0f + (field.CornerHeight(4, 6) + field.CornerHeight(5, 7)) * 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    EXPECT_GT(normal.y, 0.9f);

    const engine::Vector3 off = field.SurfacePoint(frame, 32, 0, 0.0f, 0.0f, normal);
    EXPECT_EQ(off, engine::Vector3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(normal, engine::Vec3::Up);
}

TEST(CoinHeightfield, ExcavationTestNeedsAnUnrotatedFieldAndABoxInsideTheGridAboveTheCoins) {
    const CoinHeightfield field = VaultField();
    const FieldFrame level;
    const engine::Bounds above = engine::Bounds::FromCenterSize({0.0f, 20.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const engine::Bounds inside = engine::Bounds::FromCenterSize({0.0f, 10.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const engine::Bounds pastTheEdge = engine::Bounds::FromCenterSize({15.5f, 20.0f, 0.0f}, {2.0f, 2.0f, 2.0f});

    EXPECT_TRUE(field.IsVolumeClear(level, above));
    EXPECT_FALSE(field.IsVolumeClear(level, inside));
    EXPECT_FALSE(field.IsVolumeClear(level, pastTheEdge));
    const FieldFrame turned = FrameAt({}, engine::Quat::AngleAxis(0.02f, engine::Vec3::Up), {1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(field.IsVolumeClear(turned, above));
    const FieldFrame barely = FrameAt({}, engine::Quat::AngleAxis(0.005f, engine::Vec3::Up), {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(field.IsVolumeClear(barely, above));
}

TEST(CoinHeightfield, CellsAreFoundByLocalPositionAndTheirCentresLieOnTheSurface) {
    const CoinHeightfield field = VaultField();
    int x = 0;
    int z = 0;
    EXPECT_TRUE(field.TryGetCell(-16.0f, 15.999f, x, z));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 31);
    EXPECT_FALSE(field.TryGetCell(16.0f, 0.0f, x, z));
    EXPECT_EQ(x, 32) << "set either way";
    EXPECT_EQ(field.CellSurfacePosition(0, 31), engine::Vector3(-15.5f, field.ColumnHeight(0, 31), 15.5f));
    EXPECT_EQ(field.RemainingAt(32, 0), 0);
}

TEST(CoinHeightfield, DensityFractionCountsTheCellsWithinTheRadius) {
    CoinHeightfield field = VaultField();
    const engine::Vector3 centre = field.CellSurfacePosition(10, 10);
    for (int k = 0; k < 100; ++k) {
        field.RemoveSingleCoin(10, 10);
    }
    const auto initial = static_cast<float>(field.InitialCoins()[CellAt(10, 10)]);

    EXPECT_FLOAT_EQ(field.DensityFraction(FieldFrame{}, centre, 0.5f), (initial - 100.0f) / initial);
    EXPECT_EQ(field.DensityFraction(FieldFrame{}, {500.0f, 0.0f, 500.0f}, 3.0f), 0.0f);
}

TEST(CoinHeightfield, ClearAreasIncludeTheirPaddedEdges) {
    CoinHeightfieldSettings settings;
    EXPECT_FALSE(CoinHeightfield(settings).IsInClearArea(0.0f, 0.0f, 10.0f));
    settings.clearAreas = {engine::Rect{1.0f, 2.0f, 3.0f, 4.0f}};
    const CoinHeightfield field(settings);
    EXPECT_TRUE(field.IsInClearArea(4.25f, 6.25f, 0.25f));
    EXPECT_TRUE(field.IsInClearArea(0.75f, 1.75f, 0.25f));
    EXPECT_FALSE(field.IsInClearArea(4.2501f, 4.0f, 0.25f));
    EXPECT_FALSE(field.IsInClearArea(2.0f, 1.7499f, 0.25f));
}

TEST(CoinHeightfield, NearestCoinDirectionPointsAtTheClosestCellWithCoins) {
    CoinHeightfield field = VaultField();
    std::vector<int> counts(Cells, 0);
    counts[static_cast<std::size_t>(CellAt(2, 3))] = 10;
    counts[static_cast<std::size_t>(CellAt(30, 30))] = 10;
    Decode(field, counts);
    engine::Vector3 direction;
    const engine::Vector3 from{-13.5f, 20.0f, -12.5f};

    ASSERT_TRUE(field.TryNearestCoinDirection(FieldFrame{}, from, direction));
    EXPECT_NEAR(glm::length(direction - engine::Vec3::Normalize(field.CellSurfacePosition(2, 3) - from)), 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, -1.0f, 1e-3f);
}

TEST(CoinHeightfield, TheFinalCoinEmptiesTheFieldAndBlackensTheSurface) {
    CoinHeightfield field = VaultField();
    std::vector<int> counts(Cells, 0);
    counts[static_cast<std::size_t>(CellAt(4, 4))] = 2;
    Decode(field, counts);
    EXPECT_FALSE(field.ReleaseFinalCoin());
    ASSERT_EQ(field.RemoveSingleCoin(4, 4), 1);

    ASSERT_TRUE(field.ReleaseFinalCoin());

    EXPECT_EQ(field.TotalRemaining(), 0);
    EXPECT_EQ(field.BlanketCoverage(), 0.0f);
    EXPECT_EQ(field.VisualHeights()[CellAt(4, 4)], 0.0f);
    EXPECT_TRUE(std::ranges::all_of(field.Surface().Colors, [](const engine::Color& c) {
        return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 1.0f;
    }));
    engine::Vector3 direction;
    EXPECT_FALSE(field.TryNearestCoinDirection(FieldFrame{}, {}, direction));
    EXPECT_EQ(direction, engine::Vec3::Zero);
}

TEST(CoinHeightfield, TheDensityStringRoundTripsAndSnapsTheSurface) {
    CoinHeightfield source = VaultField();
    source.RemoveSphere(FieldFrame{}, source.CellSurfacePosition(8, 8), 2.0f, 50, 5000);
    const int collected = 1'000'000 - source.TotalRemaining();
    const std::string saved = source.EncodeDensity();
    EXPECT_EQ(saved.size(), (Cells * 4 + 2) / 3 * 4);

    CoinHeightfield target = VaultField();
    const int revision = target.SurfaceRevision();
    ASSERT_TRUE(target.TryDecodeDensity(saved, collected));

    EXPECT_TRUE(std::ranges::equal(target.RemainingCoins(), source.RemainingCoins()));
    EXPECT_EQ(target.TotalRemaining(), source.TotalRemaining());
    EXPECT_EQ(target.SurfaceRevision(), revision + 1);
    for (int cell = 0; cell < Cells; ++cell) {
        ASSERT_EQ(target.VisualHeights()[cell], target.VisualTargetHeight(cell));
    }
    EXPECT_FALSE(target.TryDecodeDensity(saved, collected + 1));
    EXPECT_TRUE(target.TryDecodeDensity(saved, -1)) << "a negative count skips the total check";
    EXPECT_FALSE(target.TryDecodeDensity("", 0));
    EXPECT_FALSE(CoinHeightfield().TryDecodeDensity(saved, collected)) << "not set up";
}

TEST(CoinHeightfield, ACountAboveTheCellsInitialCoinsIsRefused) {
    CoinHeightfield field = VaultField();
    std::vector<int> counts(field.InitialCoins().begin(), field.InitialCoins().end());
    ++counts[0];
    --counts[1];
    std::vector<std::uint8_t> bytes;
    for (const int count : counts) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> shift));
        }
    }
    EXPECT_FALSE(field.TryDecodeDensity(engine::Base64::Encode(bytes), 0));
    EXPECT_TRUE(std::ranges::equal(field.RemainingCoins(), field.InitialCoins()));
}

TEST(CoinHeightfield, SettingsAreRaisedToUsableMinimums) {
    CoinHeightfieldSettings settings;
    settings.gridSizeX = 1;
    settings.gridSizeZ = -3;
    settings.cellSize = 0.0f;
    settings.colliderRefreshInterval = 0.0f;
    const CoinHeightfield field(settings);
    EXPECT_EQ(field.Settings().gridSizeX, 4);
    EXPECT_EQ(field.Settings().gridSizeZ, 4);
    EXPECT_EQ(field.Settings().cellSize, 0.25f);
    EXPECT_EQ(field.Settings().colliderRefreshInterval, 0.05f);
}

} // namespace
} // namespace velmora
