#pragma once

#include "progression/ItemId.h"

#include <cstdint>

namespace velmora {

/// Identity of one of the 17 tools; each equals the `ItemId` of its item, so converting is a plain cast.
/// Saved in run saves: the values never change.
enum class ToolId : std::int32_t {
    Hands = 0,
    Shovel = 1,
    Magnet = 2,
    Vacuum = 3,
    TinyMagnet = 4,
    Cyclone = 10,
    Vortex = 13,
    Singularity = 16,
    CoinRake = 24,
    CoinRailgun = 26,
    DrillVac = 27,
    VacuumGrenade = 29,
    CoinShotgun = 30,
    TeslaFork = 32,
    SeismicThumper = 33,
    PrismRail = 35,
    GravityAnchor = 36,
};

/// The item of a tool (same number).
constexpr ItemId ToItemId(ToolId tool) {
    return static_cast<ItemId>(tool);
}
/// The tool of an item (same number); items without a tool give a value outside the enumeration.
constexpr ToolId ToToolId(ItemId item) {
    return static_cast<ToolId>(item);
}

} // namespace velmora
