#pragma once

#include <cstdint>

namespace velmora {

/// The coin thresholds at which the vault trees grant skill points, and the point maths over them. Pure functions;
/// the catalogs call them with their own `TotalPointCost` where the rule needs it.
namespace VaultPointSchedule {

/// Collected coins at which point `points` is earned, from the 126-entry table (entry 0 is 0, entry 125 is
/// 900,000); `points` is clamped to 0..125. The capped rule of the v1.1 and v1.0 trees.
std::int32_t CappedThreshold(std::int32_t points);

/// The open-ended rule of the v1.2 tree: the table up to 125 points, then 900,000 + (p - 125) x 25704 with
/// p = min(points, totalPointCost), so the thresholds go on until every point of the tree is paid for.
std::int32_t OpenThreshold(std::int32_t points, std::int32_t totalPointCost);

/// Coins from the `earned`-th point to the next: 25704 above 124 points, else the gap between the two table
/// entries (a negative `earned` reads as 0).
std::int32_t CoinsForNextPoint(std::int32_t earned);

/// Points earned at `collected` coins under the capped rule (the count is clamped to 0..1,000,000; never more than
/// 125 points), with the coins gathered toward the next point in `remainder` and that point's cost in `required`.
std::int32_t CappedPointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required);

/// Points earned at a 64-bit `collected` count under the open rule (negative reads as 0): past 900,000 one point per
/// 25704 coins up to `totalPointCost`, after which `remainder` stays 0.
std::int32_t OpenPointsAt(std::int64_t collected, std::int32_t totalPointCost, std::int32_t& remainder,
                          std::int32_t& required);

} // namespace VaultPointSchedule
} // namespace velmora
