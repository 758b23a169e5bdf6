#pragma once

#include <cstdint>

namespace velmora {

/// Result of a banking sync with the cloud store.
enum class BankingCloudResult : std::int32_t {
    Saved = 0,           ///< merged and uploaded (or already up to date)
    Unavailable = 1,     ///< no cloud, no valid account, or a read or write failed; try again later
    RecoveryNeeded = 2,  ///< the cloud holds history that cannot be read or is from a newer game
    LocalSaveFailed = 3, ///< the merged ledger could not be written on this device
};

} // namespace velmora
