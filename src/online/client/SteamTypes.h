#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// A request's call handle; 0 means the client refused the request.
using SteamCall = std::uint64_t;
/// A leaderboard handle; 0 means none.
using SteamBoard = std::uint64_t;
/// A downloaded set of leaderboard entries.
using SteamEntries = std::uint64_t;

/// How the client's start-up went.
enum class SteamStartKind {
    Started,         ///< the client is up and the user can be read
    Unavailable,     ///< no client library or client process to talk to
    SelfCheckFailed, ///< the client's own structure and library checks failed
    Failed,          ///< the client reported a failure with a message
};

/// The client's start result with its message (empty when started).
struct SteamStartResult {
    SteamStartKind kind = SteamStartKind::Unavailable;
    std::string message{};
};

/// Order in which a board ranks its scores.
enum class BoardSortMethod : std::int32_t { None = 0, Ascending = 1, Descending = 2 };
/// How a board shows its scores.
enum class BoardDisplayType : std::int32_t { None = 0, Numeric = 1, TimeSeconds = 2, TimeMilliseconds = 3 };
/// Which entries of a board a download asks for.
enum class BoardRange : std::int32_t { Global = 0, AroundUser = 1, Friends = 2 };

/// The result of a board search.
struct BoardFound {
    bool found = false;
    SteamBoard board = 0;
};

/// The result of an entry download.
struct EntriesDownloaded {
    SteamBoard board = 0;
    SteamEntries entries = 0;
    std::int32_t count = 0;
};

/// One downloaded entry.
struct BoardEntry {
    std::uint64_t user = 0;
    /// 1-based.
    std::int32_t globalRank = 0;
    std::int32_t score = 0;
};

/// The result of a score upload.
struct ScoreUploaded {
    bool success = false;
    SteamBoard board = 0;
    std::int32_t score = 0;
    bool scoreChanged = false;
};

/// The stats-stored notice.
struct StatsStored {
    std::uint64_t gameId = 0;
    /// The client's result code; `SteamResultOk` means stored.
    std::int32_t result = 0;
};

/// The result code of success.
inline constexpr std::int32_t SteamResultOk = 1;

/// The name of a client result code ("OK", "Fail", "NoConnection", ...), else "Result <code>".
std::string SteamResultName(std::int32_t code);

} // namespace velmora
