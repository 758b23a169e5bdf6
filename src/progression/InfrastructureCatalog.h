#pragma once

#include "progression/InfrastructureDefinition.h"

#include <span>
#include <vector>

namespace velmora {

/// The 5 infrastructure upgrades, in `InfrastructureUpgradeId` order.
class InfrastructureCatalog {
public:
    /// The shared table, built at first use; its length sizes the run's infrastructure-level array.
    static std::span<const InfrastructureDefinition> Defaults();
    /// A new table of new definitions per call; the caller owns it.
    static std::vector<InfrastructureDefinition> CreateDefaults();
    /// The row at index `id`, or null when `id` is outside the table.
    static const InfrastructureDefinition* Get(InfrastructureUpgradeId id);
};

} // namespace velmora
