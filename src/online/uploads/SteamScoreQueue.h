#pragma once

#include "online/client/PendingSteamCall.h"
#include "online/records/SpeedrunSubmission.h"

#include "run/LevelDefinition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

class SteamService;

/// The upload queue of one level's timed board: it keeps the best finished run as the pending time (with its run
/// record) in the preference store across restarts, validates the stored record again before each upload,
/// uploads with keep-best and the record's detail integers under the shared upload lock and budget, and clears
/// the pending time only when Steam confirms that exact record.
class SteamScoreQueue {
public:
    using StatusCallback = std::function<void(const std::string& text)>;

    /// A queue for `board` of `level` (the level's current board when `board` is empty).
    SteamScoreQueue(SteamService& steam, std::shared_ptr<const LevelDefinition> level, std::string board,
                    StatusCallback status, std::function<void()> uploaded);
    ~SteamScoreQueue();
    SteamScoreQueue(const SteamScoreQueue&) = delete;
    SteamScoreQueue& operator=(const SteamScoreQueue&) = delete;

    /// Makes `record` the pending time when it passes the checks and beats what is pending, then ticks at once.
    void Queue(const std::optional<SpeedrunSubmission>& record);
    /// The per-frame step.
    void Tick();
    /// Releases the upload lock if held and stops awaiting results.
    void Dispose();

    const LevelDefinition& Level() const { return *_level; }
    const std::string& LeaderboardName() const { return _leaderboardName; }
    /// The preference key of the pending time for the signed-in user.
    std::string Key() const;
    /// The pending time in ms; 0 when nothing is pending.
    std::int32_t PendingScore() const;

private:
    void SetPendingScore(std::int32_t milliseconds);
    bool MayMigrate() const;
    void MigrateRecordFormat();
    std::optional<SpeedrunSubmission> TryPending() const;
    std::optional<std::int32_t> TryLegacyPending() const;
    bool PrepareUpload();
    void Upload();
    void OnBoardFound(const BoardFound& result, bool failed);
    void OnUploaded(const ScoreUploaded& result, bool failed);
    bool PendingStillMatches() const;
    void Failed();
    void ReleaseLock();
    void Report(const std::string& text) const;

    SteamService& _steam;
    std::shared_ptr<const LevelDefinition> _level;
    std::string _leaderboardName;
    StatusCallback _status;
    std::function<void()> _uploaded;
    PendingSteamCall<BoardFound> _find;
    PendingSteamCall<ScoreUploaded> _upload;
    SteamBoard _board = 0;
    bool _busy = false;
    bool _finding = false;
    std::int32_t _score = 0;
    std::optional<SpeedrunSubmission> _submission;
    bool _legacySubmission = false;
    std::string _uploadKey;
    double _next = 0.0;
    double _deadline = 0.0;
};

} // namespace velmora
