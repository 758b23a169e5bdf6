/*
 * Reconciles the local banking history with its cloud copy and passes the total to the collector
 * upload queue. TickCollectorRefresh starts the work through TrySyncBankingHistory, which binds
 * the account once, then runs a full sync or, during gameplay, only saves recovery markers. When
 * the leaderboard or a remembered minimum shows more than the local history, a recovery score is
 * kept until a sync ends with the cloud copy saved. Any issue that is set also turns uploads off,
 * and only a completed sync turns them on again.
 */
#include "online/SteamService.h"

#include "online/banking/SteamBankingCloud.h"

#include "run/BankingCloudSync.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveManager.h"
#include "run/SaveSlots.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

#include <stdexcept>
#include <system_error>

namespace velmora {
namespace {

constexpr const char* HistoryRecovery = "Banking history needs recovery";

/// A preference store that could not be written; handled like the file errors of a sync.
class PreferenceStoreError : public std::runtime_error {
public:
    PreferenceStoreError() : std::runtime_error("the preference file could not be written.") {}
};

// Throwing ends the caller's sequence, so steps that depend on the save, such as clearing a dirty
// flag, are not reached.
void SaveOrThrow(SteamService& steam) {
    if (!steam.SavePreferences()) {
        throw PreferenceStoreError();
    }
}

} // namespace

void SteamService::InitializeCollectors() {
    // A repeated call keeps the existing queue and its state, but still turns uploads off and
    // tries a new sync.
    if (!_collectorQueue) {
        _collectorQueue = std::make_unique<SteamCollectorQueue>(
            *this, [this](const std::string& text) { _collectorUploadStatus = text; },
            [this] {
                // This only sets a flag. TickCollectorRefresh does the reading later, when no
                // other load is running.
                if (_viewingCollectors) {
                    _refreshCollectorsAfterUpload = true;
                }
            },
            [this](std::optional<std::int32_t> score) { OnCollectorRemoteObserved(score); });
    }
    if (!engine::Application::IsEditor()) {
        // Uploads must wait until SyncBankingHistory has checked the history against the account
        // and the cloud.
        _collectorQueue->UploadAllowed = false;
        TrySyncBankingHistory(false);
    }
}

bool SteamService::BankingGameplayActive() const {
    const ISimulationFocus& focus = RunServices::SimulationFocus();
    // Every condition must hold, so pausing time, opening the overlay or loading a scene is enough
    // to let a full sync run.
    return GameProgressManager::Instance() != nullptr && engine::Time::timeScale() > 0.0f &&
           focus.SimulationHasFocus() && !_overlayOpen && !focus.IsSceneLoading();
}

void SteamService::ReportBankingIssue(std::string_view message) {
    SetBankingIssue(std::string(message));
}

// The text and the upload block are set together, but clearing the text elsewhere does not lift
// the block.
void SteamService::SetBankingIssue(const std::string& text) {
    _bankingIssue = text;
    if (_collectorQueue) {
        _collectorQueue->UploadAllowed = false;
    }
}

// The amount is not used, because the sync reads the total from the history itself. While recovery
// is pending, the issue text stays in place.
void SteamService::SubmitLifetimeBankedCoins(std::int64_t) {
    if (!BankingRecoveryPending()) {
        _bankingIssue.reset();
    }
    if (!engine::Application::IsEditor() && _initialized && _userId != 0) {
        _bankingSyncRequested = true;
    }
}

void SteamService::RefreshBankingForMenu() {
    if (engine::Application::IsEditor()) {
        return;
    }
    // Only a request is made here; the next TickCollectorRefresh picks it up.
    _bankingSyncRequested = true;
    if (_collectorQueue) {
        _collectorQueue->Expedite();
    }
}

void SteamService::BindBankingAccount() {
    BankingProfiles::BindAccount(_userId);
    _bankingDevice = BankingCloudSync::DeviceId(BankingProfiles::Root());
    const std::string key = PreferenceKey(_userId, "BankingRecovery");
    const std::int32_t stored = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key, -1) : -1;
    // A recovery score of -1 stands for none. The larger value wins, so a stored 40 replaces -1 in
    // memory, while a 50 already observed is kept.
    _bankingRecoveryScore = std::max(_bankingRecoveryScore, stored);
    _collectorQueue->ResetFromHistory(BankingProfiles::OpenDefault()->TotalBanked());
    // Set last, so an exception in an earlier step makes the next attempt bind again.
    _bankingBound = true;
}

void SteamService::RememberBoardMinimum() {
    BankingProfiles::RememberSteamMinimum(std::to_string(_userId), _observedBankingMinimum,
                                          [this] { SaveOrThrow(*this); });
    // A negative score means there is nothing to recover, so no marker is written.
    if (_bankingRecoveryScore >= 0) {
        engine::PlayerPrefs::SetInt(PreferenceKey(_userId, "BankingRecovery"), _bankingRecoveryScore);
        SaveOrThrow(*this);
    }
}

void SteamService::TrySyncBankingHistory(bool exiting) {
    if (engine::Application::IsEditor() || !_initialized || _userId == 0 || !_collectorQueue) {
        return;
    }
    const double now = RealTime();
    // Leaving the game overrides the gameplay check, as there may be no later chance to sync.
    const bool allowed = exiting || !BankingGameplayActive();
    if (allowed) {
        // The next time is set before the work starts, so neither a slow nor a failing sync is
        // repeated on every tick.
        _nextBankingSync = now + RetrySeconds;
        _bankingSyncRequested = false;
    } else {
        // Keeping the request alive makes the full sync run on the first tick after gameplay
        // stops.
        _bankingSyncRequested = true;
    }
    try {
        if (!_bankingBound) {
            BindBankingAccount();
        }
        if (allowed) {
            // The markers are saved before the merge, so an interrupted sync still leaves the
            // known minimum on disk. The dirty flag is cleared only once that save has not thrown.
            RememberBoardMinimum();
            _bankingSafetyDirty = false;
            SyncBankingHistory();
        } else {
            WriteRecoveryMarkers(now);
        }
    } catch (const std::system_error& error) {
        // File-system errors are system errors too.
        HandleBankingError(now, error.what());
    } catch (const std::logic_error& error) {
        HandleBankingError(now, error.what());
    } catch (const PreferenceStoreError& error) {
        HandleBankingError(now, error.what());
    }
}

void SteamService::HandleBankingError(double now, const std::string& message) {
    // Dropping the request matters: with it still set, TickCollectorRefresh would try again on the
    // next tick instead of waiting RetrySeconds.
    _bankingSyncRequested = false;
    _bankingCloudResult = BankingCloudResult::Unavailable;
    _nextBankingSync = now + RetrySeconds;
    SetBankingIssue(BankingRecoveryPending() ? HistoryRecovery : "Sync pending · saved locally");
    engine::Log::Warning("Banking sync will retry: " + message);
}

void SteamService::WriteRecoveryMarkers(double now) {
    // During gameplay the standing request brings control here on each tick, so this returns early
    // unless a marker has changed and the retry pause is over.
    if (!_bankingSafetyDirty || now < _nextBankingSafetyRetry) {
        return;
    }
    try {
        RememberBoardMinimum();
        _bankingSafetyDirty = false;
    } catch (const std::system_error& error) {
        // Store and file errors are handled here and not passed on, because HandleBankingError
        // would cancel the full sync still waiting for gameplay to end.
        _nextBankingSafetyRetry = now + RetrySeconds;
        engine::Log::Warning(std::string("Banking recovery marker will retry: ") + error.what());
    } catch (const PreferenceStoreError& error) {
        _nextBankingSafetyRetry = now + RetrySeconds;
        engine::Log::Warning(std::string("Banking recovery marker will retry: ") + error.what());
    }
}

// This runs twice within one sync and again in later ones, so importing the same save repeatedly
// must not count its coins again.
void SteamService::CreditReleaseSaves(LifetimeCoinStats& stats) const {
    BankingProfiles::ImportClaimedHistory(stats);
    if (!stats.Available()) {
        return;
    }
    for (const std::shared_ptr<const LevelDefinition>& level : LevelCatalog::ReleaseLevels()) {
        for (const std::filesystem::path& path : SaveSlots::GamePaths(level.get())) {
            stats.ImportSave(path, level.get());
        }
    }
}

void SteamService::MergeWithCloud(LifetimeCoinStats& stats) {
    // Without a device id there is no merge, and the previous cloud result stands.
    if (_bankingDevice.empty()) {
        return;
    }
    SteamBankingCloud cloud(*_client);
    _bankingCloudResult = BankingCloudSync::Sync(stats, cloud, _bankingDevice, _bankingRecoveryScore);
}

void SteamService::SyncBankingHistory() {
    if (engine::Application::IsEditor() || !_initialized || _userId == 0 || !_collectorQueue) {
        return;
    }
    // Stays false through each early return, so CheckingBankingHistory keeps reporting true while
    // online.
    _bankingHistoryReady = false;
    std::unique_ptr<LifetimeCoinStats> stats = BankingProfiles::OpenDefault();
    // A history owned by another account must not be merged or uploaded under the current user.
    if (stats->OwnerId() != std::to_string(_userId)) {
        SetBankingIssue("Banking account needs recovery");
        return;
    }
    const std::int32_t remembered = BankingProfiles::MinimumScore(stats->OwnerId());
    // The score is widened to 64 bits before multiplying, so a large score cannot overflow.
    const std::int64_t rememberedCoins = static_cast<std::int64_t>(remembered) * CollectorsRanking::CoinsPerScore;
    CreditReleaseSaves(*stats);
    // Tested before the merge, so the recovery score is already raised when MergeWithCloud passes
    // it on. With 40 remembered, any total below 40 times CoinsPerScore counts as lost history.
    if (stats->Available() && stats->TotalBanked() < rememberedCoins) {
        _bankingRecoveryScore = std::max(_bankingRecoveryScore, remembered);
    }
    MergeWithCloud(*stats);
    if (!stats->UploadEligible() || !stats->Flush()) {
        SetBankingIssue(HistoryRecovery);
        return;
    }
    // Both values are noted before saves are credited a second time. If the total then goes from
    // 5000 to 5200, or the recovery score rises, the cloud copy is out of date and is merged again
    // below.
    const std::int64_t total = stats->TotalBanked();
    const std::int32_t recovery = _bankingRecoveryScore;
    CreditReleaseSaves(*stats);
    if (!stats->UploadEligible() || !stats->Flush()) {
        SetBankingIssue(stats->HistoryIssue().value_or(HistoryRecovery));
        return;
    }
    if (stats->TotalBanked() < rememberedCoins) {
        _bankingRecoveryScore = std::max(_bankingRecoveryScore, remembered);
    }
    if (stats->TotalBanked() != total || _bankingRecoveryScore != recovery) {
        MergeWithCloud(*stats);
    }
    _bankingHistoryReady = true;
    _collectorQueue->Queue(stats->TotalBanked());
    if (BankingRecoveryPending()) {
        // Recovery ends only when the cloud result is Saved. Any other result keeps the score and
        // leaves uploads off for the next attempt.
        if (_bankingCloudResult != BankingCloudResult::Saved) {
            SetBankingIssue(HistoryRecovery);
            return;
        }
        _bankingRecoveryScore = -1;
        // The stored marker goes last, since removing it before the cloud copy was saved would
        // lose the recovery on a restart.
        engine::PlayerPrefs::DeleteKey(PreferenceKey(_userId, "BankingRecovery"));
        SaveOrThrow(*this);
    }
    _bankingIssue.reset();
    // An unavailable cloud does not block uploads; only a needed recovery or a failed local save
    // does.
    _collectorQueue->UploadAllowed = _bankingCloudResult != BankingCloudResult::RecoveryNeeded &&
                                     _bankingCloudResult != BankingCloudResult::LocalSaveFailed;
    // This must follow the assignment above, because SetBankingIssue turns uploads off again when
    // the remote score is ahead.
    if (_collectorQueue->RemoteAhead()) {
        SetBankingIssue(HistoryRecovery);
    }
}

void SteamService::FlushBankingForExit() {
    if (engine::Application::IsEditor() || !_initialized) {
        return;
    }
    // Coins held by the save managers are saved first, so the final sync opens a history that
    // includes them.
    for (SaveManager* manager : engine::SceneManager::FindObjectsOfType<SaveManager>(true)) {
        manager->SaveLifetimeCoins();
    }
    TrySyncBankingHistory(true);
}

void SteamService::OnCollectorRemoteObserved(std::optional<std::int32_t> score) {
    _bankingRemoteChecked = true;
    // The observed minimum only rises. A lower or equal score changes nothing, while a higher one
    // asks for both a marker and a sync.
    if (score && *score > _observedBankingMinimum) {
        _observedBankingMinimum = *score;
        _bankingSafetyDirty = true;
        _bankingSyncRequested = true;
    }
    if (_viewingCollectors && _hasResults) {
        // The open board is stale if the own row is missing, should not be there or has another
        // score, for example 12 shown and 15 observed.
        const bool missing = !_ownEntry && score;
        const bool extra = _ownEntry && !score;
        const bool differs = _ownEntry && score && _ownEntry->BankedThousands != *score;
        if (missing || extra || differs) {
            _refreshCollectorsAfterUpload = true;
        }
    }
    if (!score) {
        return;
    }
    if (_collectorQueue->RemoteAhead()) {
        // Until a sync has finished, the local total is not settled, so being behind only requests
        // a sync. Afterwards it counts as lost history and raises the recovery score.
        if (_bankingHistoryReady) {
            if (*score > _bankingRecoveryScore) {
                _bankingRecoveryScore = *score;
                _bankingSafetyDirty = true;
            }
            SetBankingIssue(HistoryRecovery);
        }
        _bankingSyncRequested = true;
    }
}

void SteamService::TickCollectorRefresh() {
    if (!engine::Application::IsEditor()) {
        const bool online = Online();
        // True only on the tick where the connection returns, which forces a new check of the
        // remote score and an immediate sync.
        const bool cameOnline = online && !_bankingWasOnline;
        if (cameOnline) {
            _bankingRemoteChecked = false;
            if (_collectorQueue) {
                _collectorQueue->Recheck();
            }
        }
        if (cameOnline || _bankingSyncRequested || RealTime() >= _nextBankingSync) {
            TrySyncBankingHistory(false);
        }
        _bankingWasOnline = online;
    }
    // While a load or the refresh pause is in progress the flag stays set, so the refresh is
    // delayed and not lost.
    if (_refreshCollectorsAfterUpload && _viewingCollectors && !_isLoading && RealTime() >= _nextRefresh) {
        _refreshCollectorsAfterUpload = false;
        _nextRefresh = 0.0;
        RefreshLeaderboard();
    }
}

std::int64_t SteamService::KnownMinimumBanked() const {
    if (_userId == 0) {
        return 0;
    }
    // The zero keeps the result from going negative when neither source has a usable minimum.
    return std::max({BankingProfiles::MinimumBanked(std::to_string(_userId)),
                     static_cast<std::int64_t>(_observedBankingMinimum) * CollectorsRanking::CoinsPerScore,
                     std::int64_t{0}});
}

bool SteamService::CheckingBankingHistory() const {
    // Both the local sync and the remote check must finish before the history counts as checked.
    return !engine::Application::IsEditor() && Online() && (!_bankingHistoryReady || !_bankingRemoteChecked);
}

std::string SteamService::BankingSyncStatus() const {
    // An issue outranks every other state, even being offline. A Saved cloud result falls through
    // to the queue's own status.
    if (_bankingIssue) {
        return *_bankingIssue;
    }
    if (engine::Application::IsEditor()) {
        return "Editor · uploads disabled";
    }
    if (!Online()) {
        return "Offline · saved locally";
    }
    switch (_bankingCloudResult) {
    case BankingCloudResult::LocalSaveFailed:
        return "Banking history could not be saved";
    case BankingCloudResult::RecoveryNeeded:
        return "Banking history needs recovery";
    case BankingCloudResult::Unavailable:
        return "Saved locally · Cloud unavailable";
    case BankingCloudResult::Saved:
        break;
    }
    return _collectorQueue ? _collectorQueue->SyncStatus() : "Coins saved · Syncing with Steam…";
}

} // namespace velmora
