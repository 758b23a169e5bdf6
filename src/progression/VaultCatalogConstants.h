#pragma once

#include <cstdint>

namespace velmora {

/// The public constants shared by the three vault skill catalogs.
struct VaultCatalogConstants {
    /// Points that the coin thresholds grant.
    static constexpr std::int32_t RunPointBudget = 125;
    /// Collected coins at which the 125th point is earned.
    static constexpr std::int32_t FinalPointCoins = 900000;
    /// Coins per point after the 125th.
    static constexpr std::int32_t MaximumPointCost = 25704;
    /// Ranks of a lane in the build pipeline.
    static constexpr std::int32_t PurchasesPerLane = 12;
    /// Declared limit of a tooltip's words; the tooltip rules do not enforce it.
    static constexpr std::int32_t MaxTooltipWords = 35;
    /// Declared limit of a tooltip's characters; not enforced either.
    static constexpr std::int32_t MaxTooltipCharacters = 220;
    /// Collected coins before the shovel unlock node can be learned.
    static constexpr std::int32_t ShovelUnlockCoins = 1500;
    /// Collected coins before the magnet unlock node can be learned.
    static constexpr std::int32_t MagnetUnlockCoins = 3000;
};

} // namespace velmora
