#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType : int { Info = 0, Warning = 1, Error = 2 };

/// The game's log: every line goes to stderr and to "Player.log" in the persistent data folder. In the file each line
/// starts with its local date and time ("2026-12-28 09:30:12.345 [info] ..."); the first line of a start names the
/// game's version with the date and time it started. Each start moves the previous start's file to
/// "Player-prev.log" and begins an empty one, and a file stops taking lines at `MaxFileBytes`.
/// Never pass a secret (tokens, keys, passwords) to it.
class Log {
public:
    static constexpr const char* FileName = "Player.log";
    static constexpr const char* PreviousFileName = "Player-prev.log";
    /// The most a start's file holds, in bytes.
    static constexpr std::uintmax_t MaxFileBytes = 4u * 1024u * 1024u;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message);

    /// Raised after each line is written, with its type and message (benchmarks watch it for errors).
    static Event<LogType, const std::string&>& MessageLogged();

    /// Closes the log file; the next line starts a new one in the current data folder, as a start does (tests and
    /// fresh starts).
    static void Reset();
};

/// A line held back by a `LogCapture`.
struct LogLine {
    LogType type = LogType::Info;
    std::string message;
};

/// While alive, lines logged on the thread that made it are kept instead of written, so a worker thread can hand
/// them to the main thread, which writes them with `Log::Write`. One capture per thread at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines kept so far, oldest first; the capture goes on empty.
    std::vector<LogLine> Take();

private:
    std::vector<LogLine> _lines;
};

} // namespace engine
