/*
 * Turns an item id into its enumeration name by using the value as an array index, with a decimal
 * fallback for values outside the array.
 */
#include "progression/ItemId.h"

#include <array>
#include <string_view>

namespace velmora {

std::string ItemIdName(ItemId id) {
    // Entry n must be the name of the enumerator with value n, so a new item's name goes at the
    // end.
    static constexpr std::array<std::string_view, 37> Names{
        "Hands",          "Shovel",       "Magnet",       "Vacuum",           "TinyMagnet",     "Pouch",
        "Backpack",       "QuickDump",    "HopperPack",   "PressureCoupler",  "Cyclone",        "HaulFrame",
        "TurbineCoupler", "Vortex",       "CargoHarness", "HydraulicCoupler", "Singularity",    "VaultPack",
        "GravityCoupler", "RoyalSatchel", "RoyalCoupler", "VaultPlush",       "SpringBoots",    "MagneticBoots",
        "CoinRake",       "SprintSoles",  "CoinRailgun",  "DrillVac",         "DoubleJumpJets", "VacuumGrenade",
        "CoinShotgun",    "HoverRig",     "TeslaFork",    "SeismicThumper",   "RecallCoil",     "PrismRail",
        "GravityAnchor"};
    const auto index = static_cast<std::int32_t>(id);
    // The signed test comes before the cast to size_t, where a negative value would become a huge
    // index. Value 37 yields "37" and -1 yields "-1".
    if (index < 0 || index >= static_cast<std::int32_t>(Names.size())) {
        return std::to_string(index);
    }
    return std::string(Names[static_cast<std::size_t>(index)]);
}

} // namespace velmora
