#pragma once

#include <cstdint>

namespace velmora {

/// The pace rule every way of banking the bag shares: however fast the skills make a station, banking a bag takes a
/// moment that grows with its size.
class DepositTiming {
public:
    /// Seconds a session banks this many coins in at the least: 0 for none, else 0.35 + 1.15 × min(1, coins / 1000),
    /// so 1.5 s from 1,000 coins on.
    static float MinimumDuration(std::int32_t coins);
};

} // namespace velmora
