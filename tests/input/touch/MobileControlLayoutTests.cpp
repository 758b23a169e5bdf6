/*
 * Checks how a player's arrangement of touch controls is read, written, migrated and kept on the
 * screen. Stored JSON passes through Parse or MigrateLegacy into a profile of entries with an id,
 * a position as a fraction from 0 to 1 and a scale; ToJson writes it back and Copy duplicates it.
 * Bad text gives an empty profile of version 2, and a bad entry is dropped while sound ones stay.
 * The geometry functions work in units instead of fractions, on centres and sizes.
 */
#include "input/touch/MobileControlLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora::test {
namespace {

struct ParseCase {
    const char* name;
    std::string text;
    // Selects the version that Parse accepts: 1 when true, 2 when false.
    bool legacy;
    // The ids expected to survive, in their stored order; empty when the text or all its entries
    // are refused.
    std::vector<std::string> ids;
};

// Builds a version 2 text with the ids C0, C1 and so on, with a comma before all entries but the
// first. Entries(40) goes past the limit of 32.
std::string Entries(int count) {
    std::string text = R"({"version":2,"entries":[)";
    for (int index = 0; index < count; ++index) {
        text += (index == 0 ? "" : ",") + std::string(R"({"id":"C)") + std::to_string(index) +
                R"(","x":0.5,"y":0.5,"scale":1})";
    }
    return text + "]}";
}

TEST(MobileControlLayoutTest, StoredTextParsesUnderItsRules) {
    // An entry with nothing but an id is kept, so missing numbers have defaults, while a null
    // number drops the entry. A dropped entry still uses up its id: with the first Jump refused
    // for its null scale, the sound second one is refused as a repeat. The value 1e300 fits a
    // double but not a float, so it counts as not finite.
    const ParseCase cases[] = {
        {"empty text", "", false, {}},
        {"not JSON", "{nope", false, {}},
        {"a version-1 text read as current",
         R"({"version":1,"entries":[{"id":"Jump","x":0.5,"y":0.5,"scale":1}]})",
         false,
         {}},
        {"a version-2 text read as legacy",
         R"({"version":2,"entries":[{"id":"Jump","x":0.5,"y":0.5,"scale":1}]})",
         true,
         {}},
        {"no entry list", R"({"version":2})", false, {}},
        {"a missing or empty id",
         R"({"version":2,"entries":[null,{"x":0.1},{"id":"","x":0.2},{"id":"Pause"}]})",
         false,
         {"Pause"}},
        {"a repeated id keeps the first",
         R"({"version":2,"entries":[{"id":"Jump"},{"id":"Jump","x":0.9}]})",
         false,
         {"Jump"}},
        {"a dropped first of two ids drops both",
         R"({"version":2,"entries":[{"id":"Jump","x":0.5,"y":0.5,"scale":null},{"id":"Jump","x":0.5,"y":0.5,"scale":1}]})",
         false,
         {}},
        {"a number too large for a float", R"({"version":2,"entries":[{"id":"Jump","x":1e300}]})", false, {}},
        {"forty entries keep thirty-two", Entries(40), false, {"C0",  "C1",  "C2",  "C3",  "C4",  "C5",  "C6",  "C7",
                                                               "C8",  "C9",  "C10", "C11", "C12", "C13", "C14", "C15",
                                                               "C16", "C17", "C18", "C19", "C20", "C21", "C22", "C23",
                                                               "C24", "C25", "C26", "C27", "C28", "C29", "C30", "C31"}},
    };
    for (const ParseCase& parseCase : cases) {
        const MobileLayoutProfile profile = MobileControlLayout::Parse(parseCase.text, parseCase.legacy);
        std::vector<std::string> ids;
        for (const MobileLayoutEntry& entry : profile.entries) {
            ids.push_back(entry.id);
        }
        // The version is 2 in every case, even when the text is refused, so a caller gets a usable
        // empty profile.
        EXPECT_EQ(profile.version, 2) << parseCase.name;
        EXPECT_EQ(ids, parseCase.ids) << parseCase.name;
    }
}

// Finite numbers out of range are moved to the nearest limit and the entry is kept. Positions stay
// within 0 to 1 and the scale within 0.8 to 1.35, so 2 becomes 1.35 and 0.1 becomes 0.8.
TEST(MobileControlLayoutTest, ParsedNumbersAreClampedIntoRange) {
    const MobileLayoutProfile profile =
        MobileControlLayout::Parse(R"({"version":2,"entries":[{"id":"Jump","x":-1,"y":3,"scale":2},)"
                                   R"({"id":"Pause","x":0.25,"y":0.75,"scale":0.1}]})",
                                   false);
    ASSERT_EQ(profile.entries.size(), 2u);
    EXPECT_EQ(profile.entries[0].x, 0.0f);
    EXPECT_EQ(profile.entries[0].y, 1.0f);
    EXPECT_EQ(profile.entries[0].scale, 1.35f);
    EXPECT_EQ(profile.entries[1].x, 0.25f);
    EXPECT_EQ(profile.entries[1].y, 0.75f);
    EXPECT_EQ(profile.entries[1].scale, 0.8f);
}

// Of the five old entries ToolPicker, PreviousTool and NextTool are dropped, ToolDock is renamed
// and Jump passes through unchanged. The two that remain keep their order.
TEST(MobileControlLayoutTest, TheOldToolDockBecomesTheBagDockAndTheToolButtonsGo) {
    const MobileLayoutProfile profile = MobileControlLayout::MigrateLegacy(
        R"({"version":1,"entries":[{"id":"ToolPicker","x":0.1,"y":0.1,"scale":1},)"
        R"({"id":"PreviousTool","x":0.2,"y":0.1,"scale":1},{"id":"ToolDock","x":0.5,"y":0.2,"scale":1},)"
        R"({"id":"NextTool","x":0.3,"y":0.1,"scale":1},{"id":"Jump","x":0.7,"y":0.3,"scale":1.2}]})",
        engine::Vector2{1600.0f, 900.0f});
    ASSERT_EQ(profile.entries.size(), 2u);
    EXPECT_EQ(profile.version, 2);
    EXPECT_EQ(profile.entries[0].id, "BagDock");
    // The dock also moves down, from 0.2 to 0.132177, about 61 units of the 900 passed as height,
    // while x stays as stored.
    EXPECT_NEAR(profile.entries[0].y, 0.132177f, 1e-6f);
    EXPECT_EQ(profile.entries[0].x, 0.5f);
    EXPECT_EQ(profile.entries[1].id, "Jump");
    EXPECT_EQ(profile.entries[1].scale, 1.2f);
}

TEST(MobileControlLayoutTest, AnEmptyProfileIsStoredAsVersionTwoWithNoEntries) {
    // The empty list is written out, because a text without an entry list would be refused on
    // reading.
    EXPECT_EQ(MobileControlLayout::ToJson(MobileLayoutProfile{}), R"({"version":2,"entries":[]})");
}

TEST(MobileControlLayoutTest, StoredEntriesKeepTheirMemberOrderAndReadBackExactly) {
    MobileLayoutProfile profile;
    // One third has no exact decimal form. It is stored as 0.33333334, enough digits to give the
    // same float again, while 0.7 stays short.
    profile.entries.push_back(MobileLayoutEntry{"Jump", 0.7f, 1.0f / 3.0f, 1.15f});
    EXPECT_EQ(MobileControlLayout::ToJson(profile),
              R"({"version":2,"entries":[{"id":"Jump","x":0.7,"y":0.33333334,"scale":1.15}]})");
    const MobileLayoutProfile copy = MobileControlLayout::Copy(profile);
    ASSERT_EQ(copy.entries.size(), 1u);
    // The comparison is exact on purpose, so a copy that rounds the value fails.
    EXPECT_EQ(copy.entries[0].y, 1.0f / 3.0f);
}

// NaN has no nearest limit to move to, so the whole entry goes although its position is valid.
TEST(MobileControlLayoutTest, ACopyDropsANonFiniteEntry) {
    MobileLayoutProfile profile;
    profile.entries.push_back(MobileLayoutEntry{"Jump", 0.5f, 0.5f, NAN});
    profile.entries.push_back(MobileLayoutEntry{"Pause", 0.5f, 0.5f, 1.0f});
    const MobileLayoutProfile copy = MobileControlLayout::Copy(profile);
    ASSERT_EQ(copy.entries.size(), 1u);
    EXPECT_EQ(copy.entries[0].id, "Pause");
    // Ids are compared with their case, and an unknown id gives null.
    EXPECT_EQ(MobileControlLayout::Find(copy, "pause"), nullptr);
    // Find returns a pointer into the profile's own list, so it is valid only while that profile
    // lives and its list is not changed.
    EXPECT_EQ(MobileControlLayout::Find(copy, "Pause"), &copy.entries[0]);
}

// A centre keeps half the control's size plus 8 units from each edge. For a control of 100 by 80
// the least x is 50 + 8 = 58 and the greatest y is 900 - 40 - 8 = 852; a centre already inside is
// left alone.
TEST(MobileControlLayoutTest, ACentreStaysEightUnitsInsideTheArea) {
    const engine::Vector2 area{1600.0f, 900.0f};
    EXPECT_EQ(MobileControlLayout::ClampCentre({0.0f, 900.0f}, {100.0f, 80.0f}, area),
              (engine::Vector2{58.0f, 852.0f}));
    EXPECT_EQ(MobileControlLayout::ClampCentre({800.0f, 450.0f}, {100.0f, 80.0f}, area),
              (engine::Vector2{800.0f, 450.0f}));
    // A width of 2000 cannot fit into 1600, so x falls back to the middle, 800. The axes are
    // handled apart, and y is still clamped to 40 + 8 = 48.
    EXPECT_EQ(MobileControlLayout::ClampCentre({10.0f, 10.0f}, {2000.0f, 80.0f}, area),
              (engine::Vector2{800.0f, 48.0f}));
}

// The first rectangle spans 50 to 150. A centre at 204 starts the other at 154, a gap of exactly
// 4, which is allowed; at 203 the gap is 3 and counts as an overlap.
TEST(MobileControlLayoutTest, RectanglesOverlapOnlyStrictlyInsideTheFourUnitMargin) {
    const engine::Rect a = MobileControlLayout::Bounds({100.0f, 100.0f}, {100.0f, 100.0f});
    EXPECT_EQ(a, (engine::Rect{50.0f, 50.0f, 100.0f, 100.0f}));
    EXPECT_FALSE(MobileControlLayout::Overlap(a, MobileControlLayout::Bounds({204.0f, 100.0f}, {100.0f, 100.0f})));
    EXPECT_TRUE(MobileControlLayout::Overlap(a, MobileControlLayout::Bounds({203.0f, 100.0f}, {100.0f, 100.0f})));
    // The same limit holds vertically: this one ends at -4 + 50 = 46, again 4 units away from 50.
    EXPECT_FALSE(MobileControlLayout::Overlap(a, MobileControlLayout::Bounds({100.0f, -4.0f}, {100.0f, 100.0f})));
}

} // namespace
} // namespace velmora::test
