#pragma once

#include "progression/UpgradeDefinition.h"

#include <span>
#include <vector>

namespace velmora {

/// The 7 run upgrades of the retired economy, in `UpgradeId` order.
class UpgradeCatalog {
public:
    /// The shared table, built at first use; its length sizes the run's upgrade-level array.
    static std::span<const UpgradeDefinition> Defaults();
    /// A new table of new definitions per call; the caller owns it.
    static std::vector<UpgradeDefinition> CreateDefaults();
    /// The row at index `id`, or null when `id` is outside the table.
    static const UpgradeDefinition* Get(UpgradeId id);
};

} // namespace velmora
