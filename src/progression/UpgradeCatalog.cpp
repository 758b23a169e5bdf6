/*
 * Holds the run upgrade table and finds its rows by id. Defaults fills one shared copy from
 * CreateDefaults, and Get looks rows up in that copy, while direct callers of CreateDefaults get a
 * table of their own.
 */
#include "progression/UpgradeCatalog.h"

#include "progression/CatalogIndex.h"

namespace velmora {

std::span<const UpgradeDefinition> UpgradeCatalog::Defaults() {
    // Built once and kept until the program ends, so spans and row pointers into it stay usable.
    static const std::vector<UpgradeDefinition> defaults = CreateDefaults();
    return defaults;
}

std::vector<UpgradeDefinition> UpgradeCatalog::CreateDefaults() {
    using U = UpgradeId;
    constexpr std::int32_t Ranks = 12;
    // Rows must stay in UpgradeId order, because Get uses the id as an index.
    return {
        {U::MovementSpeed, "TUNNEL STRIDER", "Walk faster through the vault.", "+8% movement speed", Ranks, 180, 1.7f},
        {U::CarryCapacity, "PACKING KNOW-HOW", "Improve your pockets and all owned bags.",
         "+20% of pockets + bags per rank", Ranks, 250, 1.6f},
        {U::PickupRadius, "GILDED GRAVITY", "Gather coins across a wider area.", "+6% pickup radius", Ranks, 220,
         1.72f},
        {U::ToolSpeed, "CLOCKWORK FRENZY", "Make every tool cycle faster.", "+10% tool speed", Ranks, 300, 1.74f},
        {U::ToolCapacity, "TITAN HOPPER", "Move more coins with every tool cycle.", "+15% tool capacity", Ranks, 260,
         1.72f},
        {U::ToolRange, "LONGARM ARRAY", "Reach deeper gold from farther away.", "+8% tool range", Ranks, 340, 1.75f},
        {U::DepositSpeed, "MOLTEN EXPRESS", "Feed carried gold into the bank faster.", "+15% deposit speed", Ranks, 140,
         1.68f},
    };
}

const UpgradeDefinition* UpgradeCatalog::Get(UpgradeId id) {
    return RowAt(Defaults(), id);
}

} // namespace velmora
