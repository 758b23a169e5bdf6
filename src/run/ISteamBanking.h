#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

/// The Steam service as the lifetime ledger's flushes see it. The online layer implements it and registers it with
/// `SaveServices` while the service exists; without Steam both calls are skipped.
class ISteamBanking {
public:
    virtual ~ISteamBanking() = default;

    /// Stores `message` as the banking issue and stops uploads to the banked-coins board until it is cleared.
    virtual void ReportBankingIssue(std::string_view message) = 0;
    /// After an eligible ledger flush: clears the banking issue unless a recovery is pending and asks for a banking
    /// sync. `banked` is the ledger's total.
    virtual void SubmitLifetimeBankedCoins(std::int64_t banked) = 0;
};

} // namespace velmora
