#pragma once

#include "run/BankingCloudResult.h"
#include "run/IBankingCloud.h"
#include "run/LifetimeCoinStats.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

/// The merge of every device's ledger snapshot in the account's cloud store into the local ledger, and the upload of
/// this device's snapshot "banking-v2-<device>.json" (with its ".bak"). Cloud files that cannot be read are kept
/// aside as ".unreadable-<SHA-256>" before anything is written over them.
class BankingCloudSync {
public:
    BankingCloudSync() = delete;

    /// Most cloud files a sync reads.
    static constexpr std::size_t MaximumFiles = 256;
    /// Most bytes a sync reads over all cloud files (32 MiB).
    static constexpr std::size_t MaximumReadBytes = 33554432;
    /// Largest snapshot uploaded (4 MiB).
    static constexpr std::size_t MaximumUploadBytes = 4194304;

    /// True for a device id: 32 hexadecimal digits.
    static bool IsDeviceId(std::string_view id);
    /// This installation's device id for the banking root `root`, created and stored in the preferences
    /// ("Banking.Device." + SHA-256 of the root's full path) on first use and cached for the process.
    static std::string DeviceId(const std::filesystem::path& root);
    /// Merges every valid cloud snapshot of the ledger's owner into `local`, flushes it and uploads this device's
    /// snapshot. `recoveryScore` of 0 or more requires a snapshot reaching that collectors score before the history
    /// counts as recovered. `Unavailable` for an invalid owner or device id, a disabled cloud, or failed cloud reads
    /// and writes; `RecoveryNeeded` for too many or too large cloud files, cloud history that cannot be read or is
    /// from a newer game, or a ledger that may not upload; `LocalSaveFailed` when the local flush fails.
    static BankingCloudResult Sync(LifetimeCoinStats& local, IBankingCloud& cloud, const std::string& deviceId,
                                   std::int32_t recoveryScore);
};

} // namespace velmora
