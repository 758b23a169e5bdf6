#pragma once

#include "online/SteamClocks.h"
#include "online/achievements/AchievementDelivery.h"
#include "online/achievements/SteamAchievementStore.h"
#include "online/client/ISteamClient.h"
#include "online/client/PendingSteamCall.h"
#include "online/records/CollectorsRanking.h"
#include "online/records/LeaderboardEligibility.h"
#include "online/records/SpeedrunEntry.h"
#include "online/uploads/LeaderboardUploadBudget.h"
#include "online/uploads/SteamCollectorQueue.h"
#include "online/uploads/SteamScoreQueue.h"

#include "presentation/ILeaderboardSelection.h"

#include "run/BankingCloudResult.h"
#include "run/BankingProfiles.h"
#include "run/ISteamBanking.h"
#include "run/ISteamOverlay.h"
#include "run/LevelDefinition.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class GameProgressManager;

/// The one persistent component that connects the game to Steam where a client runs: it starts the client, keeps
/// the signed-in user and his name, follows the overlay, pumps the client's callbacks once a frame and then drives,
/// in this order, achievement delivery, personal bests and board reading, the run upload queues, the banked-total
/// queue and the banking-history sync. Without Steam it stays uninitialised, everything online does nothing or
/// reports an offline text, pending uploads wait in the preference store, and a connection is tried every 30 s of
/// real time. While it exists it is the run layer's overlay and banking service and the menu's board selection.
/// Main thread only.
class SteamService final : public engine::Component,
                           public ISteamOverlay,
                           public ISteamBanking,
                           public ILeaderboardSelection {
public:
    /// The configured store application id: field {0} of every preference key of the online services.
    static constexpr std::uint32_t AppId = BankingProfiles::StoreApplicationId;
    /// Seconds between connection attempts and between retries of queues, syncs and achievement delivery.
    static constexpr double ConnectionRetrySeconds = 30.0;
    static constexpr double RetrySeconds = 65.0;
    /// Deadline of a board, upload or search request.
    static constexpr double RequestTimeoutSeconds = 20.0;
    /// The rulesets whose vault boards hold the personal bests, in reading order.
    static constexpr std::array<std::string_view, 3> PersonalRecordVersions{"vault-1.2", "vault-1.1", "vault-1.0"};

    SteamService(std::unique_ptr<ISteamClient> client, SteamClocks clocks = {});
    ~SteamService() override;

    /// Start-up hook of the reset phase: forgets the live service.
    static void ResetStatics();
    /// Start-up hook of the prepare phase: creates "Steam services" over `NoSteamClient` when no service lives.
    static void Bootstrap();
    /// The live service, or null.
    static SteamService* Instance();

    // ----- Connection, user and avatars ---------------------------------------------------------------------------

    /// Steam was started by this process.
    bool Initialized() const { return _initialized; }
    /// The signed-in user's id; 0 until initialised.
    std::uint64_t UserId() const { return _userId; }
    /// The user's persona name; "Offline player" until initialised.
    const std::string& PlayerName() const { return _playerName; }
    /// The connection status text.
    const std::string& Status() const { return _status; }
    bool OverlayOpen() const override { return _overlayOpen; }
    /// Initialised and the user is logged on.
    bool Online() const;
    /// Starts Steam; nothing when already initialised.
    void Initialize();
    /// The periodic connection attempt while uninitialised.
    void RetryBankingConnection();
    /// The user's avatar, or null while it has none or has not loaded; the first request starts loading it.
    std::shared_ptr<engine::Texture2D> GetAvatar(std::uint64_t userId);

    // ----- Run uploads --------------------------------------------------------------------------------------------

    /// A finished run: sets the completion status and, when allowed, queues its record on its board's queue.
    void SubmitCompletedRun(GameProgressManager* progress);
    /// The status of `progress`'s completion for the results screen.
    std::string CompletionUploadStatus(const GameProgressManager* progress) const;
    /// The queue of `level`'s `board` (its current board when empty), created on first request.
    SteamScoreQueue& ScoreQueue(std::shared_ptr<const LevelDefinition> level, const std::string& board = {});
    /// The run upload queues in creation order.
    std::vector<const SteamScoreQueue*> ScoreQueues() const;
    /// "Steam.{0}.{1}.PendingSpeedrun", with "." and the level id for levels other than the vault.
    static std::string PendingScoreKey(std::uint64_t userId, std::string_view levelId);
    /// The queue key: the base key, with "." and the board for boards other than the level's base board.
    static std::string PendingScoreKey(std::uint64_t userId, std::string_view levelId, std::string_view board);
    static bool CanUploadToBoard(const LevelDefinition* level, std::string_view board) {
        return LeaderboardEligibility::CanUploadToBoard(level, board);
    }
    /// Takes the one upload lock and spends a budget slot; false when the lock is held or the budget is spent.
    bool TryBeginLeaderboardUpload(const void* owner);
    /// Releases the lock when `owner` holds it.
    void EndLeaderboardUpload(const void* owner);
    /// Seconds until the budget allows another upload.
    double LeaderboardUploadWait();
    /// The shared budget, created on first use.
    LeaderboardUploadBudget& UploadBudget();
    /// The last status text of any run queue.
    const std::string& UploadStatus() const { return _uploadStatus; }

    // ----- Banked total and banking history -----------------------------------------------------------------------

    /// The banked-total queue's last status text.
    const std::string& CollectorUploadStatus() const { return _collectorUploadStatus; }
    SteamCollectorQueue* CollectorQueue() const { return _collectorQueue.get(); }
    void ReportBankingIssue(std::string_view message) override;
    void SubmitLifetimeBankedCoins(std::int64_t banked) override;
    /// The menu's entry: asks for a sync and expedites the banked-total queue.
    void RefreshBankingForMenu();
    /// Binds the ledger on first use, then runs a full sync when gameplay allows (or `exiting`), else writes the
    /// recovery markers.
    void TrySyncBankingHistory(bool exiting);
    /// Every save manager flushes its ledger, then the exiting sync runs; once.
    void FlushBankingForExit();
    /// Every own-row read of the banked-total queue: the board's score, or none without a row.
    void OnCollectorRemoteObserved(std::optional<std::int32_t> score);
    /// 0 without a user id; else the largest banked total the account is known to have reached.
    std::int64_t KnownMinimumBanked() const;
    bool CheckingBankingHistory() const;
    bool BankingRecoveryPending() const { return _bankingRecoveryScore >= 0; }
    /// The menu's status line of the banking history.
    std::string BankingSyncStatus() const;
    /// A run is played: a run state exists, time runs, the simulation has focus, the overlay is closed and no
    /// scene is loading.
    bool BankingGameplayActive() const;
    const std::optional<std::string>& BankingIssue() const { return _bankingIssue; }
    BankingCloudResult BankingCloudStatus() const { return _bankingCloudResult; }
    std::int32_t BankingRecoveryScore() const { return _bankingRecoveryScore; }

    // ----- Board reading ------------------------------------------------------------------------------------------

    void SelectLeaderboard(const LevelDefinition& level, bool refresh) override;
    /// Season `season` of the level's timed board; ignored for an invalid season or the view already shown.
    void SelectLeaderboard(std::shared_ptr<const LevelDefinition> level, std::int32_t season, bool refresh);
    void SelectLeaderboardSeason(std::int32_t season, bool refresh);
    void SelectCollectorsLeaderboard(bool refresh);
    void SelectTimedLeaderboard(bool refresh);
    /// Starts a read of the selected board; at most every 2 s.
    void RefreshLeaderboard();
    bool ViewingCollectors() const { return _viewingCollectors; }
    /// The timed board's level, or the menu's selected level.
    std::shared_ptr<const LevelDefinition> BoardLevel() const;
    std::int32_t SelectedSeason() const { return _boardSeason; }
    bool ViewingArchivedSeason() const { return !_viewingCollectors && _boardSeason > 0; }
    std::int32_t GlobalLeaderboardLimit() const { return _viewingCollectors ? CollectorsRanking::TopLimit : 100; }
    std::string SelectedLeaderboardName() const;
    const std::vector<std::shared_ptr<SpeedrunEntry>>& GlobalEntries() const { return _global; }
    const std::vector<std::shared_ptr<SpeedrunEntry>>& FriendEntries() const { return _friends; }
    const std::shared_ptr<SpeedrunEntry>& OwnEntry() const { return _ownEntry; }
    const std::string& BoardStatus() const { return _boardStatus; }
    bool IsLoading() const { return _isLoading; }
    bool HasResults() const { return _hasResults; }
    bool InvalidScoresHidden() const { return _invalidScoresHidden; }
    bool LeaderboardReadFailed() const { return _leaderboardReadFailed; }

    /// Queues a re-read of the personal bests.
    void RefreshPersonalRecords() { _personalRefreshQueued = true; }
    /// The signed-in user's best time in ms on that ruleset's board as read in this process; 0 when none.
    std::int32_t PersonalBest(std::string_view ruleset) const;
    bool PersonalRecordsLoading() const { return _personalReading; }
    bool PersonalRecordsReadFailed() const { return _personalRecordsReadFailed; }

    // ----- Achievements -------------------------------------------------------------------------------------------

    /// Hands the run's earned mask to the delivery (outside developer mode, when initialised).
    void QueueAchievements(std::int32_t earnedMask);
    const AchievementDelivery* Achievements() const { return _achievements.get(); }

    // ----- Shared with the queues ---------------------------------------------------------------------------------

    ISteamClient& Client() const { return *_client; }
    /// Real seconds since start-up.
    double RealTime() const;
    /// Saves the preference store; on failure logs a warning and saves again on the next frame.
    bool SavePreferences();
    /// "Steam.{AppId}.{user}." + `name`.
    static std::string PreferenceKey(std::uint64_t userId, std::string_view name);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Logs "Steam initialization: " and `cause`, unless that cause was the last one logged.
    void WarnStartFailure(const std::string& cause);
    // Core and avatars.
    void RegisterListeners();
    void OnPersonaChanged(std::uint64_t user);
    void ReadAvatar(std::uint64_t user);
    void ClearAvatarCache();
    void RunExitFlush();

    // Run uploads.
    void CreateScoreQueues();
    void SetCompletionStatus(const std::string& text);
    void OnScoreQueueUploaded(const std::string& levelId, const std::string& board);

    // Banked total and banking.
    void InitializeCollectors();
    void BindBankingAccount();
    void RememberBoardMinimum();
    void SyncBankingHistory();
    void CreditReleaseSaves(LifetimeCoinStats& stats) const;
    void MergeWithCloud(LifetimeCoinStats& stats);
    void SetBankingIssue(const std::string& text);
    void HandleBankingError(double now, const std::string& message);
    void WriteRecoveryMarkers(double now);
    void TickCollectorRefresh();

    // Boards.
    void ResetLeaderboardRead(bool refresh);
    void FailRead(const std::string& text);
    void SearchBoard();
    void OnBoardFound(const BoardFound& result, bool failed);
    void RequestDownload();
    void OnEntriesDownloaded(const EntriesDownloaded& result, bool failed);
    void GlobalPageStep(std::vector<std::shared_ptr<SpeedrunEntry>> kept, std::int32_t returned);
    void BeginRankSearch();
    void ProbeResult(std::int32_t score);
    void FinishRankSearch();
    void ListStep(std::vector<std::shared_ptr<SpeedrunEntry>> entries);
    bool RenumberPastInvalidTimes();
    void Publish();
    void TickBoardTimeout();
    void RenameEntries(std::uint64_t user, const std::string& name);

    // Personal bests.
    void TickPersonalRecords();
    void StartPersonalStep();
    void OnPersonalBoardFound(const BoardFound& result, bool failed);
    void OnPersonalEntries(const EntriesDownloaded& result, bool failed);
    void FinishPersonalRuleset(bool failed);

    // Achievements.
    void InitializeAchievements();
    void TickAchievements();

    static inline SteamService* _instance = nullptr;

    std::unique_ptr<ISteamClient> _client;
    SteamClocks _clocks;
    bool _preferencesPending = false;
    bool _exitFlushed = false;
    engine::Subscription _quitting;

    // Core.
    bool _initialized = false;
    std::uint64_t _userId = 0;
    std::string _playerName = "Offline player";
    std::string _status = "Steam is unavailable. You can still play locally.";
    bool _overlayOpen = false;
    double _nextBankingConnection = ConnectionRetrySeconds;
    /// The cause of the last failed start-up that was logged.
    std::string _startFailure;
    std::map<std::uint64_t, std::int32_t> _avatarHandles;
    std::map<std::int32_t, std::shared_ptr<engine::Texture2D>> _avatarImages;
    engine::Subscription _personaChanged;
    engine::Subscription _avatarLoaded;
    engine::Subscription _overlay;

    // Run uploads.
    std::vector<std::pair<std::string, std::unique_ptr<SteamScoreQueue>>> _scoreQueues;
    const void* _leaderboardUploadOwner = nullptr;
    std::unique_ptr<LeaderboardUploadBudget> _leaderboardUploadBudget;
    engine::Weak<GameProgressManager> _completionProgress;
    std::string _completionBoard;
    std::optional<std::string> _completionUploadStatus;
    bool _completionQueueActive = false;
    std::string _uploadStatus;

    // Banked total and banking.
    std::unique_ptr<SteamCollectorQueue> _collectorQueue;
    std::string _collectorUploadStatus;
    std::optional<std::string> _bankingIssue;
    std::string _bankingDevice;
    double _nextBankingSync = 0.0;
    bool _bankingWasOnline = false;
    bool _bankingSyncRequested = false;
    bool _bankingBound = false;
    bool _bankingHistoryReady = false;
    bool _bankingSafetyDirty = false;
    double _nextBankingSafetyRetry = 0.0;
    std::int32_t _bankingRecoveryScore = -1;
    std::int32_t _observedBankingMinimum = -1;
    bool _bankingRemoteChecked = false;
    BankingCloudResult _bankingCloudResult = BankingCloudResult::Unavailable;
    bool _refreshCollectorsAfterUpload = false;

    // Board view.
    bool _viewingCollectors = true;
    std::shared_ptr<const LevelDefinition> _boardLevel;
    std::int32_t _boardSeason = 0;
    SteamBoard _board = 0;
    PendingSteamCall<BoardFound> _find;
    PendingSteamCall<EntriesDownloaded> _download;
    bool _finding = false;
    bool _refreshRequested = false;
    bool _downloadQueued = false;
    std::int32_t _downloadStage = 0;
    std::int32_t _globalStart = 1;
    std::int32_t _globalPages = 0;
    std::int32_t _hiddenGlobalEntries = 0;
    std::int32_t _invalidTimePrefix = -1;
    std::int32_t _rankProbe = 0;
    std::int64_t _rankSearchLow = 0;
    std::int64_t _rankSearchHigh = 0;
    std::int64_t _rankSearchCount = 0;
    bool _rankSearched = false;
    double _readDeadline = 0.0;
    double _nextRefresh = 0.0;
    std::vector<std::shared_ptr<SpeedrunEntry>> _pendingGlobal;
    std::vector<std::shared_ptr<SpeedrunEntry>> _pendingFriends;
    std::shared_ptr<SpeedrunEntry> _pendingOwnEntry;
    std::vector<std::shared_ptr<SpeedrunEntry>> _global;
    std::vector<std::shared_ptr<SpeedrunEntry>> _friends;
    std::shared_ptr<SpeedrunEntry> _ownEntry;
    std::string _boardStatus = "Open the leaderboard to load times.";
    bool _isLoading = false;
    bool _hasResults = false;
    bool _invalidScoresHidden = false;
    bool _leaderboardReadFailed = false;

    // Personal bests.
    std::map<std::string, std::int32_t, std::less<>> _personalRecords;
    PendingSteamCall<BoardFound> _personalFind;
    PendingSteamCall<EntriesDownloaded> _personalDownload;
    SteamBoard _personalBoard = 0;
    std::size_t _personalVersion = 0;
    std::uint64_t _personalOwner = 0;
    bool _personalReading = false;
    bool _personalStepQueued = false;
    bool _personalRefreshQueued = false;
    double _personalDeadline = 0.0;
    double _personalNextRefresh = 0.0;
    bool _personalRecordsReadFailed = false;

    // Achievements.
    std::unique_ptr<AchievementDelivery> _achievements;
    SteamAchievementStore _achievementStore;
    engine::Subscription _achievementStored;
};

} // namespace velmora
