#include "run/SaveManager.h"

#include "run/BankingProfiles.h"
#include "run/SaveServices.h"
#include "run/SaveStatus.h"

#include <system_error>

namespace velmora {

namespace {

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::absolute(a, error).lexically_normal() ==
           std::filesystem::absolute(b, error).lexically_normal();
}

} // namespace

// The player may have signed in to another account since the ledger was opened; the run's coins must go to the
// ledger of whoever plays now, and only when that owner may take them.
void SaveManager::EnsureLedgerOwner() {
    if (_testingSave || _customStatisticsPath || !_stats ||
        SameFile(_stats->ProfilePath(), LifetimeCoinStats::DefaultPath())) {
        return;
    }
    _stats->Flush();
    std::unique_ptr<LifetimeCoinStats> current = BankingProfiles::OpenDefault();
    if (BankingProfiles::MayCredit(_statisticsOwnerId, current->OwnerId())) {
        if (_stats->OwnerId().empty()) {
            current->ImportLegacy(_stats->ProfilePath());
        }
        if (_statisticsValid) {
            _statisticsOwnerId = current->OwnerId();
        }
    } else {
        _statisticsValid = false;
    }
    _stats = std::move(current);
}

bool SaveManager::PreserveLifetimeCoins() {
    if (!_loaded && _stats) {
        _stats->ImportSave(_savePath, _progress != nullptr ? _progress->Level() : nullptr);
    }
    if (!FlushLifetimeCoins()) {
        _statusMessage = std::string(SaveStatus::LedgerRetry);
        return false;
    }
    return true;
}

bool SaveManager::FlushLifetimeCoins() {
    if (_progress == nullptr || _testingSave || Prototype() || !_stats) {
        return true;
    }
    EnsureLedgerOwner();
    const bool sameVault = _progress->CompletedVaults() == _validatedVaultIndex;
    if (_canSave && _statisticsValid && sameVault) {
        _stats->RecordVault(_statisticsRunId, _progress->CompletedVaults(), _progress->TotalDepositedCoins());
    }
    const bool flushed = _stats->Flush();
    ISteamBanking* steam = SaveServices::SteamBanking();
    if (flushed && _statisticsValid && sameVault && _stats->UploadEligible()) {
        if (steam != nullptr) {
            steam->SubmitLifetimeBankedCoins(_stats->TotalBanked());
        }
        return true;
    }
    if (steam != nullptr) {
        if (!_statisticsValid || !sameVault) {
            steam->ReportBankingIssue(LifetimeCoinStats::RecoveryIssue);
        } else if (_stats->HistoryIssue()) {
            steam->ReportBankingIssue(*_stats->HistoryIssue());
        }
    }
    return flushed;
}

} // namespace velmora
