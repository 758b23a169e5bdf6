/*
 * Tests the pile model that holds the mine's coins as numbered stacks on grid cells. The
 * constructor deals a fixed inventory by weight and puts loose coins on top, Step and Settle let
 * stacks slide onto their neighbours, and ExtractTop removes coins. Capture and TryRestore carry
 * the whole state as text, which fits only a model of the same layout. Coin identities and the
 * revision run through these operations, so the tests compare exact stacks, and the last one mixes
 * the operations to show that no coin is lost or doubled.
 */
#include "mine/MinePileModel.h"

#include "mine/MineModelTestSupport.h"

#include <cstring>
#include <functional>

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora::test {
namespace {

constexpr float Pitch = 0.2f;
constexpr float Rise = 0.026f;

// Depth 0 is the top coin, so counting down from the deepest lists the stack from bottom to top.
std::vector<int> Stack(const MinePileModel& model, int cell) {
    std::vector<int> ids;
    for (int depth = model.Count(cell) - 1; depth >= 0; --depth) {
        ids.push_back(model.Pose(cell, depth).Id);
    }
    return ids;
}

// Ten over three gives three each, and the coin left over goes to the first cell. Identities run
// on from cell to cell, and the three cells start out queued for settling.
TEST(MinePileModelDealing, ThreeEqualCellsShareTenCoinsAsFourThreeThreeNumberedBottomUp) {
    MinePileModel model(CellRow({1.0f, 1.0f, 1.0f}), Pitch, Rise, 10);
    EXPECT_EQ(Stack(model, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Stack(model, 1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Stack(model, 2), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(model.Remaining(), 10);
    EXPECT_EQ(model.ActiveCells(), 3);
}

TEST(MinePileModelDealing, TheLayoutIdIsTheBase64DigestOfTheLayoutBytes) {
    // SHA-256 of pitch 0.2, rise 0.026, 10 coins and the three cells (grid, floor 0, stock 4/3/3, normal up),
    // worked out from the byte list with an independent tool.
    MinePileModel model(CellRow({1.0f, 1.0f, 1.0f}), Pitch, Rise, 10);
    // The id is written into each capture, so a change to the order or width of the hashed fields
    // would alter it and break the match with texts captured before.
    EXPECT_EQ(model.LayoutId(), "zJAU4iocRN+IBKcNdjDUx3Kyyqa9fZlofXaRwfKyRSI=");
}

TEST(MinePileModelDealing, LooseCoinsSitOnTopOfTheWeightedShare) {
    auto cells = CellRow({1.0f, 0.0f});
    cells[1] = MineCellSeed({1, 0}, 0.0f, 0.0f, 3, engine::Vec3::Up);
    MinePileModel model(cells, Pitch, Rise, 10);
    // The three loose coins come out of the total first, so the weighted cell gets 10 - 3 = 7, not
    // 10.
    EXPECT_EQ(model.Count(0), 7);
    EXPECT_EQ(model.Count(1), 3);
}

TEST(MinePileModelDealing, AllZeroWeightsNeedLooseCoinsForTheWholeInventory) {
    std::vector<MineCellSeed> loose{MineCellSeed({0, 0}, 0.0f, 0.0f, 6, engine::Vec3::Up),
                                    MineCellSeed({1, 0}, 0.0f, 0.0f, 4, engine::Vec3::Up)};
    // Loose coins may cover the inventory exactly, 6 + 4 = 10. With 11 one coin is left over and
    // no cell has weight to receive it.
    EXPECT_NO_THROW(MinePileModel(loose, Pitch, Rise, 10));
    try {
        MinePileModel(loose, Pitch, Rise, 11);
        FAIL() << "eleven coins over ten loose ones and no weight were accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Mine deposits have no initial stock.");
    }
}

struct RefusedLayout {
    const char* name;
    std::vector<MineCellSeed> cells;
    float pitch;
    int coins;
    const char* message;
};

class MinePileModelRefusals : public ::testing::TestWithParam<RefusedLayout> {};

TEST_P(MinePileModelRefusals, RefuseWithTheirMessage) {
    const RefusedLayout& layout = GetParam();
    // The exception is caught by hand because its text is compared too, which a plain check for
    // the type would not do.
    try {
        MinePileModel model(layout.cells, layout.pitch, Rise, layout.coins);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), layout.message);
    }
}

// Each layout breaks one rule and is otherwise valid. Two cells at the same grid position overlap
// even on different floors, because position alone identifies a cell. Loose coins are added up
// over the cells: 6 + 6 = 12 is more than 10.
INSTANTIATE_TEST_SUITE_P(Layouts, MinePileModelRefusals,
                         ::testing::Values(RefusedLayout{"NoCells", {}, Pitch, 10, "Invalid Mine layout or inventory."},
                                           RefusedLayout{"TooFinePitch", CellRow({1.0f}), 0.04f, 10,
                                                         "Invalid Mine layout or inventory."},
                                           RefusedLayout{"TooManyCoins", CellRow({1.0f}), Pitch, 1000001,
                                                         "Invalid Mine layout or inventory."},
                                           RefusedLayout{"Overlap",
                                                         {MineCellSeed({2, 3}, 0.0f, 1.0f, 0, engine::Vec3::Up),
                                                          MineCellSeed({2, 3}, 0.5f, 1.0f, 0, engine::Vec3::Up)},
                                                         Pitch,
                                                         10,
                                                         "Invalid or overlapping Mine support cell."},
                                           RefusedLayout{"NegativeWeight", CellRow({-1.0f}), Pitch, 10,
                                                         "Invalid or overlapping Mine support cell."},
                                           RefusedLayout{"TooManyLoose",
                                                         {MineCellSeed({0, 0}, 0.0f, 1.0f, 6, engine::Vec3::Up),
                                                          MineCellSeed({1, 0}, 0.0f, 1.0f, 6, engine::Vec3::Up)},
                                                         Pitch,
                                                         10,
                                                         "Loose stock exceeds the Mine inventory."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The budget counts cells, not coins, so one step can move seven. The height gap falls from 20 *
// 0.026 = 0.52 m to (13 - 7) * 0.026 = 0.156 m, and the whole move raises the revision by one.
TEST(MinePileModelSteps, TwentyCoinsBesideAnEmptyCellMoveSeven) {
    MinePileModel model(CellRow({1.0f, 0.0f}), Pitch, Rise, 20);
    model.Step(1);
    EXPECT_EQ(model.LastCellsStepped(), 1);
    EXPECT_EQ(model.Count(0), 13);
    EXPECT_EQ(model.Count(1), 7);
    EXPECT_EQ(model.Revision(), 1);
    // The moved identities are the former top seven, the highest now at the bottom of the new stack.
    EXPECT_EQ(Stack(model, 1), (std::vector<int>{19, 18, 17, 16, 15, 14, 13}));
}

TEST(MinePileModelSteps, ABudgetOfZeroDoesNothing) {
    MinePileModel model(CellRow({1.0f, 0.0f}), Pitch, Rise, 20);
    model.Step(0);
    EXPECT_EQ(model.LastCellsStepped(), 0);
    EXPECT_EQ(model.Count(0), 20);
    EXPECT_EQ(model.Revision(), 0);
    // The queue is left as it was, with the empty cell still in it, so a later step can go on from
    // there.
    EXPECT_EQ(model.ActiveCells(), 2);
}

// The full stack is 20 * 0.026 = 0.52 m high and the neighbour's floor lies at 0.6 m. The steep
// difference in coin count must not matter, only the heights.
TEST(MinePileModelSteps, CoinsNeverClimbOntoAFloorWithinOneCoinOfTheTop) {
    std::vector<MineCellSeed> cells{MineCellSeed({0, 0}, 0.0f, 1.0f, 0, engine::Vec3::Up),
                                    MineCellSeed({1, 0}, 0.6f, 0.0f, 0, engine::Vec3::Up)};
    MinePileModel model(cells, Pitch, Rise, 20);
    model.Settle(10);
    EXPECT_EQ(model.Count(0), 20);
    EXPECT_EQ(model.Revision(), 0);
}

TEST(MinePileModelPoses, ADepthAtTheCountIsTheEmptyPose) {
    MinePileModel model(CellRow({1.0f}), Pitch, Rise, 3);
    // With three coins the depths run from 0 to 2, so 3 is the first one past the bottom. The
    // result is marked by the identity -1 and has a usable rotation.
    const MineCoinPose pose = model.Pose(0, 3);
    EXPECT_EQ(pose.Id, -1);
    EXPECT_EQ(pose.Position, engine::Vec3::Zero);
    EXPECT_EQ(pose.Rotation, engine::Quat::Identity);
}

TEST(MinePileModelPoses, TheTopCoinLiesWithinTheCellAndHalfACoinBelowTheStackTop) {
    MinePileModel model(CellRow({1.0f, 1.0f}), Pitch, Rise, 4);
    const MineCoinPose pose = model.Pose(1, 0);
    // Four coins over two cells give two each, so the second cell holds 2 and 3 with 3 on top.
    EXPECT_EQ(pose.Id, 3);
    // Coins are shifted a little from the cell centre, by at most 0.2 * 0.15 = 0.03 m on each
    // axis.
    EXPECT_NEAR(pose.Position.x, Pitch, Pitch * 0.15f);
    EXPECT_NEAR(pose.Position.z, 0.0f, Pitch * 0.15f);
    // Two coins lie flat on the support: no lift, the centre half a coin under the top.
    EXPECT_NEAR(pose.Position.y, 2 * Rise - 0.5f * Rise, 1e-6f);
    EXPECT_NEAR(glm::length(pose.Rotation), 1.0f, 1e-5f);
    // The shift must be the same on each call, or a resting coin would jump whenever its pose is
    // asked for.
    EXPECT_EQ(model.Pose(1, 0).Position, pose.Position);
}

TEST(MinePileModelExtraction, TakesTheTopAndAnEmptyStackGivesAnAllZeroPose) {
    MinePileModel model(CellRow({1.0f}), Pitch, Rise, 1);
    MineCoinPose coin;
    ASSERT_TRUE(model.ExtractTop(0, coin));
    EXPECT_EQ(coin.Id, 0);
    EXPECT_EQ(model.Remaining(), 0);
    EXPECT_EQ(model.Revision(), 1);
    // A failed extraction overwrites the pose with zeros. Identity 0 is also a real coin, the one
    // just taken, so callers must go by the return value. This differs from Pose, which marks an
    // empty place with -1.
    EXPECT_FALSE(model.ExtractTop(0, coin));
    EXPECT_EQ(coin.Id, 0);
    EXPECT_EQ(coin.Rotation, engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    // A cell index outside the layout is refused in the same way as an empty stack.
    EXPECT_FALSE(model.ExtractTop(5, coin));
}

TEST(MinePileModelCapture, RestoresTheSameStacksQueueOrderAndOneMoreRevision) {
    MinePileModel model(HeapSquare(9), Pitch, Rise, 4000);
    // Stepping and digging first moves the pile away from a fresh deal, so a restore that did
    // nothing would be noticed. Cell 40 is the middle of the 9 x 9 square, where the heap is
    // highest.
    model.Step(20);
    MineCoinPose coin;
    model.ExtractTop(40, coin);
    const std::string text = model.Capture();

    // The layout has to be built with the same cells and numbers, because the text is accepted
    // only by a model with the same layout id.
    MinePileModel other(HeapSquare(9), Pitch, Rise, 4000);
    const int revision = other.Revision();
    ASSERT_TRUE(other.TryRestore(text, model.Remaining()));
    // The revision goes on from the receiving model's own value, so whoever watches it sees the
    // restore as one change.
    EXPECT_EQ(other.Revision(), revision + 1);
    EXPECT_EQ(other.Remaining(), model.Remaining());
    EXPECT_EQ(other.ActiveCells(), model.ActiveCells());
    EXPECT_EQ(other.CaptureRecords(), model.CaptureRecords());
    for (int cell = 0; cell < 81; ++cell) {
        ASSERT_EQ(Stack(other, cell), Stack(model, cell)) << "cell " << cell;
    }
}

/// Records as the capture writes them, with the integer at byte `offset` replaced.
std::string Patched(std::vector<std::uint8_t> records, std::size_t offset, std::int32_t value) {
    // The records are a copy, so the model they came from is not touched. Encoding them again
    // gives a well-formed text, which leaves the changed integer as the reason for a refusal.
    std::memcpy(records.data() + offset, &value, 4);
    return MinePileModel::EncodeInventory(records);
}

struct RefusedText {
    const char* name;
    std::function<std::string(const MinePileModel&)> text;
    // Shifts the expected number of coins away from the one in the text; zero keeps them equal.
    int remainingChange = 0;
};

class MinePileModelRestoreRefusals : public ::testing::TestWithParam<RefusedText> {};

TEST_P(MinePileModelRestoreRefusals, LeaveTheModelUnchanged) {
    MinePileModel model(CellRow({1.0f, 2.0f, 1.0f}), Pitch, Rise, 12);
    // The text is made before a coin is taken, so it describes 12 coins while the model holds 11.
    // A restore that changed anything before failing would therefore show in the second capture.
    const std::string text = GetParam().text(model);
    MineCoinPose coin;
    model.ExtractTop(1, coin);
    const std::string before = model.Capture();
    const int revision = model.Revision();
    // 11 + 1 is the 12 coins in the text, so the count agrees and the text itself must cause the
    // refusal. The one case with a change of -1 expects 11 instead.
    EXPECT_FALSE(model.TryRestore(text, model.Remaining() + 1 + GetParam().remainingChange));
    EXPECT_EQ(model.Capture(), before);
    EXPECT_EQ(model.Revision(), revision);
    EXPECT_EQ(model.Remaining(), 11);
}

// Magic, version, the 44-character layout id with its length byte, remaining, cell count, then cell 0's length.
constexpr std::size_t FirstIdentity = 4 + 4 + 1 + 44 + 4 + 4 + 4;

INSTANTIATE_TEST_SUITE_P(
    Texts, MinePileModelRestoreRefusals,
    ::testing::Values(
        RefusedText{"AnExtraByte",
                    [](const MinePileModel& model) {
                        auto records = model.CaptureRecords();
                        // The records must be used up exactly: valid content followed by one more
                        // byte is refused.
                        records.push_back(0);
                        return MinePileModel::EncodeInventory(records);
                    }},
        RefusedText{"AnotherLayout",
                    [](const MinePileModel&) {
                        // Cell count and coin total are the same, but the stock is 3/3/6 instead
                        // of 3/6/3, so the layout ids differ.
                        return MinePileModel(CellRow({1.0f, 1.0f, 2.0f}), Pitch, Rise, 12).Capture();
                    }},
        RefusedText{"AWrongRemainingCount", [](const MinePileModel& model) { return model.Capture(); }, -1},
        RefusedText{"ADuplicateIdentity",
                    [](const MinePileModel& model) { return Patched(model.CaptureRecords(), FirstIdentity + 4, 0); }},
        RefusedText{"ATruncatedStream",
                    [](const MinePileModel& model) {
                        auto stream = engine::Gzip::Compress(model.CaptureRecords());
                        // A gzip stream ends with eight bytes of checksum and length. Cutting six
                        // leaves the end incomplete even if the compressed data is whole.
                        stream.resize(stream.size() - 6);
                        return engine::Base64::Encode(stream);
                    }},
        RefusedText{"SixteenMillionAndOneCharacters", [](const MinePileModel&) { return std::string(16000001, 'A'); }},
        RefusedText{"AGzipBomb",
                    [](const MinePileModel& model) {
                        auto records = model.CaptureRecords();
                        // Eight mebibytes of mostly zeros pack into a short text, so a limit on
                        // the text's length alone would not stop it.
                        records.resize(8u << 20, 0);
                        return MinePileModel::EncodeInventory(records);
                    }},
        RefusedText{"MalformedBase64", [](const MinePileModel&) { return std::string("H4sI*A=="); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinePileModelConservation, MixedDiggingStepsAndRestoresKeepEveryCoin) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        MinePileModel model(HeapSquare(15), Pitch, Rise, MinePileModel::CoinGoal);
        int extracted = 0;
        for (int action = 0; action < 40; ++action) {
            // The roll depends on seed and action only, so a failing run can be repeated. The
            // factor is larger than the 40 actions, which keeps the hash inputs of different seeds
            // apart.
            const std::uint32_t roll = MinePileModel::Hash(seed * 7919u + static_cast<std::uint32_t>(action));
            MineCoinPose coin;
            // The low bits choose the action: one in eight saves and restores, two step and five
            // dig. Bits from 8 up choose the budget or cell, so the two choices use different
            // parts of the roll.
            switch (roll % 8) {
            case 0: {
                const std::string text = model.Capture();
                ASSERT_TRUE(model.TryRestore(text, model.Remaining()));
                break;
            }
            case 1:
            case 2:
                model.Step(static_cast<int>((roll >> 8) % 256));
                break;
            default:
                // The square has 15 * 15 = 225 cells. Some may be empty, such as the corners with
                // weight zero at the start, and a failed extraction must not be counted.
                extracted += model.ExtractTop(static_cast<int>((roll >> 8) % 225), coin) ? 1 : 0;
                break;
            }
            // Checked after each action, so a lost coin is reported at the step that lost it. The
            // total alone would miss a doubled coin that hides a missing one, which is left to
            // ValidateInventory at the end.
            ASSERT_EQ(model.Remaining() + extracted, MinePileModel::CoinGoal);
        }
        ASSERT_NO_THROW(model.ValidateInventory()) << "seed " << seed;
    }
}

} // namespace
} // namespace velmora::test
