#pragma once

#include "online/client/PendingSteamCall.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

class SteamService;

/// Keeps the banked-coins board "totalcoins" in step with the lifetime ledger: it remembers the score wanted on the
/// board (the desired score), reads the player's own row to learn the board's score, uploads the pending score
/// when the board is behind and the banking sync allows it, reads back after an upload until the board shows it,
/// and reports a status line. It never uploads below what the board shows.
class SteamCollectorQueue {
public:
    using StatusCallback = std::function<void(const std::string& text)>;
    using ObservedCallback = std::function<void(std::optional<std::int32_t> score)>;

    /// Seconds between uploads unless expedited.
    static constexpr double BackgroundUploadSeconds = 120.0;

    SteamCollectorQueue(SteamService& steam, StatusCallback status, std::function<void()> uploaded,
                        ObservedCallback observed);
    ~SteamCollectorQueue();
    SteamCollectorQueue(const SteamCollectorQueue&) = delete;
    SteamCollectorQueue& operator=(const SteamCollectorQueue&) = delete;

    /// "Steam.{0}.{1}.PendingTotalCoins".
    static std::string PendingKey(std::uint64_t userId);

    /// Raises the desired score to that of the lifetime total `banked` and stores a higher pending score.
    void Queue(std::int64_t banked);
    /// Resets the desired score from the ledger total, drops a pending score above it and forces a read.
    void ResetFromHistory(std::int64_t banked);
    /// Forces a read before the next upload.
    void Recheck();
    /// Lifts the upload spacing and reads at once when a read is due.
    void Expedite();
    /// Whether a tick may upload at real time `now`.
    bool CanUpload(double now) const;
    /// The per-frame step.
    void Tick();
    /// Releases the upload lock if held and stops awaiting results.
    void Dispose();

    /// Permission of the banking sync to upload.
    bool UploadAllowed = true;
    /// The board shows more than the desired score.
    bool RemoteAhead() const { return _remoteKnown && _desiredScore < _remoteScore; }
    bool InSync() const;
    /// The menu's status line.
    std::string SyncStatus() const;
    /// The score wanted on the board; -1 for none.
    std::int32_t DesiredScore() const { return _desiredScore; }
    /// The pending score, -1 when none.
    std::int32_t PendingScore() const;

private:
    std::string Key() const;
    std::int32_t Confirmed() const;
    void ReadOwnRow();
    void OnBoardFound(const BoardFound& result, bool failed);
    void OnOwnRow(const EntriesDownloaded& result, bool failed);
    void Observe(std::optional<std::int32_t> score);
    bool Upload();
    void OnUploaded(const ScoreUploaded& result, bool failed);
    void Fail();
    void Report(const std::string& text) const;

    SteamService& _steam;
    StatusCallback _status;
    std::function<void()> _uploaded;
    ObservedCallback _observed;
    PendingSteamCall<BoardFound> _find;
    PendingSteamCall<ScoreUploaded> _upload;
    PendingSteamCall<EntriesDownloaded> _download;
    SteamBoard _board = 0;
    bool _busy = false;
    bool _finding = false;
    bool _checking = false;
    bool _readQueued = false;
    bool _mustRead = true;
    bool _remoteKnown = false;
    bool _expediteUpload = false;
    std::int32_t _score = 0;
    std::int32_t _desiredScore = -1;
    std::int32_t _remoteScore = -1;
    double _next = 0.0;
    double _deadline = 0.0;
    double _nextUpload = 0.0;
    double _confirmationDeadline = 0.0;
    std::int32_t _confirmingScore = -1;
    std::int32_t _confirmationReads = 0;
};

} // namespace velmora
