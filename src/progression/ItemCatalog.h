#pragma once

#include "progression/ItemDefinition.h"
#include "progression/ShopOffer.h"
#include "progression/ToolDefinition.h"

#include <optional>
#include <span>
#include <vector>

namespace velmora {

/// The 37 items in shop and inventory order and the starting tool table. The item table is built at first use and
/// never changes; tool tables are fresh copies per call.
class ItemCatalog {
public:
    /// Seconds between hand grabs at the start of a run.
    static constexpr float InitialHandInterval = 1.0f;
    /// Shortest interval in seconds that the hands, shovel and magnet can reach.
    static constexpr float MinimumCorePickupInterval = 0.02f;
    /// Coins per shovel scoop at the start of a run.
    static constexpr std::int32_t InitialShovelStrength = 4;
    /// Coins per magnet pull at the start of a run.
    static constexpr std::int32_t InitialMagnetStrength = 3;
    /// Seconds between shovel scoops at the start of a run.
    static constexpr float InitialShovelInterval = 1.2f;
    /// Seconds between magnet pulls at the start of a run.
    static constexpr float InitialMagnetInterval = 0.7f;
    /// Shovel reach in metres at the start of a run.
    static constexpr float InitialShovelReach = 2.8f;
    /// Longest shovel reach in metres.
    static constexpr float MaximumShovelReach = 5.0f;
    /// Widest shovel scoop radius in metres.
    static constexpr float MaximumShovelScoopRadius = 1.5f;
    /// Magnet reach in metres at the start of a run.
    static constexpr float InitialMagnetReach = 5.5f;
    /// Shovel scoop radius in metres at the start of a run.
    static constexpr float InitialShovelRadius = 1.25f;
    /// Magnet pull radius in metres at the start of a run.
    static constexpr float InitialMagnetRadius = 1.1f;

    /// Every item, in shop order; shared and read-only.
    static std::span<const ItemDefinition> All();
    /// The row of `id`, or null for a value outside the enumeration.
    static const ItemDefinition* Get(ItemId id);
    /// The row of the tool's item, or null.
    static const ItemDefinition* Get(ToolId id);
    /// True for the magnet, the vacuum, the gold winch, the singularity and the drillvac.
    static bool UsesSuction(ToolId id);
    /// A new offer with the item's id, name, description and price; empty for an id the catalog lacks.
    static std::optional<ShopOffer> Offer(ItemId id);
    /// A new 17-row starting tool table; the index is the tool's slot in every tool table. The caller owns it.
    static std::vector<ToolDefinition> CreateToolTuning();
    /// The rows other than the hands on shop floor `floor`, in table order.
    static std::vector<const ItemDefinition*> ForFloor(std::int32_t floor);
    /// The rows of `ForFloor(floor)` whose `IsPassive` equals `utility`.
    static std::vector<const ItemDefinition*> ForBoard(std::int32_t floor, bool utility);
};

} // namespace velmora
