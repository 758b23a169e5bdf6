#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// Identity of one of the 37 items. Saved in run saves: the values never change. The names are internal and differ
/// from the display names (`Cyclone` is "POCKET BANK", `Vortex` is "GOLD WINCH", ...).
enum class ItemId : std::int32_t {
    Hands = 0,
    Shovel = 1,
    Magnet = 2,
    Vacuum = 3,
    TinyMagnet = 4,
    Pouch = 5,
    Backpack = 6,
    QuickDump = 7,
    HopperPack = 8,
    PressureCoupler = 9,
    Cyclone = 10,
    HaulFrame = 11,
    TurbineCoupler = 12,
    Vortex = 13,
    CargoHarness = 14,
    HydraulicCoupler = 15,
    Singularity = 16,
    VaultPack = 17,
    GravityCoupler = 18,
    RoyalSatchel = 19,
    RoyalCoupler = 20,
    VaultPlush = 21,
    SpringBoots = 22,
    MagneticBoots = 23,
    CoinRake = 24,
    SprintSoles = 25,
    CoinRailgun = 26,
    DrillVac = 27,
    DoubleJumpJets = 28,
    VacuumGrenade = 29,
    CoinShotgun = 30,
    HoverRig = 31,
    TeslaFork = 32,
    SeismicThumper = 33,
    RecallCoil = 34,
    PrismRail = 35,
    GravityAnchor = 36,
};

/// The enumeration name of `id` ("CoinRake"); the decimal number for a value outside the enumeration.
std::string ItemIdName(ItemId id);

} // namespace velmora
