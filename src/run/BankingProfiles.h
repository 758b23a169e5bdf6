#pragma once

#include "run/LifetimeCoinStats.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

/// The owner side of the lifetime ledger: which ledger belongs to the current player (a Steam account, or the guest
/// without one), the binding of an account to this data folder, and the one-time claim of the guest history by an
/// account. Files live in the banking root: "lifetime-coins-<owner>.json" per account, "lifetime-coins.json" for the
/// guest, "banking-account.txt" (the bound account), "lifetime-coins.claim" (the account that claimed the guest
/// history, written once and never replaced) and recovery copies in "banking-recovery".
class BankingProfiles {
public:
    BankingProfiles() = delete;

    /// The configured store application id, the first part of the collectors-minimum preference key.
    static constexpr std::uint32_t StoreApplicationId = 480;

    /// The banking root: the persistent data folder.
    static std::filesystem::path Root();
    /// The account bound in this process for the banking root when valid; else the account in
    /// "banking-account.txt" when valid; else the guest (empty).
    static std::string CurrentOwnerId();
    /// A non-zero unsigned 64-bit number in plain decimal digits.
    static bool ValidOwner(std::string_view owner);
    /// "lifetime-coins-" + owner + ".json" for a valid owner, else "lifetime-coins.json", in `root`.
    static std::filesystem::path PathForOwner(const std::filesystem::path& root, std::string_view owner);
    /// Opens the ledger of `owner` in `root` with this device's recovery copy, merging every recovery copy of the
    /// owner; a ledger whose history exists but cannot be read requires recovery. Throws std::invalid_argument("A
    /// banking profile needs a valid account and installation identity.") for a non-empty invalid owner or a device
    /// id that is not 32 hexadecimal digits.
    static std::unique_ptr<LifetimeCoinStats> OpenProfile(const std::filesystem::path& root, const std::string& owner,
                                                          const std::string& device);
    /// `OpenProfile` of the current owner in the banking root with this installation's device id.
    static std::unique_ptr<LifetimeCoinStats> OpenDefault();
    /// Binds the Steam account `user` to this data folder: claims the guest history when nobody has (importing it
    /// into the account's ledger), writes "banking-account.txt" and remembers the account for this process. Nothing
    /// for 0.
    static void BindAccount(std::uint64_t user);
    /// Imports the guest ledger into the account ledger `stats` as older rows when that account holds the claim.
    static void ImportClaimedHistory(LifetimeCoinStats& stats);
    /// Whether a save sealed for `savedOwner` may credit the ledger of `targetOwner`: an owned save only its own
    /// owner; an owner-less save the guest, or the account that claimed the guest history.
    static bool MayCredit(std::string_view savedOwner, std::string_view targetOwner);

    /// "Steam.<application id>.<owner>.BankingMinimum".
    static std::string MinimumKey(std::string_view owner);
    /// The highest collectors-board score remembered for a valid owner (at least -1), else -1.
    static std::int32_t MinimumScore(std::string_view owner);
    /// max(0, `MinimumScore` x 1,000) coins.
    static std::int64_t MinimumBanked(std::string_view owner);
    /// Remembers `score` for a valid owner when it is above the stored one, then runs `flush`, or saves the
    /// preferences when none is given. Nothing for a negative score or an invalid owner.
    static void RememberSteamMinimum(std::string_view owner, std::int32_t score, const std::function<void()>& flush);
};

} // namespace velmora
