#pragma once

#include <cstdint>

namespace velmora {

/// How an item's tool collects coins. Saved values: never change.
enum class CollectorPattern : std::int32_t {
    Scoop = 0,
    Fan = 1,
    Ray = 2,
    DownwardDrill = 3,
    Grenade = 4,
    Chain = 5,
    GroundPulse = 6,
    Prism = 7,
    WalkingRake = 8,
    ChargeMagnet = 9,
    Cone = 10,
    PocketBank = 11,
    Tether = 12,
    Translocator = 13,
};

} // namespace velmora
