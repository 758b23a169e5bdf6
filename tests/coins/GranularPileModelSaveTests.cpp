/*
 * Checks that a coin pile saved as text comes back coin for coin, that text which does not fit the
 * pile is refused, and that column counts can be imported or remapped. Layout and fault tests
 * decode a captured string into a plain record, edit it, encode it again and pass it to Restore,
 * so that a single field can be wrong while the rest stays valid. Capture doubles as a
 * fingerprint: equal strings before and after a call show that the pile did not change. Restore
 * reports bad input by returning false and logging a warning, whereas ImportCounts and RemapCounts
 * throw std::invalid_argument.
 */
#include "coins/GranularPileModel.h"

#include "coins/PileStringFixture.h"
#include "coins/PileTestSupport.h"
#include "coins/WarningRecorder.h"

#include "engine/io/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::ColumnRecord;
using test::LayerRecord;
using test::PileStringContent;

// Pitch and rise are stored in the saved header and compared there for exact equality, so the
// tests use these same floats when they build a pile and when they check its string.
constexpr float Pitch = 0.245f;
constexpr float Rise = 0.055f;

// 8 x 8 columns, each with an air space from 0 to 0.2 under a slab and an open one from 0.3 up; 20 coins per column
// on average, ids from 100.
GranularPileModel SlabPile() {
    return GranularPileModel(8, Pitch, Rise, 1280, 100, std::nullopt, test::TwoSpaceGeometry(8, 0.2f, 0.3f));
}

// Copies the slice of the pile-wide layer counts that belongs to one column, lowest air space
// first. In a SlabPile the result has two entries: coins under the slab, then coins above it.
std::vector<int> Layers(const GranularPileModel& pile, int column) {
    const auto counts = pile.LayerCounts();
    return {counts.begin() + pile.LayerStart(column), counts.begin() + pile.LayerEnd(column)};
}

// Mixes single extractions, layer extractions and flow ticks, so that the columns end up uneven
// and out of their initial order. The generator is seeded by the caller and the extracted coins
// are dropped. The column range of 64 fits only the 8 x 8 piles of these tests.
void DigAtRandom(GranularPileModel& pile, unsigned seed, int steps) {
    std::mt19937 random(seed);
    GranularCoinPose coin;
    for (int step = 0; step < steps; ++step) {
        switch (random() % 3) {
        case 0:
            pile.ExtractTop(static_cast<int>(random() % 64), coin);
            break;
        case 1:
            // The layer index runs over the layers of the whole pile, not of one column, and
            // between 1 and 5 coins are asked for.
            pile.ExtractLayerTopRange(static_cast<int>(random() % static_cast<unsigned>(pile.LayerCount())),
                                      1 + static_cast<int>(random() % 5));
            break;
        default:
            pile.TickInventory();
            break;
        }
    }
}

// Pins the binary layout byte for byte in size and field by field in content. A change here means
// that strings saved earlier may no longer be readable.
TEST(GranularPileModelSave, CaptureWritesTheVersionThreeLayout) {
    const GranularPileModel pile = SlabPile();
    const std::string saved = pile.Capture();

    const std::vector<std::uint8_t> payload = test::PayloadOf(saved);
    ASSERT_GE(payload.size(), 4u);
    // The magic is stored low byte first: these four bytes read as 0x47504333, one less than the
    // value the UnknownMagic case uses.
    EXPECT_EQ(payload[0], 0x33);
    EXPECT_EQ(payload[1], 0x43);
    EXPECT_EQ(payload[2], 0x50);
    EXPECT_EQ(payload[3], 0x47);
    // The header is seven 4-byte fields, 28 bytes. Each column adds a coin count and a layer count
    // (4 + 4) and two layers of 12 bytes (base, ceiling, coins), and each coin adds a 4-byte id:
    // 28 + 64 * 32 + 4 * 1280 = 7196.
    EXPECT_EQ(payload.size(), 28u + 64u * (4 + 4 + 2 * 12) + 4u * 1280u);

    const PileStringContent content = test::Decode(saved);
    EXPECT_EQ(content.size, 8);
    EXPECT_EQ(content.pitch, Pitch);
    EXPECT_EQ(content.rise, Rise);
    EXPECT_EQ(content.initialCoins, 1280);
    EXPECT_EQ(content.firstId, 100);
    EXPECT_EQ(content.remaining, 1280);
    std::vector<int> ids;
    for (int column = 0; column < 64; ++column) {
        const ColumnRecord& record = content.columns[static_cast<std::size_t>(column)];
        EXPECT_EQ(static_cast<int>(record.ids.size()), pile.Counts()[static_cast<std::size_t>(column)]);
        ids.insert(ids.end(), record.ids.begin(), record.ids.end());
        // Has to stop the test on failure, because the next lines index both layers.
        ASSERT_EQ(record.layers.size(), 2u);
        EXPECT_EQ(record.layers[0].base, 0.0f);
        EXPECT_EQ(record.layers[0].ceiling, 0.2f);
        EXPECT_EQ(record.layers[1].base, 0.3f);
        EXPECT_TRUE(std::isinf(record.layers[1].ceiling));
        EXPECT_EQ(Layers(pile, column), (std::vector<int>{record.layers[0].coins, record.layers[1].coins}));
    }
    // Ids are spread over the columns in no assumed order, so they are sorted first. Equality with
    // 100 to 1379 then proves that no id is missing, repeated or out of range.
    std::ranges::sort(ids);
    std::vector<int> expected(1280);
    std::iota(expected.begin(), expected.end(), 100);
    EXPECT_EQ(ids, expected);
}

TEST(GranularPileModelSave, RestoreGivesBackEveryIdInItsColumnAndOrderAfterRandomDigging) {
    GranularPileModel source = SlabPile();
    DigAtRandom(source, 7, 600);
    // Guards the test itself: if the digging had removed nothing, a Restore that did nothing could
    // pass as well.
    ASSERT_LT(source.Remaining(), 1280);
    const std::string saved = source.Capture();

    GranularPileModel target = SlabPile();
    const int revision = target.Revision();
    ASSERT_TRUE(target.Restore(saved, source.Remaining()));

    EXPECT_EQ(target.Capture(), saved);
    EXPECT_EQ(target.Remaining(), source.Remaining());
    EXPECT_TRUE(std::ranges::equal(target.Counts(), source.Counts()));
    EXPECT_TRUE(std::ranges::equal(target.LayerCounts(), source.LayerCounts()));
    // A restore counts as one change, however many columns differ.
    EXPECT_EQ(target.Revision(), revision + 1);
    EXPECT_EQ(target.PosedInventoryRevision(), target.Revision()) << "poses snap to rest";
    // The saved air spaces match the pile's own, so the stored split into layers is taken over and
    // nothing has to be laid out again.
    EXPECT_FALSE(target.LaidAfresh());
    EXPECT_NO_THROW(target.ValidateInventory());

    // And back again into a pile that has moved on since.
    DigAtRandom(source, 11, 200);
    ASSERT_TRUE(source.Restore(saved, target.Remaining()));
    EXPECT_EQ(source.Capture(), saved);
}

// Encoding with the version 2 magic leaves the split into layers to Restore, which fills the space
// under the slab first and puts what remains above it.
TEST(GranularPileModelSave, VersionTwoColumnsRefillTheirLayersFromTheBottom) {
    GranularPileModel pile = SlabPile();
    const PileStringContent fresh = test::Decode(pile.Capture());
    // Whole coins that fit under the slab: with a packed rise of 0.055, 0.2 / 0.055 is about 3.64,
    // which gives 3. The small addend keeps a quotient that rounding leaves just under a whole
    // number from losing a coin.
    const int lowerCapacity = static_cast<int>(std::floor(0.2f / pile.PackedRise() + 0.0001f));
    ASSERT_GE(lowerCapacity, 2);
    ASSERT_EQ(fresh.columns[0].layers[0].coins, lowerCapacity) << "the carpet fills the space under the slab";

    // Column 1 keeps only one coin; the rest of its coins lie on top of column 2.
    PileStringContent saved = fresh;
    saved.magic = test::PileMagic2;
    std::vector<std::int32_t>& one = saved.columns[1].ids;
    std::vector<std::int32_t>& two = saved.columns[2].ids;
    // Ids are listed from the bottom up, so appending puts the coins on top. The total stays 1280
    // and no id is repeated, which Restore insists on.
    two.insert(two.end(), one.begin() + 1, one.end());
    one.resize(1);
    ASSERT_TRUE(pile.Restore(test::Encode(saved), 1280));

    const PileStringContent restored = test::Decode(pile.Capture());
    EXPECT_EQ(Layers(pile, 0), (std::vector<int>{fresh.columns[0].layers[0].coins, fresh.columns[0].layers[1].coins}));
    EXPECT_EQ(Layers(pile, 1), (std::vector<int>{1, 0}));
    // Column 2 now holds its own coins plus all but one of column 1's. The space below takes its
    // capacity and the surplus goes above the slab.
    EXPECT_EQ(Layers(pile, 2), (std::vector<int>{lowerCapacity, static_cast<int>(two.size()) - lowerCapacity}));
    for (int column = 0; column < 64; ++column) {
        EXPECT_EQ(restored.columns[static_cast<std::size_t>(column)].ids,
                  saved.columns[static_cast<std::size_t>(column)].ids);
    }
    EXPECT_TRUE(pile.LaidAfresh());
    EXPECT_NO_THROW(pile.ValidateInventory());
}

// The choice between keeping and respreading is made per column: column 5 is laid out again
// because its ceiling differs, while column 6 keeps its stored split although it is not the one a
// bottom-up fill would give.
TEST(GranularPileModelSave, AVersionThreeColumnWhoseSlabMovedIsSpreadOverTheCurrentAirSpaces) {
    GranularPileModel pile = SlabPile();
    PileStringContent saved = test::Decode(pile.Capture());
    const std::vector<int> initialFive = Layers(pile, 5);
    const int six = static_cast<int>(saved.columns[6].ids.size());
    // Column 5 was saved under a slab 5 cm higher, all its coins on top; column 6 matches but splits differently.
    saved.columns[5].layers = {{0.0f, 0.25f, 0}, {0.3f, test::Open, static_cast<int>(saved.columns[5].ids.size())}};
    saved.columns[6].layers[0].coins = 1;
    saved.columns[6].layers[1].coins = six - 1;
    ASSERT_TRUE(pile.Restore(test::Encode(saved), 1280));

    EXPECT_EQ(Layers(pile, 5), initialFive);
    EXPECT_EQ(Layers(pile, 6), (std::vector<int>{1, six - 1}));
    // One respread column is enough to set the flag for the whole pile.
    EXPECT_TRUE(pile.LaidAfresh());
    EXPECT_NO_THROW(pile.ValidateInventory());
}

TEST(GranularPileModelSave, TheDefaultPileRoundTripsAndReadsVersionOne) {
    GranularPileModel pile = test::DefaultPile();
    const std::string saved = pile.Capture();
    // 3136 columns with a single air space take 4 + 4 + 12 = 20 bytes each, and a million coins
    // take 4 bytes each.
    EXPECT_EQ(test::PayloadOf(saved).size(), 28u + 3136u * 20u + 4'000'000u);
    // Compressed in pieces on several threads, it still reads back as the one stream, byte for byte.
    EXPECT_EQ(test::PayloadOf(saved), pile.CaptureStream());

    PileStringContent legacy = test::Decode(saved);
    legacy.magic = test::PileMagic1;
    GranularCoinPose coin;
    // Makes the pile differ from the saved one, so that the final comparison can only succeed if
    // the version 1 string was really applied.
    ASSERT_TRUE(pile.ExtractTop(0, coin));
    ASSERT_TRUE(pile.Restore(test::Encode(legacy), 1'000'000));
    EXPECT_EQ(pile.Capture(), saved);
}

struct RefusalCase {
    const char* name;
    // Edits a valid record of a full SlabPile before it is encoded; an empty body leaves the
    // string valid.
    std::function<void(PileStringContent&)> change;
    /// Added to the stored remaining to give the count the caller expects.
    int expectedOffset;
    // A fragment that the last warning must contain, which ties the refusal to the intended check
    // rather than to some other one.
    const char* message;
};
// GoogleTest finds this overload by name and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class GranularPileModelRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The target pile is dug first while the string comes from a fresh one. Their contents therefore
// differ, and a Restore that wrote some columns before finding the fault would show up in the
// second Capture.
TEST_P(GranularPileModelRefusals, RestoreRefusesAndLeavesThePileAsItWas) {
    const RefusalCase& refusal = GetParam();
    GranularPileModel pile = SlabPile();
    DigAtRandom(pile, 3, 100);
    GranularPileModel other = SlabPile();
    PileStringContent content = test::Decode(other.Capture());
    refusal.change(content);
    const std::string before = pile.Capture();
    const int revision = pile.Revision();

    test::WarningRecorder log;
    EXPECT_FALSE(pile.Restore(test::Encode(content), 1280 + refusal.expectedOffset));

    EXPECT_EQ(pile.Capture(), before);
    EXPECT_EQ(pile.Revision(), revision);
    EXPECT_NE(log.Last().find(refusal.message), std::string::npos) << log.Last();
}

// Builds records - 1 closed spaces half a unit high with gaps between them, then an open one
// holding all the coins. For 257 records the last closed space ends at 255.5 and the open one
// starts at 257, so order, overlap and coin sum are valid and only the number of spaces is at
// fault.
std::vector<LayerRecord> ThinAirSpaces(int records, int coins) {
    std::vector<LayerRecord> layers;
    for (int k = 0; k + 1 < records; ++k) {
        layers.push_back({static_cast<float>(k), static_cast<float>(k) + 0.5f, 0});
    }
    layers.push_back({static_cast<float>(records), test::Open, coins});
    return layers;
}

// Boundary values sit just past the limit: valid ids are 100 to 1379, so 99 and 1380 are tried,
// and counts of -1 and 1281 lie either side of 0 to 1280. The names become part of the test names,
// so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, GranularPileModelRefusals,
    ::testing::Values(
        RefusalCase{"StoredRemainingDiffersFromExpected", [](PileStringContent&) {}, -1, "1279 were expected"},
        RefusalCase{"PitchDiffersInTheLastBit", [](PileStringContent& c) { c.pitch = std::nextafter(c.pitch, 1.0f); },
                    0, "pitch"},
        RefusalCase{"RiseDiffers", [](PileStringContent& c) { c.rise = 0.05f; }, 0, "rise 0.0500000007"},
        RefusalCase{"SizeDiffers", [](PileStringContent& c) { c.size = 9; }, 0, "9 columns per side"},
        RefusalCase{"InitialCoinsDiffer", [](PileStringContent& c) { c.initialCoins = 1281; }, 0, "initial coins"},
        RefusalCase{"FirstIdDiffers", [](PileStringContent& c) { c.firstId = 0; }, 0, "first id"},
        RefusalCase{"UnknownMagic", [](PileStringContent& c) { c.magic = 0x47504334; }, 0, "magic"},
        RefusalCase{"VersionOneIntoAPileOfOtherCoins", [](PileStringContent& c) { c.magic = test::PileMagic1; }, 0,
                    "version 1"},
        RefusalCase{"DuplicatedId", [](PileStringContent& c) { c.columns[9].ids[0] = c.columns[3].ids[1]; }, 0,
                    "occurs twice"},
        RefusalCase{"IdBeyondTheRange", [](PileStringContent& c) { c.columns[9].ids[0] = 1380; }, 0, "outside"},
        RefusalCase{"IdBelowTheFirst", [](PileStringContent& c) { c.columns[9].ids[0] = 99; }, 0, "outside"},
        RefusalCase{"NegativeCount", [](PileStringContent& c) { c.columns[4].countOverride = -1; }, 0,
                    "impossible count"},
        RefusalCase{"CountBeyondTheCoinsLeft", [](PileStringContent& c) { c.columns[4].countOverride = 1281; }, 0,
                    "impossible count"},
        RefusalCase{"TwoHundredFiftySevenAirSpaces",
                    [](PileStringContent& c) {
                        c.columns[2].layers = ThinAirSpaces(257, static_cast<int>(c.columns[2].ids.size()));
                    },
                    0, "claims 257 air spaces"},
        RefusalCase{"NoAirSpaces", [](PileStringContent& c) { c.columns[2].layers.clear(); }, 0, "claims 0 air spaces"},
        RefusalCase{"OverlappingAirSpaces", [](PileStringContent& c) { c.columns[2].layers[1].base = 0.1f; }, 0,
                    "impossible air space"},
        RefusalCase{"AirSpaceBelowTheFloor", [](PileStringContent& c) { c.columns[2].layers[0].base = -0.5f; }, 0,
                    "impossible air space"},
        RefusalCase{"TopmostAirSpaceClosed", [](PileStringContent& c) { c.columns[2].layers[1].ceiling = 50.0f; }, 0,
                    "is not open"},
        RefusalCase{"LayerCoinsBeyondTheColumn", [](PileStringContent& c) { c.columns[2].layers[0].coins += 1; }, 0,
                    "more coins than the column"},
        RefusalCase{"LayerCoinsShortOfTheColumn", [](PileStringContent& c) { c.columns[2].layers[1].coins -= 1; }, 0,
                    "fewer coins than the column"},
        RefusalCase{"ColumnsShortOfTheStoredRemaining",
                    [](PileStringContent& c) {
                        c.columns[2].ids.pop_back();
                        // Lowered together with the id list so that the column still agrees with
                        // itself. Only the sum over the columns, 1279, then contradicts the stored
                        // 1280.
                        c.columns[2].layers[1].coins -= 1;
                    },
                    0, "columns hold 1279 coins"},
        RefusalCase{"OneExtraByteAfterTheLastColumn", [](PileStringContent& c) { c.trailing = {0}; }, 0,
                    "after the last column"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GranularPileModelSave, TextThatIsNotAPileStringIsRefused) {
    GranularPileModel pile = SlabPile();
    const std::string before = pile.Capture();
    test::WarningRecorder log;

    EXPECT_FALSE(pile.Restore("", 1280));
    EXPECT_FALSE(pile.Restore("not base64!", 1280));
    EXPECT_NE(log.Last().find("Base64"), std::string::npos) << log.Last();
    // Valid Base64, but the bytes do not begin with the gzip signature, so the refusal comes from
    // the next stage of decoding.
    EXPECT_FALSE(pile.Restore(engine::Base64::Encode(std::vector<std::uint8_t>(64, 7)), 1280));
    EXPECT_NE(log.Last().find("gzip"), std::string::npos) << log.Last();
    EXPECT_EQ(pile.Capture(), before);
}

TEST(GranularPileModelSave, AStringWhoseSecondMemberIsDamagedIsRefused) {
    // 400,000 coins make a stream of more than 1 MiB, which the writer compresses into two gzip members.
    GranularPileModel pile(16, Pitch, Rise, 400'000, 0);
    const std::string before = pile.Capture();
    std::vector<std::uint8_t> compressed = engine::Base64::Decode(before).value();
    // A gzip header without optional fields is 10 bytes and the trailer is 8, so a second member
    // cannot begin before offset 18. The search looks for a repeat of the first header, which
    // relies on the writer giving both members identical ones.
    const auto header = compressed.begin() + 10;
    const auto second = std::search(compressed.begin() + 18, compressed.end(), compressed.begin(), header);
    ASSERT_NE(second, compressed.end());
    // Flips one bit halfway through the second member. The first member stays intact, so a reader
    // that stopped after it would miss the damage.
    compressed[static_cast<std::size_t>(second - compressed.begin()) + (compressed.end() - second) / 2] ^= 0x40;
    const int revision = pile.Revision();
    test::WarningRecorder log;

    EXPECT_FALSE(pile.Restore(engine::Base64::Encode(compressed), 400'000));
    EXPECT_NE(log.Last().find("not an intact gzip stream"), std::string::npos) << log.Last();
    EXPECT_EQ(pile.Revision(), revision);
    EXPECT_EQ(pile.Capture(), before);
    // The undamaged string is still accepted, so the flipped bit alone caused the refusal.
    EXPECT_TRUE(pile.Restore(before, 400'000));
}

// Only counts are given, so ids are dealt out again from the bottom of column 0 onwards: 10 coins
// take 0 to 9, column 1 takes 10 to 14, and the last of 10 + 63 * 5 = 325 coins gets 324.
TEST(GranularPileModelSave, ImportCountsNumbersCoinsAfreshColumnByColumn) {
    GranularPileModel pile = test::SmallPile(8, 6);
    std::vector<int> counts(64, 5);
    counts[0] = 10;
    const int revision = pile.Revision();

    pile.ImportCounts(counts, 325);

    EXPECT_TRUE(std::ranges::equal(pile.Counts(), counts));
    EXPECT_EQ(pile.Remaining(), 325);
    EXPECT_EQ(pile.Revision(), revision + 1);
    EXPECT_TRUE(pile.LaidAfresh());
    const PileStringContent content = test::Decode(pile.Capture());
    EXPECT_EQ(content.columns[0].ids, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(content.columns[1].ids, (std::vector<std::int32_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(content.columns[63].ids.back(), 324);
    EXPECT_NO_THROW(pile.ValidateInventory());
}

struct CountsCase {
    const char* name;
    std::vector<int> counts;
    int total;
    // Compared with the whole exception text, unlike the fragment in RefusalCase.
    const char* message;
};
void PrintTo(const CountsCase& counts, std::ostream* out) {
    *out << counts.name;
}

class GranularPileModelCountChecks : public ::testing::TestWithParam<CountsCase> {};

TEST_P(GranularPileModelCountChecks, ImportCountsRejectsBadCountsWithItsMessage) {
    const CountsCase& bad = GetParam();
    GranularPileModel pile = test::SmallPile(8, 6);
    const std::string before = pile.Capture();
    try {
        pile.ImportCounts(bad.counts, bad.total);
        // Leaves the test at once when nothing is thrown. An exception of another type passes the
        // handler below and also fails the test.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), bad.message);
    }
    EXPECT_EQ(pile.Capture(), before);
}

// Gives each column the same count, with an optional different one for column 0. The marker for
// "not given" is -2 because -1 is needed as a real test value.
std::vector<int> Filled(int columns, int each, int first = -2) {
    std::vector<int> counts(static_cast<std::size_t>(columns), each);
    if (first != -2) {
        counts[0] = first;
    }
    return counts;
}

// The first two cases break two rules at once to fix the order of the checks: length, then sign,
// then total. In the fourth, 7 + 63 * 6 = 385 matches its total but exceeds the 384 coins of the
// pile.
INSTANTIATE_TEST_SUITE_P(
    Faults, GranularPileModelCountChecks,
    ::testing::Values(CountsCase{"WrongLengthEvenWithNegativeCounts", Filled(63, 1, -1), 62, "Invalid column count."},
                      CountsCase{"NegativeCountBeforeAWrongTotal", Filled(64, 1, -1), 5, "Negative stock."},
                      CountsCase{"SumDiffersFromTotal", Filled(64, 5), 319, "Invalid inventory total."},
                      CountsCase{"MoreThanThePileStartedWith", Filled(64, 6, 7), 385, "Invalid inventory total."},
                      CountsCase{"NegativeTotal", Filled(64, 0), -1, "Invalid inventory total."}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves one coin between opposite corners. It must leave from the top of column 0 and arrive on
// top of column 63 with the same id, while the coins beneath keep their order.
TEST(GranularPileModelSave, RemapCountsMovesTopCoinsWithTheirIdsAndSettles) {
    GranularPileModel pile = test::SmallPile(8, 6);
    const PileStringContent before = test::Decode(pile.Capture());
    std::vector<int> target(pile.Counts().begin(), pile.Counts().end());
    --target[0];
    ++target[63];

    pile.RemapCounts(target);

    EXPECT_TRUE(std::ranges::equal(pile.Counts(), target)) << "a one-coin step does not flow";
    const PileStringContent after = test::Decode(pile.Capture());
    EXPECT_EQ(after.columns[63].ids.back(), before.columns[0].ids.back());
    EXPECT_EQ(after.columns[0].ids,
              std::vector<std::int32_t>(before.columns[0].ids.begin(), before.columns[0].ids.end() - 1));
    EXPECT_EQ(pile.Remaining(), 384);
    EXPECT_NO_THROW(pile.ValidateInventory());
    pile.TickInventory();
    EXPECT_EQ(pile.LastMoved(), 0) << "settled";
}

TEST(GranularPileModelSave, RemapCountsMustKeepEveryCoin) {
    GranularPileModel pile = test::SmallPile(8, 6);
    std::vector<int> target(pile.Counts().begin(), pile.Counts().end());
    // Adds a coin without taking one elsewhere, so the target sums to one more than the pile
    // holds.
    ++target[5];
    try {
        pile.RemapCounts(target);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid inventory total.");
    }
}

} // namespace
} // namespace velmora
