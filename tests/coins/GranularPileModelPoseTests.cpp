#include "coins/CoinColumnStore.h"
#include "coins/GranularFlowSystem.h"
#include "coins/GranularPileModel.h"
#include "coins/PileStringFixture.h"
#include "coins/PileTestSupport.h"
#include "coins/SideJob.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

constexpr int Size = 16;
constexpr float Tick = 1.0f / 30.0f;

/// The pose update written out from the rules, over every column of the pile each time, with its own eased
/// heights: whatever columns the model visits, its slots must be these.
class ReferencePoses {
public:
    explicit ReferencePoses(const GranularPileModel& pile)
        : _eased(static_cast<std::size_t>(pile.InitialCoins())), _valid(static_cast<std::size_t>(pile.InitialCoins())) {
        Snap(pile);
    }

    /// Follows `UpdatePoses(dt)` of the pile: 0.4 s of easing after each change, then a snap.
    void Update(const GranularPileModel& pile, float dt) {
        const bool changed = _posedRevision != pile.Revision();
        if (!changed && _timeLeft <= 0.0f) {
            return;
        }
        if (changed) {
            _timeLeft = 0.4f;
        }
        _timeLeft = dt > 0.0f ? std::max(0.0f, _timeLeft - dt) : 0.0f;
        Pass(pile, _timeLeft == 0.0f ? 1.0f : std::clamp(dt, 0.0f, 0.1f));
        _posedRevision = pile.Revision();
    }

    /// Follows a restore: every eased position forgotten, every coin snapped to rest.
    void Snap(const GranularPileModel& pile) {
        std::ranges::fill(_valid, std::uint8_t{0});
        _posedRevision = -1;
        Update(pile, 0.0f);
    }

    /// Expects the pile's slots to be the reference's, field by field and bit for bit, and its side poses to be
    /// those of a side pass over every column of the pile as it stands.
    void ExpectSameSlots(const GranularPileModel& pile, const char* step) const {
        ExpectSidesOfAFullPass(pile, step);
        ASSERT_EQ(pile.Poses().size(), _slots.size()) << step;
        int different = 0;
        for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
            const GranularCoinPose& actual = pile.Poses()[slot];
            const GranularCoinPose& expected = _slots[slot];
            if (actual.Id != expected.Id || actual.Position != expected.Position ||
                actual.Rotation != expected.Rotation) {
                ++different;
            }
        }
        EXPECT_EQ(different, 0) << "slots differ after " << step;
    }

private:
    static void ExpectSidesOfAFullPass(const GranularPileModel& pile, const char* step) {
        const test::PileStringContent content = test::Decode(pile.Capture());
        CoinColumnStore store(Size * Size);
        for (int column = 0; column < Size * Size; ++column) {
            for (const std::int32_t id : content.columns[static_cast<std::size_t>(column)].ids) {
                store.Append(column, StoredPileCoin{id});
            }
        }
        std::vector<GranularCoinPose> sides;
        std::vector<int> sideStarts(static_cast<std::size_t>(pile.LayerCount()) + 1);
        std::vector<std::vector<GranularCoinPose>> columnSides;
        std::vector<int> columnSideStarts(static_cast<std::size_t>(pile.LayerCount()));
        SideJob job{.Starts = pile.ColumnLayerStarts(),
                    .LayerCounts = pile.LayerCounts(),
                    .Bases = pile.LayerBases(),
                    .Ceilings = pile.LayerCeilings(),
                    .Buffers = store,
                    .Sides = sides,
                    .SideStarts = sideStarts,
                    .ColumnSides = columnSides,
                    .ColumnSideStarts = columnSideStarts,
                    .Changed = {},
                    .Size = Size,
                    .Pitch = pile.Pitch(),
                    .Rise = pile.PackedRise()};
        job.Execute();
        ASSERT_EQ(pile.SidePoses().size(), sides.size()) << step;
        EXPECT_EQ(std::memcmp(pile.SidePoses().data(), sides.data(), sides.size() * sizeof(GranularCoinPose)), 0)
            << "side poses differ after " << step;
        EXPECT_TRUE(std::ranges::equal(pile.SideStarts(), sideStarts)) << "side starts differ after " << step;
    }

    void Pass(const GranularPileModel& pile, float dt) {
        const test::PileStringContent content = test::Decode(pile.Capture());
        _slots.assign(pile.Poses().size(), GranularCoinPose::Empty());
        const float rise = pile.PackedRise();
        const float blend = std::min(dt * 18.0f, 1.0f);
        for (int column = 0; column < Size * Size; ++column) {
            const std::vector<std::int32_t>& ids = content.columns[static_cast<std::size_t>(column)].ids;
            int offset = 0;
            for (int layer = pile.LayerStart(column); layer < pile.LayerEnd(column); ++layer) {
                const int count = pile.LayerCounts()[static_cast<std::size_t>(layer)];
                const float base = pile.LayerBase(layer);
                for (int k = 0; k < std::min(count, GranularPileModel::ShellLayers); ++k) {
                    const int id = ids[static_cast<std::size_t>(offset + count - 1 - k)];
                    const engine::Vector3 rest =
                        GranularFlowSystem::RestPosition(id, column, count - k, Size, pile.Pitch(), rise, base);
                    engine::Vector3& eased = _eased[static_cast<std::size_t>(id)];
                    float y = rest.y;
                    if (_valid[static_cast<std::size_t>(id)] != 0 && glm::length(eased - rest) <= 2.0f &&
                        eased.y >= base && eased.y <= pile.LayerCeiling(layer)) {
                        y = eased.y + (rest.y - eased.y) * blend;
                    }
                    y = std::max(std::clamp(y, rest.y - 0.25f * rise, rest.y + 0.25f * rise), base + 0.1f * rise);
                    eased = {rest.x, y, rest.z};
                    _valid[static_cast<std::size_t>(id)] = 1;
                    _slots[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + k)] =
                        GranularCoinPose{.Id = id, .Position = eased, .Rotation = GranularFlowSystem::Rotation(id)};
                }
                offset += count;
            }
        }
    }

    std::vector<engine::Vector3> _eased;
    std::vector<std::uint8_t> _valid;
    std::vector<GranularCoinPose> _slots;
    int _posedRevision = -1;
    float _timeLeft = 0.0f;
};

/// A 16 x 16 pile with a slab over a band of columns, so that some columns have a covered and an open layer.
GranularPileModel SlabbedPile() {
    return GranularPileModel(Size, 0.245f, 0.055f, Size * Size * 40, 0, std::nullopt,
                             test::GeometryOf(Size, [](int column) {
                                 if (column % Size >= 4 && column % Size < 8) {
                                     return std::vector<test::AirSpace>{{0.0f, 0.9f}, {1.1f, test::Open}};
                                 }
                                 return std::vector<test::AirSpace>{{0.0f, test::Open}};
                             }));
}

/// Takes the top coins of a 3 x 3 block of columns that moves from call to call.
void Scoop(GranularPileModel& pile, int scoop) {
    GranularCoinPose coin;
    const int x0 = 1 + (scoop * 5) % (Size - 4);
    const int z0 = 1 + (scoop * 3) % (Size - 4);
    for (int cell = 0; cell < 9 * 4; ++cell) {
        pile.ExtractTop(test::ColumnAt(x0 + cell % 3, z0 + cell / 3 % 3, Size), coin);
    }
}

void EaseAFewFrames(GranularPileModel& pile, ReferencePoses& reference, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        pile.TickInventory();
        pile.UpdatePoses(Tick);
        reference.Update(pile, Tick);
        reference.ExpectSameSlots(pile, "an easing frame");
    }
}

TEST(GranularPileModelPoses, PosesMatchAFullPassOverEveryColumnThroughScoopsFlowAndEasing) {
    GranularPileModel pile = SlabbedPile();
    ReferencePoses reference(pile);
    reference.ExpectSameSlots(pile, "construction");
    for (int scoop = 0; scoop < 8; ++scoop) {
        Scoop(pile, scoop);
        // A change in the middle of the easing of the last one, and some that run out to the snap.
        EaseAFewFrames(pile, reference, scoop % 2 == 0 ? 5 : 14);
    }
}

TEST(GranularPileModelPoses, PosesMatchAFullPassAfterCoinsLeaveFromBelowTheTopOrMoveBetweenColumns) {
    GranularPileModel pile = SlabbedPile();
    ReferencePoses reference(pile);
    Scoop(pile, 0);
    EaseAFewFrames(pile, reference, 3);

    // A side coin leaves from deep in its stack: the top coins keep their ids but sink by one level.
    pile.UpdatePoses(0.0f);
    reference.Update(pile, 0.0f);
    int sideLayer = -1;
    for (int layer = 0; layer < pile.LayerCount() && sideLayer < 0; ++layer) {
        if (pile.SideStarts()[static_cast<std::size_t>(layer) + 1] >
            pile.SideStarts()[static_cast<std::size_t>(layer)]) {
            sideLayer = layer;
        }
    }
    ASSERT_GE(sideLayer, 0) << "the scoop should leave coins showing on a side";
    GranularCoinPose coin;
    ASSERT_TRUE(pile.ExtractExposedCoin(
        sideLayer,
        pile.SidePoses()[static_cast<std::size_t>(pile.SideStarts()[static_cast<std::size_t>(sideLayer)])].Id, coin));
    EaseAFewFrames(pile, reference, 2);

    pile.Dislodge(test::ColumnAt(10, 10, Size), test::ColumnAt(11, 10, Size), 6);
    pile.ExtractLayerTopRange(pile.LayerStart(test::ColumnAt(12, 3, Size)), 7);
    EaseAFewFrames(pile, reference, 14);
}

TEST(GranularPileModelPoses, PosesMatchAFullPassAfterARefillAndARestore) {
    GranularPileModel pile = SlabbedPile();
    ReferencePoses reference(pile);
    const std::string saved = pile.Capture();
    Scoop(pile, 1);
    EaseAFewFrames(pile, reference, 4);

    // The ending's refill recounts layers without moving any coin between columns.
    ASSERT_TRUE(pile.SetEndingFill(0.5f));
    reference.Update(pile, 0.0f);
    reference.ExpectSameSlots(pile, "a refill");
    Scoop(pile, 2);
    EaseAFewFrames(pile, reference, 3);

    ASSERT_TRUE(pile.Restore(saved, pile.InitialCoins()));
    reference.Snap(pile);
    reference.ExpectSameSlots(pile, "a restore");
    Scoop(pile, 3);
    EaseAFewFrames(pile, reference, 14);
}

} // namespace
} // namespace velmora
