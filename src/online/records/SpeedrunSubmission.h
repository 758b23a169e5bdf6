#pragma once

#include "run/GameSaveData.h"
#include "run/LevelDefinition.h"

#include "engine/io/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class GameProgressManager;

/// A finished run as it reaches a timed leaderboard: the completion time with a full copy of the run save taken at
/// completion, owned by one Steam account. Its JSON form is the compact JSON of the fields in this order: schema,
/// owner, runId, build, milliseconds, completion. Everything here is a pure function of its inputs except
/// `Capture`.
struct SpeedrunSubmission {
    static constexpr std::int32_t Schema = 1;
    /// Longest stored record, characters.
    static constexpr std::size_t MaximumTextLength = 65536;
    /// The number of detail integers an upload carries.
    static constexpr std::size_t DetailCount = 15;
    /// "VLSR" as a big-endian four-character code.
    static constexpr std::int32_t DetailTag = 0x564C5352;

    /// Format of the record; always 1.
    std::int32_t schema = Schema;
    /// The owning Steam user id in decimal, no leading zeros.
    std::string owner{};
    /// Random id of this completion: 32 hexadecimal digits.
    std::string runId{};
    /// The application's version when the run was captured; 1..64 characters, not blank.
    std::string build{};
    /// Completion time in whole milliseconds (rounded up); the score uploaded to the board.
    std::int32_t milliseconds = 0;
    /// The run save captured at completion.
    GameSaveData completion{};

    /// A record of the live run for `user`, or none when there is no run, it may not post to its board, is not
    /// complete, or its play time does not convert to milliseconds.
    static std::optional<SpeedrunSubmission> Capture(GameProgressManager* progress, std::uint64_t user);
    /// Why this record may not go to `board` of `level` for `user`; none when it may.
    std::optional<std::string> RejectionReason(std::uint64_t user, const LevelDefinition* level,
                                               std::string_view board) const;
    bool Valid(std::uint64_t user, const LevelDefinition* level, std::string_view board) const {
        return !RejectionReason(user, level, board);
    }
    /// Why a finished run cannot go to the timed boards (the results screen shows it); none when it can.
    static std::optional<std::string> CompletionIssue(GameProgressManager* progress);
    /// The 15 detail integers of an upload to a board of `level`.
    std::array<std::int32_t, DetailCount> Details(const LevelDefinition& level) const;
    /// Reads a stored record and checks it for `user`, `level` and `board` with `score`, the pending time stored
    /// beside it. False (and `record` empty) for an empty or over-long text, one that does not parse, or a record
    /// that fails a check. Never throws.
    static bool TryRead(std::string_view json, std::uint64_t user, const LevelDefinition* level, std::string_view board,
                        std::int32_t score, std::optional<SpeedrunSubmission>& record);
    /// The compact JSON text.
    std::string ToJson() const;

private:
    static std::optional<std::string> CompletionIssue(const GameSaveData& data, const LevelDefinition* level,
                                                      std::string_view board);
};

VELMORA_JSON_RECORD(SpeedrunSubmission, schema, owner, runId, build, milliseconds, completion)

} // namespace velmora
