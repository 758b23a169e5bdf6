/*
 * Keeps one score queue per level and board, passes finished runs to them and rations uploads.
 * SubmitCompletedRun turns away ineligible runs with a status text, then captures the run and
 * gives it to the queue of its board. The queues report back through two callbacks, which update
 * the status texts and reload the records an upload may have changed. An uploader must claim the
 * single slot with TryBeginLeaderboardUpload, which also spends from a saved budget, and release
 * it with EndLeaderboardUpload.
 */
#include "online/SteamService.h"

#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace velmora {

void SteamService::CreateScoreQueues() {
    for (const std::shared_ptr<const LevelDefinition>& level : LevelCatalog::All()) {
        ScoreQueue(level);
    }
    // The vault also gets queues for two boards named here; a pair that already has a queue is not
    // added twice.
    if (std::shared_ptr<const LevelDefinition> vault = LevelCatalog::Vault()) {
        ScoreQueue(vault, "speedruns_vault_v1-1");
        ScoreQueue(vault, "speedruns");
    }
}

// Finds or creates the queue of a level and board; an empty board means the level's own. Level
// "vault" with board "speedruns" has the key "vault:speedruns". The queue sits behind a pointer,
// so the returned reference stays valid when the list grows.
SteamScoreQueue& SteamService::ScoreQueue(std::shared_ptr<const LevelDefinition> level, const std::string& board) {
    const std::string name = board.empty() ? level->leaderboardName : board;
    const std::string key = level->id + ":" + name;
    for (auto& [existing, queue] : _scoreQueues) {
        if (existing == key) {
            return *queue;
        }
    }
    // Copied before the level is moved into the queue, because the upload callback still needs the
    // id.
    const std::string levelId = level->id;
    auto queue = std::make_unique<SteamScoreQueue>(
        *this, std::move(level), name,
        [this, name](const std::string& text) {
            _uploadStatus = text;
            // Only the board of the latest completion may change its text, so another queue's
            // progress shows in the general status alone.
            if (_completionQueueActive && _completionBoard == name) {
                _completionUploadStatus = text;
            }
        },
        [this, levelId, name] { OnScoreQueueUploaded(levelId, name); });
    return *_scoreQueues.emplace_back(key, std::move(queue)).second;
}

std::vector<const SteamScoreQueue*> SteamService::ScoreQueues() const {
    std::vector<const SteamScoreQueue*> queues;
    for (const auto& [key, queue] : _scoreQueues) {
        queues.push_back(queue.get());
    }
    return queues;
}

void SteamService::OnScoreQueueUploaded(const std::string& levelId, const std::string& board) {
    if (levelId == "vault") {
        RefreshPersonalRecords();
    }
    // The shown list is reloaded only when it is the board just uploaded to and no load is
    // running; zeroing the refresh time first clears the wait.
    if (!_viewingCollectors && SelectedLeaderboardName() == board && !_isLoading) {
        _nextRefresh = 0.0;
        RefreshLeaderboard();
    }
}

// The vault's key has no level suffix, while a level "a" adds ".a". Pending scores are found again
// by this exact text, so its form must stay stable.
std::string SteamService::PendingScoreKey(std::uint64_t userId, std::string_view levelId) {
    std::string key = PreferenceKey(userId, "PendingSpeedrun");
    if (levelId != "vault") {
        key += "." + std::string(levelId);
    }
    return key;
}

std::string SteamService::PendingScoreKey(std::uint64_t userId, std::string_view levelId, std::string_view board) {
    std::string key = PendingScoreKey(userId, levelId);
    const std::shared_ptr<const LevelDefinition> level = LevelCatalog::Get(levelId);
    // The level's original board keeps the shorter key; another board, or an unknown level, adds
    // its name so that their pending scores do not overwrite each other.
    if (level == nullptr || board != level->OriginalLeaderboardName()) {
        key += "." + std::string(board);
    }
    return key;
}

void SteamService::SetCompletionStatus(const std::string& text) {
    _completionUploadStatus = text;
    _uploadStatus = text;
}

void SteamService::SubmitCompletedRun(GameProgressManager* progress) {
    // State of the previous completion is cleared before the checks, so each early return leaves a
    // text that belongs to this run.
    _completionProgress = progress;
    _completionBoard.clear();
    _completionQueueActive = false;
    _completionUploadStatus.reset();
    const LevelDefinition* level = progress != nullptr ? progress->Level() : nullptr;
    if (progress == nullptr || !progress->IsComplete() || !progress->RankingEligible() ||
        progress->TestingLoadoutActive() || (level != nullptr && level->prototype)) {
        SetCompletionStatus("This run is not eligible for Steam rankings.");
        return;
    }
    if (!progress->CurrentLeaderboardEligible()) {
        SetCompletionStatus("This run does not match its leaderboard. Start a new game with the matching skill tree.");
        return;
    }
    if (std::optional<std::string> issue = SpeedrunSubmission::CompletionIssue(progress)) {
        SetCompletionStatus("Not submitted to leaderboards. " + *issue);
        return;
    }
    if (engine::Application::IsEditor()) {
        SetCompletionStatus("Editor run: leaderboard submission disabled.");
        return;
    }
    // A run without a level passes the prototype test above, so it has to be stopped here before
    // the level is dereferenced.
    if (!_initialized || _userId == 0 || level == nullptr) {
        SetCompletionStatus("Steam is unavailable. This run has not been submitted.");
        return;
    }
    // Set before the run is queued, so a status reported during that call already reaches the
    // completion text.
    _completionQueueActive = true;
    _completionBoard = progress->RunLeaderboardName();
    std::shared_ptr<const LevelDefinition> shared = LevelCatalog::Get(level->id);
    // The catalog's object is shared only if the run uses that very one; otherwise a copy keeps
    // the level alive independently of the run.
    if (shared == nullptr || shared.get() != level) {
        shared = std::make_shared<const LevelDefinition>(*level);
    }
    ScoreQueue(shared, progress->RunLeaderboardName()).Queue(SpeedrunSubmission::Capture(progress, _userId));
}

std::string SteamService::CompletionUploadStatus(const GameProgressManager* progress) const {
    if (progress == nullptr || progress != _completionProgress.Get()) {
        return "Leaderboard submission is unavailable for this completion.";
    }
    return _completionUploadStatus.value_or("This completion has not been submitted to Steam.");
}

bool SteamService::TryBeginLeaderboardUpload(const void* owner) {
    // The slot is tested first, so a busy slot costs nothing from the budget.
    if (_leaderboardUploadOwner != nullptr || !UploadBudget().TrySpend()) {
        return false;
    }
    _leaderboardUploadOwner = owner;
    return true;
}

void SteamService::EndLeaderboardUpload(const void* owner) {
    // Only the current holder can free the slot; a call from another owner changes nothing.
    if (_leaderboardUploadOwner == owner) {
        _leaderboardUploadOwner = nullptr;
    }
}

double SteamService::LeaderboardUploadWait() {
    return UploadBudget().WaitSeconds();
}

LeaderboardUploadBudget& SteamService::UploadBudget() {
    if (!_leaderboardUploadBudget) {
        const std::string key = PreferenceKey(_userId, "LeaderboardUploadBudget");
        // Created on first use from the saved text. The key is copied into the callback, so the
        // budget is written back to the entry it was read from.
        _leaderboardUploadBudget = std::make_unique<LeaderboardUploadBudget>(
            engine::PlayerPrefs::GetString(key), _clocks.utcSeconds, [this, key](const std::string& text) {
                engine::PlayerPrefs::SetString(key, text);
                if (!engine::PlayerPrefs::Save()) {
                    engine::Log::Warning("Leaderboard budget could not be saved: the preference file was not written.");
                    _preferencesPending = true;
                }
            });
    }
    return *_leaderboardUploadBudget;
}

} // namespace velmora
