/*
 * Pins the item catalog from two sides: the tool tuning table that CreateToolTuning builds, and
 * the shop items reached through All, Get, ForFloor, ForBoard and Offer. The tool cases compare
 * numbers slot by slot and check which button state sets a tool off. The item cases check lookup
 * by id, shop order, floor grouping, derived flags and the exact card text. The last cases cover
 * how a ShopOffer is copied from an item and how it repairs blank or negative input. No case
 * depends on another having run.
 */
#include "progression/ItemCatalog.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One expected row of the tool table. It is kept apart from ToolDefinition so that the expected
// numbers do not pass through the code under test; the name is a plain character pointer, which
// lets the table be constexpr.
struct ToolRow {
    ToolId id;
    const char* displayName;
    float radius;
    std::int32_t strength;
    float interval;
    float flightDuration;
    float reach;
    bool continuous;
};

// The starting tool table as the design lists it, row by row.
constexpr ToolRow StartingTools[] = {
    {ToolId::Hands, "HANDS", 0.22f, 1, 1.0f, 0.52f, 2.6f, true},
    {ToolId::Shovel, "SHOVEL", 1.25f, 4, 1.2f, 0.24f, 2.8f, true},
    {ToolId::TinyMagnet, "TINY MAGNET", 1.05f, 12, 0.24f, 0.2f, 3.8f, true},
    {ToolId::Magnet, "MAGNET", 1.1f, 3, 0.7f, 0.23f, 5.5f, true},
    {ToolId::Vacuum, "VACUUM", 2.4f, 72, 0.16f, 0.2f, 5.8f, true},
    {ToolId::Cyclone, "POCKET BANK", 7.0f, 60, 1.0f, 0.28f, 5.8f, false},
    {ToolId::Vortex, "GOLD WINCH", 2.5f, 252, 0.14f, 0.25f, 10.0f, true},
    {ToolId::Singularity, "SINGULARITY", 5.0f, 360, 0.12f, 0.22f, 8.0f, true},
    {ToolId::CoinRake, "COIN RAKE", 1.25f, 16, 0.28f, 0.22f, 3.2f, true},
    {ToolId::CoinRailgun, "COIN RAILGUN", 0.32f, 90, 0.45f, 0.16f, 12.0f, true},
    {ToolId::DrillVac, "DRILLVAC", 0.9f, 100, 0.16f, 0.18f, 6.0f, true},
    {ToolId::VacuumGrenade, "VACUUM GRENADE", 2.6f, 1200, 0.3f, 0.35f, 9.0f, false},
    {ToolId::CoinShotgun, "COIN BLUNDERBUSS", 1.6f, 280, 0.6f, 0.2f, 7.0f, true},
    {ToolId::TeslaFork, "TESLA STORMFORK", 2.3f, 180, 0.7f, 0.16f, 14.0f, true},
    {ToolId::SeismicThumper, "SEISMIC THUMPER", 4.5f, 2000, 3.0f, 0.35f, 2.0f, false},
    {ToolId::PrismRail, "RICOCHET PRISM", 0.32f, 1800, 0.7f, 0.18f, 24.0f, true},
    {ToolId::GravityAnchor, "GOLD TRANSMITTER", 3.0f, 720, 0.65f, 0.3f, 18.0f, true},
};

// A slot is an index into the returned vector, so moving a tool within the table fails here even
// when its numbers stay the same.
TEST(ItemCatalogTests, StartingToolTableHoldsTheSeventeenRowsInSlotOrder) {
    const std::vector<ToolDefinition> tools = ItemCatalog::CreateToolTuning();
    // This has to stop the test on a mismatch, because the loop uses the same index for both
    // tables.
    ASSERT_EQ(tools.size(), std::size(StartingTools));
    for (std::size_t slot = 0; slot < tools.size(); ++slot) {
        const ToolRow& expected = StartingTools[slot];
        const ToolDefinition& tool = tools[slot];
        SCOPED_TRACE(expected.displayName);
        EXPECT_EQ(tool.id, expected.id);
        EXPECT_EQ(tool.displayName, expected.displayName);
        // The floats are compared exactly. That holds while the tuning stores plain literals; a
        // value worked out by arithmetic could differ in its last bit and fail.
        EXPECT_EQ(tool.radius, expected.radius);
        EXPECT_EQ(tool.strength, expected.strength);
        EXPECT_EQ(tool.interval, expected.interval);
        EXPECT_EQ(tool.flightDuration, expected.flightDuration);
        EXPECT_EQ(tool.reach, expected.reach);
        EXPECT_EQ(tool.continuous, expected.continuous);
    }
}

// Changes the shovel's row in one table and asks for another. If the calls shared storage, the
// second table would show 99 and CHANGED instead of 4 and SHOVEL.
TEST(ItemCatalogTests, EachCallGivesAnIndependentToolTable) {
    std::vector<ToolDefinition> first = ItemCatalog::CreateToolTuning();
    first[1].strength = 99;
    first[1].displayName = "CHANGED";
    const std::vector<ToolDefinition> second = ItemCatalog::CreateToolTuning();
    EXPECT_EQ(second[1].strength, 4);
    EXPECT_EQ(second[1].displayName, "SHOVEL");
}

// WantsUse takes the fresh press first and the held state second. The three press tools answer to
// the first and ignore the second; the rest of the table does the reverse, so holding the button
// does not repeat a pocket bank, grenade or thumper.
TEST(ItemCatalogTests, OnlyThePocketBankGrenadeAndThumperFireOnThePress) {
    for (const ToolDefinition& tool : ItemCatalog::CreateToolTuning()) {
        const bool firesOnPress =
            tool.id == ToolId::Cyclone || tool.id == ToolId::VacuumGrenade || tool.id == ToolId::SeismicThumper;
        SCOPED_TRACE(tool.displayName);
        EXPECT_EQ(tool.WantsUse(true, false), firesOnPress);
        EXPECT_EQ(tool.WantsUse(false, true), !firesOnPress);
        EXPECT_EQ(tool.UsesContinuousInput(), !firesOnPress);
    }
}

// The last constructor argument turns continuous off, yet these three ids still count as
// held-button tools. The id therefore outweighs the flag, and clearing the flag in the tuning
// would not make them fire on the press.
TEST(ItemCatalogTests, HandsShovelAndMagnetFollowTheHeldButtonEvenWhenNotContinuous) {
    for (const ToolId id : {ToolId::Hands, ToolId::Shovel, ToolId::Magnet}) {
        const ToolDefinition tool(id, "CORE", 1.0f, 1, 1.0f, 0.1f, 1.0f, false);
        EXPECT_TRUE(tool.UsesContinuousInput());
        EXPECT_TRUE(tool.WantsUse(false, true));
        EXPECT_FALSE(tool.WantsUse(true, false));
    }
}

// With the flag off and an id outside the enumeration, the two queries part ways:
// UsesContinuousInput is false, but the held button still works. WantsUse therefore cannot be
// written as a plain choice based on UsesContinuousInput.
TEST(ItemCatalogTests, ANegativeToolIdIsNoCoreToolButStillFollowsTheHeldButton) {
    const ToolDefinition tool(static_cast<ToolId>(-1), "ODD", 1.0f, 1, 1.0f, 0.1f, 1.0f, false);
    EXPECT_FALSE(tool.UsesContinuousInput());
    EXPECT_TRUE(tool.WantsUse(false, true));
}

// Ids run from 0 to 36 without gaps, which matches the 37 items. The values on either side, -1 and
// 37, must give null rather than a neighbouring row.
TEST(ItemCatalogTests, GetFindsEveryItemIdAndNothingOutsideTheEnumeration) {
    ASSERT_EQ(ItemCatalog::All().size(), 37u);
    for (std::int32_t id = 0; id <= 36; ++id) {
        const ItemDefinition* item = ItemCatalog::Get(static_cast<ItemId>(id));
        // Stops before the dereference below when an id has no item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(item->Id()), id);
    }
    EXPECT_EQ(ItemCatalog::Get(static_cast<ItemId>(37)), nullptr);
    EXPECT_EQ(ItemCatalog::Get(static_cast<ItemId>(-1)), nullptr);
    // Get also takes a tool id and leads to the item that sells that tool.
    EXPECT_EQ(ItemCatalog::Get(ToolId::GravityAnchor)->Name(), "GOLD TRANSMITTER");
}

TEST(ItemCatalogTests, ItemRowsCarryTheirShopNumbersAndDerivedFlags) {
    const ItemDefinition& pouch = *ItemCatalog::Get(ItemId::Pouch);
    EXPECT_EQ(pouch.Name(), "POUCH");
    EXPECT_EQ(pouch.Price(), 200);
    EXPECT_EQ(pouch.CarryBonus(), 500);
    EXPECT_EQ(pouch.DepositMultiplier(), 3.0f);
    EXPECT_TRUE(pouch.IsPassive());
    EXPECT_FALSE(pouch.Prerequisite().has_value());

    // The flags are not exclusive: this one item is passive, a trinket and a skill reward at the
    // same time.
    const ItemDefinition& buddy = *ItemCatalog::Get(ItemId::VaultPlush);
    EXPECT_EQ(buddy.Name(), "VAULT BUDDY");
    EXPECT_TRUE(buddy.IsPassive());
    EXPECT_TRUE(buddy.IsTrinket());
    EXPECT_TRUE(buddy.IsSkillReward());

    const ItemDefinition& railgun = *ItemCatalog::Get(ItemId::CoinRailgun);
    EXPECT_EQ(railgun.Pattern(), CollectorPattern::Ray);
    EXPECT_FALSE(railgun.IsPassive());
    EXPECT_EQ(railgun.Tool(), ToolId::CoinRailgun);
    EXPECT_TRUE(ItemCatalog::Get(ItemId::SpringBoots)->IsUtility());
}

// The card text is compared whole, so changing an unlock threshold, its thousands separator or any
// wording means changing these strings too.
TEST(ItemCatalogTests, ShovelAndMagnetCardsNameTheirUnlockCoinsWithThousandsSeparators) {
    EXPECT_EQ(ItemCatalog::Get(ItemId::Shovel)->Description(),
              "Hold left mouse for close directional scoops through dense gold. Learn Jackhammer for a charged "
              "right-mouse slam where you aim. Unlock for 1 point after collecting 1,500 coins.");
    EXPECT_EQ(ItemCatalog::Get(ItemId::Magnet)->Description(),
              "Hold left mouse for surface pulls at long reach. Purchase Magnetic Pulse  to unlock a right-mouse "
              "burst. Unlock for 1 point after collecting 3,000 coins; shovel optional.");
}

// The indexes are shop positions in All, whereas Get searches by id. Inserting an item moves the
// later positions and breaks this case without affecting lookups.
TEST(ItemCatalogTests, TheShopOrderStartsWithHandsShovelPouchAndEndsWithTheSkillRewards) {
    const std::span<const ItemDefinition> items = ItemCatalog::All();
    EXPECT_EQ(items[0].Id(), ItemId::Hands);
    EXPECT_EQ(items[1].Id(), ItemId::Shovel);
    EXPECT_EQ(items[2].Id(), ItemId::Pouch);
    EXPECT_EQ(items[7].Id(), ItemId::Magnet);
    EXPECT_EQ(items[13].Id(), ItemId::Vacuum);
    EXPECT_EQ(items[36].Id(), ItemId::VaultPlush);
}

TEST(ItemCatalogTests, ForFloorLeavesOutTheHandsAndFloorMinusOneGivesTheSkillRewards) {
    std::vector<ItemId> floorZero;
    for (const ItemDefinition* item : ItemCatalog::ForFloor(0)) {
        floorZero.push_back(item->Id());
    }
    // Vectors are compared, so order counts as well as membership. Shovel, Pouch and Magnet keep
    // the order they have in All, and the hands are missing although they come first there.
    EXPECT_EQ(floorZero, (std::vector<ItemId>{ItemId::Shovel, ItemId::Pouch, ItemId::TinyMagnet, ItemId::CoinRake,
                                              ItemId::SpringBoots, ItemId::MagneticBoots, ItemId::Magnet}));

    std::vector<ItemId> rewards;
    // Floor -1 is a real group rather than an error: it collects the items earned through skills.
    for (const ItemDefinition* item : ItemCatalog::ForFloor(-1)) {
        rewards.push_back(item->Id());
    }
    EXPECT_EQ(rewards, (std::vector<ItemId>{ItemId::RoyalSatchel, ItemId::RoyalCoupler, ItemId::VaultPlush}));

    std::vector<ItemId> passiveFloorOne;
    // The second argument narrows the floor to its passive items.
    for (const ItemDefinition* item : ItemCatalog::ForBoard(1, true)) {
        passiveFloorOne.push_back(item->Id());
    }
    EXPECT_EQ(passiveFloorOne, (std::vector<ItemId>{ItemId::Backpack, ItemId::QuickDump, ItemId::SprintSoles}));
}

TEST(ItemCatalogTests, SuctionToolsAreTheMagnetVacuumWinchSingularityAndDrill) {
    // The range runs past both ends of the valid ids, so values such as -2 and 40 must answer
    // false instead of failing.
    for (std::int32_t id = -2; id <= 40; ++id) {
        const auto tool = static_cast<ToolId>(id);
        const bool expected = id == 2 || id == 3 || id == 13 || id == 16 || id == 27;
        EXPECT_EQ(ItemCatalog::UsesSuction(tool), expected) << id;
    }
}

TEST(ItemCatalogTests, OfferCopiesTheItemAndGivesNothingForAMissingId) {
    const std::optional<ShopOffer> offer = ItemCatalog::Offer(ItemId::Backpack);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->Item(), ItemId::Backpack);
    EXPECT_EQ(offer->DisplayName(), "BACKPACK");
    // The text carries a sum that must be kept by hand: 3,250 plus the pouch's 500 is 3,750, which
    // leaves 250 for the carry without either.
    EXPECT_EQ(offer->Description(), "+3,250 carry. 4,000 total with the pouch, before skill bonuses.");
    EXPECT_EQ(offer->Price(), 1400);
    // An id without an item gives an empty optional, so callers have to test the result before
    // reading it.
    EXPECT_FALSE(ItemCatalog::Offer(static_cast<ItemId>(99)).has_value());
}

// A name made of spaces and tabs counts as blank, just like an absent one. The fallback is the
// enumeration name in capitals, which gives COINRAKE without the space of the catalog's COIN RAKE.
// An absent description becomes empty text, and a price of -5 is raised to 0.
TEST(ItemCatalogTests, AShopOfferClampsItsPriceAndNamesABlankItemByItsEnumeration) {
    const ShopOffer offer(ToolId::CoinRake, std::string("  \t"), std::nullopt, -5);
    EXPECT_EQ(offer.Item(), ItemId::CoinRake);
    EXPECT_EQ(offer.DisplayName(), "COINRAKE");
    EXPECT_EQ(offer.Description(), "");
    EXPECT_EQ(offer.Price(), 0);
    EXPECT_EQ(ShopOffer(ItemId::Cyclone, std::nullopt, "text", 10).DisplayName(), "CYCLONE");
}

} // namespace
} // namespace velmora
