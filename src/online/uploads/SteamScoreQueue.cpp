#include "online/uploads/SteamScoreQueue.h"

#include "online/SteamService.h"

#include "engine/io/PlayerPrefs.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr const char* PendingText = "Upload pending. Your time is saved locally and will retry.";
constexpr const char* NotSubmitted = "Not submitted to leaderboards. ";

} // namespace

SteamScoreQueue::SteamScoreQueue(SteamService& steam, std::shared_ptr<const LevelDefinition> level, std::string board,
                                 StatusCallback status, std::function<void()> uploaded)
    : _steam(steam), _level(std::move(level)),
      _leaderboardName(board.empty() ? _level->leaderboardName : std::move(board)), _status(std::move(status)),
      _uploaded(std::move(uploaded)), _find(steam.Client()), _upload(steam.Client()) {}

SteamScoreQueue::~SteamScoreQueue() {
    Dispose();
}

void SteamScoreQueue::Dispose() {
    ReleaseLock();
    _find.Cancel();
    _upload.Cancel();
}

void SteamScoreQueue::Report(const std::string& text) const {
    if (_status) {
        _status(text);
    }
}

void SteamScoreQueue::ReleaseLock() {
    _steam.EndLeaderboardUpload(this);
}

std::string SteamScoreQueue::Key() const {
    return SteamService::PendingScoreKey(_steam.UserId(), _level->id, _leaderboardName);
}

std::int32_t SteamScoreQueue::PendingScore() const {
    return engine::PlayerPrefs::GetInt(Key(), 0);
}

void SteamScoreQueue::SetPendingScore(std::int32_t milliseconds) {
    const std::string key = Key();
    if (milliseconds <= 0) {
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::DeleteKey(key + ".Run");
        engine::PlayerPrefs::DeleteKey(key + ".LegacyScore");
    } else {
        engine::PlayerPrefs::SetInt(key, milliseconds);
    }
    _steam.SavePreferences();
}

bool SteamScoreQueue::MayMigrate() const {
    return _steam.UserId() != 0 && _level->id == "vault" &&
           SteamService::CanUploadToBoard(_level.get(), _leaderboardName);
}

void SteamScoreQueue::MigrateRecordFormat() {
    const std::string key = Key();
    if (!MayMigrate() || engine::PlayerPrefs::HasKey(key + ".Format")) {
        return;
    }
    engine::PlayerPrefs::DeleteKey(key + ".LegacyScore");
    const std::int32_t pending = engine::PlayerPrefs::GetInt(key, 0);
    if (pending > 0 && !engine::PlayerPrefs::HasKey(key + ".Run")) {
        engine::PlayerPrefs::SetInt(key + ".LegacyScore", pending);
    }
    engine::PlayerPrefs::SetInt(key + ".Format", 1);
    _steam.SavePreferences();
}

std::optional<SpeedrunSubmission> SteamScoreQueue::TryPending() const {
    const std::string key = Key();
    std::optional<SpeedrunSubmission> record;
    SpeedrunSubmission::TryRead(engine::PlayerPrefs::GetString(key + ".Run"), _steam.UserId(), _level.get(),
                                _leaderboardName, engine::PlayerPrefs::GetInt(key, 0), record);
    return record;
}

std::optional<std::int32_t> SteamScoreQueue::TryLegacyPending() const {
    const std::string key = Key();
    const std::int32_t pending = engine::PlayerPrefs::GetInt(key, 0);
    if (!MayMigrate() || engine::PlayerPrefs::GetInt(key + ".Format", 0) != 1 || pending <= 0 ||
        engine::PlayerPrefs::HasKey(key + ".Run") || engine::PlayerPrefs::GetInt(key + ".LegacyScore", 0) != pending) {
        return std::nullopt;
    }
    return pending;
}

void SteamScoreQueue::Queue(const std::optional<SpeedrunSubmission>& record) {
    if (!record) {
        Report(std::string(NotSubmitted) + "The completion record is unavailable.");
        return;
    }
    if (std::optional<std::string> reason = record->RejectionReason(_steam.UserId(), _level.get(), _leaderboardName)) {
        Report(NotSubmitted + *reason);
        return;
    }
    MigrateRecordFormat();
    if (const std::optional<SpeedrunSubmission> pending = TryPending();
        pending && record->milliseconds >= pending->milliseconds) {
        Report("A matching or faster completed run is already queued for this leaderboard.");
        return;
    }
    if (const std::optional<std::int32_t> legacy = TryLegacyPending(); legacy && *legacy < record->milliseconds) {
        Report("A faster time from an earlier build is already queued for this leaderboard.");
        return;
    }
    const std::string key = Key();
    engine::PlayerPrefs::SetString(key + ".Run", record->ToJson());
    engine::PlayerPrefs::DeleteKey(key + ".LegacyScore");
    SetPendingScore(record->milliseconds);
    Report("Personal best queued for Steam.");
    Tick();
}

void SteamScoreQueue::Tick() {
    if (!SteamService::CanUploadToBoard(_level.get(), _leaderboardName) || !_steam.Online()) {
        return;
    }
    const double now = _steam.RealTime();
    if (_busy) {
        if (now <= _deadline) {
            return;
        }
        _find.Cancel();
        _upload.Cancel();
        _busy = false;
        _finding = false;
        ReleaseLock();
        Report(PendingText);
    }
    if (now < _next || PendingScore() <= 0) {
        return;
    }
    _next = now + SteamService::RetrySeconds;
    if (!PrepareUpload()) {
        return;
    }
    _busy = true;
    _deadline = now + SteamService::RequestTimeoutSeconds;
    if (_board != 0) {
        Upload();
        return;
    }
    _finding = true;
    if (!_find.Set(_steam.Client().FindLeaderboard(_leaderboardName),
                   [this](const BoardFound& result, bool failed) { OnBoardFound(result, failed); })) {
        Failed();
    }
}

bool SteamScoreQueue::PrepareUpload() {
    _submission.reset();
    _legacySubmission = false;
    _uploadKey.clear();
    MigrateRecordFormat();
    if (std::optional<SpeedrunSubmission> pending = TryPending()) {
        _score = pending->milliseconds;
        _submission = std::move(pending);
    } else if (const std::optional<std::int32_t> legacy = TryLegacyPending()) {
        _score = *legacy;
        _legacySubmission = true;
    } else {
        Report("Pending time held: its completion record is missing or inconsistent. Complete a new run to submit.");
        return false;
    }
    _uploadKey = Key();
    return true;
}

void SteamScoreQueue::OnBoardFound(const BoardFound& result, bool failed) {
    if (!_finding) {
        return;
    }
    _finding = false;
    if (failed || !result.found || result.board == 0) {
        Failed();
        return;
    }
    _board = result.board;
    if (_steam.Client().SortMethod(_board) != BoardSortMethod::Ascending ||
        _steam.Client().DisplayType(_board) != BoardDisplayType::TimeMilliseconds) {
        _board = 0;
        Failed();
        return;
    }
    Upload();
}

void SteamScoreQueue::Upload() {
    if (!SteamService::CanUploadToBoard(_level.get(), _leaderboardName) || !PrepareUpload()) {
        _busy = false;
        return;
    }
    if (!_steam.TryBeginLeaderboardUpload(this)) {
        _busy = false;
        _next = _steam.RealTime() + std::max(0.25, _steam.LeaderboardUploadWait());
        return;
    }
    Report("Uploading your personal best…");
    std::array<std::int32_t, SpeedrunSubmission::DetailCount> details{};
    std::span<const std::int32_t> sent;
    if (_submission) {
        details = _submission->Details(*_level);
        sent = details;
    }
    if (!_upload.Set(_steam.Client().UploadScore(_board, _score, sent),
                     [this](const ScoreUploaded& result, bool failed) { OnUploaded(result, failed); })) {
        Failed();
    }
}

void SteamScoreQueue::OnUploaded(const ScoreUploaded& result, bool failed) {
    if (failed) {
        ReleaseLock();
        _busy = false;
        Failed();
        return;
    }
    if (result.board != _board) {
        return;
    }
    ReleaseLock();
    _busy = false;
    if (!result.success || (result.scoreChanged && result.score != _score)) {
        Failed();
        return;
    }
    if (PendingStillMatches()) {
        SetPendingScore(0);
    }
    Report(result.scoreChanged ? "Personal best uploaded to Steam." : "Your faster Steam record was kept.");
    if (_uploaded) {
        _uploaded();
    }
}

bool SteamScoreQueue::PendingStillMatches() const {
    if (Key() != _uploadKey || PendingScore() != _score) {
        return false;
    }
    if (_legacySubmission) {
        const std::optional<std::int32_t> legacy = TryLegacyPending();
        return legacy && *legacy == _score;
    }
    const std::optional<SpeedrunSubmission> pending = TryPending();
    return _submission && pending && pending->runId == _submission->runId;
}

void SteamScoreQueue::Failed() {
    ReleaseLock();
    _busy = false;
    _finding = false;
    Report(PendingText);
}

} // namespace velmora
