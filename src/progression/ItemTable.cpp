/*
 * Builds the item catalog and the starting tool table from literal rows. Item rows are written as
 * plain ItemRow values, then turned into ItemDefinition objects by Make; tool rows are constructed
 * directly. The two tables are linked by id, not by position, and their orders differ. Many
 * figures on the item cards repeat numbers of the tool table or of the row itself as plain text,
 * so a balance change has to be made in both places.
 */
#include "progression/ItemTable.h"

#include "progression/ItemCatalog.h"
#include "progression/VaultCatalogConstants.h"

#include "engine/io/InvariantFormat.h"

#include <string>

namespace velmora {

namespace {

// A plain row whose field order suits the table below; it differs from the constructor's order,
// and Make does the mapping. It has no prerequisite field, since no row sets one.
struct ItemRow {
    ItemId id;
    const char* name;
    // Zero on the hands, the shovel, the magnet and the three rows with floor -1. The shovel and
    // magnet cards speak of a skill point instead of coins.
    std::int32_t price;
    std::int32_t carryBonus;
    // The rows are grouped by rising floor from 0 to 5, with the -1 rewards at the end.
    // ItemCatalog::ForFloor compares this value, so the grouping affects display order but not
    // which rows are found.
    std::int32_t floor;
    // Use 1.0f for no effect. A value above 1 also makes the item passive, which moves it to the
    // utility board.
    float depositMultiplier;
    bool utility;
    // Rows without an entry in the tool table, such as bags, couplers and boots, carry Scoop as a
    // neutral filler, so this field alone does not show that an item is a tool.
    CollectorPattern pattern;
    // A std::string rather than a const char*, because the shovel and magnet texts are formatted
    // at run time while the others come from literals.
    std::string description;
};

// Maps the row to the constructor's parameter order and passes an empty prerequisite. Strings are
// copied, so the result does not depend on the lifetime of the row.
ItemDefinition Make(const ItemRow& row) {
    return ItemDefinition(row.id, row.name, row.description, row.price, row.carryBonus, std::nullopt, row.floor,
                          row.depositMultiplier, row.utility, row.pattern);
}

} // namespace

// Runs while the static table in ItemCatalog::All is being initialised. It must therefore not call
// All or anything that uses it, such as Get: re-entering that initialisation is undefined
// behaviour. The constants taken from ItemCatalog are compile-time values and do not touch the
// table.
std::vector<ItemDefinition> BuildItemTable() {
    using P = CollectorPattern;
    // The shovel and magnet cards name the coin counts at which their unlock skills open.
    const std::string shovelText = engine::Invariant::Format(
        "Hold left mouse for close directional scoops through dense gold. Learn Jackhammer for a charged "
        "right-mouse slam where you aim. Unlock for 1 point after collecting {0:N0} coins.",
        VaultCatalogConstants::ShovelUnlockCoins);
    // N0 writes the count with thousands separators and no decimals. Both thresholds come from the
    // shared constants, so these two cards follow a change there without an edit here.
    const std::string magnetText = engine::Invariant::Format(
        "Hold left mouse for surface pulls at long reach. Purchase Magnetic Pulse  to unlock a right-mouse burst. "
        "Unlock for 1 point after collecting {0:N0} coins; shovel optional.",
        VaultCatalogConstants::MagnetUnlockCoins);

    // The totals on the bag cards are running sums that start from 250: 250 + 500 + 3,250 = 4,000
    // with the backpack, then 15,000, 40,000, 90,000 and 180,000. Changing one carryBonus
    // therefore makes its own card and the cards of later bags wrong until their text is updated.
    // The royal satchel is outside this chain and names only its own 40,000.
    const ItemRow rows[] = {
        {ItemId::Hands, "HANDS", 0, 0, 0, 1.0f, false, P::Scoop,
         "Keep collecting to build resonance: up to x4 triggered-effect coins and 65% shorter effect recovery at "
         "full momentum."},
        {ItemId::Shovel, "SHOVEL", 0, 0, 0, 1.0f, false, P::Scoop, shovelText},
        {ItemId::Pouch, "POUCH", 200, 500, 0, 3.0f, false, P::Scoop,
         "+500 carry and 3x base deposit speed. Longer trips, quicker unloading."},
        {ItemId::TinyMagnet, "TINY MAGNET", 450, 0, 0, 1.0f, false, P::ChargeMagnet,
         "Click for a snappy 12-coin pull. Hold to keep snapping gold into your hand. No charging."},
        {ItemId::CoinRake, "COIN RAKE", 325, 0, 0, 1.0f, false, P::WalkingRake,
         "Hold LMB and walk to rake up gold. Each moving stroke sweeps up to 16 coins; standing still stops "
         "collection."},
        {ItemId::SpringBoots, "SPRING BOOTS", 300, 0, 0, 1.0f, true, P::Scoop,
         "Jump 65% higher. Passive; no fuel, no slot, no prerequisites."},
        {ItemId::MagneticBoots, "MAGNETIC BOOTS", 550, 0, 0, 1.0f, true, P::Scoop,
         "Walking over gold sweeps up to 6 nearby coins every half second. Stops when your bag is full."},
        {ItemId::Magnet, "MAGNET", 0, 0, 0, 1.0f, false, P::Scoop, magnetText},
        {ItemId::Backpack, "BACKPACK", 1400, 3250, 1, 1.0f, false, P::Scoop,
         "+3,250 carry. 4,000 total with the pouch, before skill bonuses."},
        {ItemId::QuickDump, "QUICK-DUMP LINER", 900, 0, 1, 8.0f, false, P::Scoop,
         "8x base deposit speed at every hopper. Strongest coupler applies."},
        {ItemId::SprintSoles, "ROCKET SOLES", 1600, 0, 1, 1.0f, true, P::Scoop,
         "Move 25% faster. Shorten bank trips or race along the galleries. Always active."},
        {ItemId::CoinRailgun, "COIN RAILGUN", 2800, 0, 1, 1.0f, false, P::Ray,
         "Click or hold to punch a crisp 90-coin line through gold every 0.45 seconds. A 12m beam; walls stop it."},
        {ItemId::DrillVac, "DRILLVAC", 2400, 0, 1, 1.0f, false, P::DownwardDrill,
         "Hold to bore straight down: 100 coins per pulse while you move freely. Watch the heat gauge and release "
         "to cool. Pushing past 2 seconds of heat overheats the drill for 3 seconds."},
        {ItemId::Vacuum, "PRESSURE VACUUM", 6500, 0, 2, 1.0f, false, P::Cone,
         "Click to start suction. Hold LMB to raise pressure, release to lower it. Track the moving green zone; "
         "strain recovers slowly. Losing control spills your bag and triggers an 8-second repair."},
        {ItemId::HopperPack, "HOPPER PACK", 4000, 11000, 2, 1.0f, false, P::Scoop,
         "+11,000 carry. 15,000 total with earlier bags, before skill bonuses."},
        {ItemId::PressureCoupler, "PRESSURE COUPLER", 3000, 0, 2, 30.0f, false, P::Scoop,
         "30x base deposit speed. Replaces the liner's 8x bonus."},
        {ItemId::DoubleJumpJets, "POP-JET BELT", 4800, 0, 2, 1.0f, true, P::Scoop,
         "Press jump again in mid-air for one extra jump. Recharges on landing. Works without spring boots."},
        {ItemId::VacuumGrenade, "VACUUM GRENADE", 7200, 0, 2, 1.0f, false, P::Grenade,
         "G throws it with any tool equipped. Stores up to 1,200 coins. Walk over to collect, or right-click to "
         "recall through a clear path."},
        {ItemId::CoinShotgun, "COIN BLUNDERBUSS", 5800, 0, 2, 1.0f, false, P::Fan,
         "Click or hold for a chunky 280-coin spread every 0.6 seconds. A quick pump and a recoil hop keep you "
         "moving."},
        {ItemId::Cyclone, "POCKET BANK", 14000, 0, 3, 1.0f, false, P::PocketBank,
         "Hold LMB to preview; release on green to place. Collects visible gold within 12 m; Local branch extends "
         "this to 16 m. Banks 30 coins/sec plus 3 per 1,000 bag capacity, up to 150/sec. Hold F nearby to "
         "relocate."},
        {ItemId::HaulFrame, "HAUL FRAME", 9000, 25000, 3, 1.0f, false, P::Scoop,
         "+25,000 carry. 40,000 total with earlier bags, before skill bonuses."},
        {ItemId::TurbineCoupler, "TURBINE COUPLER", 6500, 0, 3, 90.0f, false, P::Scoop,
         "90x base deposit speed. Pour large hauls into any hopper."},
        {ItemId::HoverRig, "BALLOON RIG", 9500, 0, 3, 1.0f, true, P::Scoop,
         "Hold jump while falling to float gently down. Steer across gaps; release to drop normally."},
        {ItemId::TeslaFork, "TESLA STORMFORK", 15500, 0, 3, 1.0f, false, P::Chain,
         "Hold to crack lightning into gold. Each strike automatically chains across up to four nearby patches, 180 "
         "coins each. No marking or charging."},
        {ItemId::SeismicThumper, "SEISMIC THUMPER", 12500, 0, 3, 1.0f, false, P::GroundPulse,
         "Click on the ground or in midair to slam down. Bigger drops unleash wider shockwaves and far bigger "
         "harvests, up to 82,000 coins. Bag overflow banks automatically. 3-second recovery after landing."},
        {ItemId::Vortex, "GOLD WINCH", 26000, 0, 4, 1.0f, false, P::Tether,
         "Press LMB to hook a seam, then hold to reel in gold. If the cable breaks or the seam runs dry, release and "
         "click again to recast."},
        {ItemId::CargoHarness, "CARGO HARNESS", 18000, 50000, 4, 1.0f, false, P::Scoop,
         "+50,000 carry. 90,000 total with earlier bags, before skill bonuses."},
        {ItemId::HydraulicCoupler, "HYDRAULIC COUPLER", 12000, 0, 4, 240.0f, false, P::Scoop,
         "240x base deposit speed. Keeps unloading brief as hauls grow."},
        {ItemId::RecallCoil, "WORMHOLE COIL", 14000, 0, 4, 1.0f, true, P::Scoop,
         "Right-click recalls your deployed vacuum grenade from anywhere, even through walls. No earlier utility "
         "purchases required."},
        {ItemId::PrismRail, "RICOCHET PRISM", 29000, 0, 4, 1.0f, false, P::Prism,
         "Click or hold to launch fast, growing orbs. Direct hits scoop up to 900 coins; wall bounces widen the "
         "blast and raise it to 1,800."},
        {ItemId::GravityAnchor, "GOLD TRANSMITTER", 24000, 0, 4, 1.0f, false, P::Translocator,
         "Click to open a rift in aimed gold up to 18m away and pull up to 720 coins into your bag. Hold to repeat "
         "every 0.65 seconds. A broad 3m scoop, with no charge or player teleport."},
        {ItemId::Singularity, "SINGULARITY", 16000, 0, 5, 1.0f, false, P::Scoop,
         "3,000 coins/sec and a 5m sweep. Gather the final scattered gold."},
        {ItemId::VaultPack, "VAULT PACK", 10000, 90000, 5, 1.0f, false, P::Scoop,
         "+90,000 carry. 180,000 total with earlier bags, before skill bonuses."},
        {ItemId::GravityCoupler, "GRAVITY COUPLER", 6000, 0, 5, 600.0f, false, P::Scoop,
         "600x base deposit speed. A fast final cash-in at any hopper."},
        {ItemId::RoyalSatchel, "ROYAL SATCHEL", 0, 40000, -1, 1.0f, false, P::Scoop,
         "A skill-tree exclusive. +40,000 carry before skill bonuses. Stacks with your other bags."},
        {ItemId::RoyalCoupler, "ROYAL COUPLER", 0, 0, -1, 1200.0f, false, P::Scoop,
         "A skill-tree exclusive. 1,200x base deposit speed. Strongest coupler applies."},
        {ItemId::VaultPlush, "VAULT BUDDY", 0, 0, -1, 1.0f, false, P::Scoop,
         "A golden plushy with no financial qualifications. Zero stat bonuses. Unlimited moral support."},
    };

    std::vector<ItemDefinition> items;
    // The row count is known, so one allocation is enough and no finished item has to be moved
    // while the vector grows.
    items.reserve(std::size(rows));
    for (const ItemRow& row : rows) {
        items.push_back(Make(row));
    }
    return items;
}

// The position of a row is the tool's slot, so inserting or moving a row shifts the slots behind
// it. The order matches neither the shop rows nor the ids: TinyMagnet stands before Magnet here.
// Names are separate literals too, and the vacuum's is shorter than on its item card.
std::vector<ToolDefinition> BuildStartingToolTable() {
    using C = ItemCatalog;
    // After id and name come radius, strength in coins, interval in seconds, another time-like
    // tuning value left unnamed here, and reach, as the shovel row's constants show. Cards quote
    // these numbers: the singularity's 360 coins every 0.12 s give the promised 3,000 per second
    // with a 5 m radius, and the railgun's 90 coins, 0.45 s and 12 m appear word for word. Hands,
    // shovel and magnet take their starting values from ItemCatalog where a constant exists.
    return {
        {ToolId::Hands, "HANDS", 0.22f, 1, C::InitialHandInterval, 0.52f, 2.6f, true},
        {ToolId::Shovel, "SHOVEL", C::InitialShovelRadius, C::InitialShovelStrength, C::InitialShovelInterval, 0.24f,
         C::InitialShovelReach, true},
        {ToolId::TinyMagnet, "TINY MAGNET", 1.05f, 12, 0.24f, 0.2f, 3.8f, true},
        {ToolId::Magnet, "MAGNET", C::InitialMagnetRadius, C::InitialMagnetStrength, C::InitialMagnetInterval, 0.23f,
         C::InitialMagnetReach, true},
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
}

} // namespace velmora
