#include "online/uploads/SteamCollectorQueue.h"

#include "online/SteamService.h"
#include "online/records/CollectorsRanking.h"

#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

SteamCollectorQueue::SteamCollectorQueue(SteamService& steam, StatusCallback status, std::function<void()> uploaded,
                                         ObservedCallback observed)
    : _steam(steam), _status(std::move(status)), _uploaded(std::move(uploaded)), _observed(std::move(observed)),
      _find(steam.Client()), _upload(steam.Client()), _download(steam.Client()) {}

SteamCollectorQueue::~SteamCollectorQueue() {
    Dispose();
}

void SteamCollectorQueue::Dispose() {
    _steam.EndLeaderboardUpload(this);
    _find.Cancel();
    _upload.Cancel();
    _download.Cancel();
}

std::string SteamCollectorQueue::PendingKey(std::uint64_t userId) {
    return SteamService::PreferenceKey(userId, "PendingTotalCoins");
}

std::string SteamCollectorQueue::Key() const {
    return PendingKey(_steam.UserId());
}

std::int32_t SteamCollectorQueue::PendingScore() const {
    return engine::PlayerPrefs::HasKey(Key()) ? engine::PlayerPrefs::GetInt(Key(), -1) : -1;
}

std::int32_t SteamCollectorQueue::Confirmed() const {
    const std::string key = Key() + ".Confirmed";
    return engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key, -1) : -1;
}

void SteamCollectorQueue::Report(const std::string& text) const {
    if (_status) {
        _status(text);
    }
}

void SteamCollectorQueue::Queue(std::int64_t banked) {
    std::int32_t score = 0;
    if (_steam.UserId() == 0 || !CollectorsRanking::TryScore(banked, score)) {
        return;
    }
    _desiredScore = std::max(_desiredScore, score);
    if (Confirmed() >= score) {
        return;
    }
    if (PendingScore() < score) {
        engine::PlayerPrefs::SetInt(Key(), score);
        _steam.SavePreferences();
        Report("Banked total queued for Steam.");
    }
}

void SteamCollectorQueue::ResetFromHistory(std::int64_t banked) {
    std::int32_t score = 0;
    _desiredScore = CollectorsRanking::TryScore(banked, score) ? score : -1;
    if (PendingScore() > _desiredScore) {
        engine::PlayerPrefs::DeleteKey(Key());
        _steam.SavePreferences();
    }
    Queue(banked);
    Recheck();
}

void SteamCollectorQueue::Recheck() {
    _mustRead = true;
    _remoteKnown = false;
    if (!_busy) {
        _next = 0.0;
    }
}

void SteamCollectorQueue::Expedite() {
    _nextUpload = 0.0;
    _expediteUpload = true;
    if (!_busy && _mustRead) {
        _next = 0.0;
    }
}

bool SteamCollectorQueue::CanUpload(double now) const {
    return !_busy && !_mustRead && _remoteKnown && PendingScore() >= 0 && _remoteScore < _desiredScore &&
           UploadAllowed && now >= _nextUpload;
}

bool SteamCollectorQueue::InSync() const {
    return _remoteKnown && _desiredScore == _remoteScore && PendingScore() < 0 && !_busy && !_mustRead;
}

std::string SteamCollectorQueue::SyncStatus() const {
    if (InSync()) {
        return "Up to date";
    }
    if (!_busy) {
        const double now = _steam.RealTime();
        const double wait = _mustRead ? _next - now : std::max(_nextUpload - now, _steam.LeaderboardUploadWait());
        if (wait > 0.0) {
            return "Coins saved · Steam sync in " + std::to_string(static_cast<std::int64_t>(std::ceil(wait))) + "s";
        }
    }
    return "Coins saved · Syncing with Steam…";
}

void SteamCollectorQueue::Tick() {
    if (!_steam.Online() || _steam.UserId() == 0) {
        return;
    }
    const double now = _steam.RealTime();
    if (_busy) {
        if (now > _deadline) {
            Fail();
        } else if (_readQueued) {
            _readQueued = false;
            ReadOwnRow();
            return;
        } else {
            return;
        }
    }
    if (CanUpload(now)) {
        _busy = true;
        _deadline = now + SteamService::RequestTimeoutSeconds;
        if (Upload()) {
            return;
        }
    }
    if (_busy || now < _next) {
        return;
    }
    _mustRead = true;
    _busy = true;
    _next = now + SteamService::RetrySeconds;
    _deadline = now + SteamService::RequestTimeoutSeconds;
    if (_board != 0) {
        ReadOwnRow();
        return;
    }
    _finding = true;
    if (!_find.Set(_steam.Client().FindLeaderboard(CollectorsRanking::LeaderboardName),
                   [this](const BoardFound& result, bool failed) { OnBoardFound(result, failed); })) {
        Fail();
    }
}

void SteamCollectorQueue::OnBoardFound(const BoardFound& result, bool failed) {
    if (!_finding) {
        return;
    }
    _finding = false;
    if (failed || !result.found || result.board == 0) {
        Fail();
        return;
    }
    if (_steam.Client().SortMethod(result.board) != BoardSortMethod::Descending ||
        _steam.Client().DisplayType(result.board) != BoardDisplayType::Numeric) {
        _board = 0;
        Fail();
        Report("Collector rankings must use Descending and Numeric.");
        return;
    }
    _board = result.board;
    _readQueued = true;
}

void SteamCollectorQueue::ReadOwnRow() {
    _checking = true;
    _deadline = _steam.RealTime() + SteamService::RequestTimeoutSeconds;
    if (!_download.Set(_steam.Client().DownloadEntries(_board, BoardRange::AroundUser, 0, 0),
                       [this](const EntriesDownloaded& result, bool failed) { OnOwnRow(result, failed); })) {
        Fail();
    }
}

void SteamCollectorQueue::OnOwnRow(const EntriesDownloaded& result, bool failed) {
    if (!_checking || result.board != _board) {
        return;
    }
    _busy = false;
    _checking = false;
    if (failed) {
        Fail();
        return;
    }
    if (result.count == 0) {
        Observe(std::nullopt);
        return;
    }
    BoardEntry entry;
    if (result.count != 1 || !_steam.Client().DownloadedEntry(result.entries, 0, entry) ||
        entry.user != _steam.UserId() || entry.score < 0) {
        Fail();
        return;
    }
    Observe(entry.score);
}

void SteamCollectorQueue::Observe(std::optional<std::int32_t> score) {
    const double now = _steam.RealTime();
    _remoteKnown = true;
    _remoteScore = score.value_or(-1);
    _mustRead = false;
    if (_remoteScore >= _desiredScore) {
        _expediteUpload = false;
    }
    const std::string confirmedKey = Key() + ".Confirmed";
    if (score) {
        engine::PlayerPrefs::SetInt(confirmedKey, *score);
    } else {
        engine::PlayerPrefs::DeleteKey(confirmedKey);
    }
    if (_remoteScore < _desiredScore) {
        engine::PlayerPrefs::SetInt(Key(), _desiredScore);
    } else if (PendingScore() <= _remoteScore) {
        engine::PlayerPrefs::DeleteKey(Key());
    }
    _steam.SavePreferences();
    if (_observed) {
        _observed(score);
    }
    Report(_desiredScore < _remoteScore ? "Banking history needs recovery." : "Your Steam total was checked.");
    _next = now + SteamService::RetrySeconds;
    if (_confirmingScore >= 0) {
        if (_remoteScore >= _confirmingScore || now >= _confirmationDeadline) {
            _confirmingScore = -1;
        } else {
            _mustRead = true;
            ++_confirmationReads;
            _next = now + std::min(5.0, 2.0 * _confirmationReads);
        }
    }
}

bool SteamCollectorQueue::Upload() {
    const double now = _steam.RealTime();
    _score = PendingScore();
    if (_score < 0 || _desiredScore < _score || !UploadAllowed || !_remoteKnown || _desiredScore < _remoteScore ||
        !_steam.TryBeginLeaderboardUpload(this)) {
        _busy = false;
        return false;
    }
    _expediteUpload = false;
    _nextUpload = now + BackgroundUploadSeconds;
    Report("Uploading your banked total…");
    if (!_upload.Set(_steam.Client().UploadScore(_board, _score, {}),
                     [this](const ScoreUploaded& result, bool failed) { OnUploaded(result, failed); })) {
        Fail();
    }
    return true;
}

void SteamCollectorQueue::OnUploaded(const ScoreUploaded& result, bool failed) {
    if (!failed && result.board != _board) {
        return;
    }
    _steam.EndLeaderboardUpload(this);
    _busy = false;
    if (failed || !result.success || result.score != _score) {
        Fail();
        return;
    }
    const double now = _steam.RealTime();
    if (PendingScore() == _score) {
        engine::PlayerPrefs::DeleteKey(Key());
    }
    engine::PlayerPrefs::SetInt(Key() + ".Confirmed", std::max(_score, Confirmed()));
    _steam.SavePreferences();
    Report(result.scoreChanged ? "Banked total uploaded to Steam." : "Your higher Steam total was kept.");
    _nextUpload = _expediteUpload ? 0.0 : now + BackgroundUploadSeconds;
    _confirmingScore = _score;
    _confirmationReads = 0;
    _mustRead = true;
    _remoteKnown = false;
    _next = 0.0;
    _confirmationDeadline = now + SteamService::RequestTimeoutSeconds;
    if (_uploaded) {
        _uploaded();
    }
}

void SteamCollectorQueue::Fail() {
    _find.Cancel();
    _upload.Cancel();
    _download.Cancel();
    _steam.EndLeaderboardUpload(this);
    _remoteKnown = false;
    _expediteUpload = false;
    _mustRead = true;
    _busy = false;
    _finding = false;
    _checking = false;
    _readQueued = false;
    _confirmingScore = -1;
    _next = _steam.RealTime() + SteamService::RetrySeconds;
    Report("Banked total pending. It will retry when Steam is available.");
}

} // namespace velmora
