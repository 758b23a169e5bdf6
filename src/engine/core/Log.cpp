#include "engine/core/Log.h"

#include "engine/core/Application.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
    std::uintmax_t fileBytes = 0;
    bool triedOpen = false;
    bool writing = false; // a MessageLogged handler that logs must not recurse forever
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Info:
        return "[info] ";
    case LogType::Warning:
        return "[warning] ";
    case LogType::Error:
        return "[error] ";
    }
    return "";
}

// "2026-12-28 09:30:12.345", local time.
std::string Stamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(millis));
    return text;
}

// "Velmora 0.1 started on 2026-12-28 at 09:30:12 +0100": the first line of each start's log.
std::string Header(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char when[48];
    std::strftime(when, sizeof when, "on %Y-%m-%d at %H:%M:%S %z", &local);
    return "Velmora " + Application::Version() + " started " + when;
}

void Append(LogState& state, const std::string& line) {
    state.file << line << '\n';
    state.file.flush();
    state.fileBytes += line.size() + 1;
}

// Each start keeps the previous start's log beside the new one and begins an empty file.
void Open(LogState& state) {
    const std::filesystem::path folder = Application::PersistentDataPath();
    std::error_code error;
    std::filesystem::rename(folder / Log::FileName, folder / Log::PreviousFileName, error);
    state.file.open(folder / Log::FileName, std::ios::out | std::ios::trunc);
    state.fileBytes = 0;
    if (state.file.is_open()) {
        const auto now = std::chrono::system_clock::now();
        Append(state, Stamp(now) + " " + Prefix(LogType::Info) + Header(now));
    }
}

// Lines past the size cap go to stderr only; one last warning in the file, for which every earlier line left room,
// says so.
void WriteToFile(LogState& state, LogType type, std::string_view message) {
    constexpr std::string_view Full =
        "The log has reached its size limit; further lines go to the standard error stream only.";
    if (!state.file.is_open() || state.fileBytes >= Log::MaxFileBytes) {
        return;
    }
    const std::string stamp = Stamp(std::chrono::system_clock::now()) + " ";
    const std::string notice = stamp + Prefix(LogType::Warning) + std::string(Full);
    std::string line = stamp + Prefix(type) + std::string(message);
    if (state.fileBytes + line.size() + 1 + notice.size() + 1 > Log::MaxFileBytes) {
        Append(state, notice);
        state.fileBytes = Log::MaxFileBytes;
        return;
    }
    Append(state, line);
}

} // namespace

namespace {

// The capture of this thread's lines, when one is alive.
thread_local std::vector<LogLine>* CapturedLines = nullptr;

} // namespace

LogCapture::LogCapture() {
    CapturedLines = &_lines;
}

LogCapture::~LogCapture() {
    CapturedLines = nullptr;
}

std::vector<LogLine> LogCapture::Take() {
    return std::exchange(_lines, {});
}

Event<LogType, const std::string&>& Log::MessageLogged() {
    static Event<LogType, const std::string&> event;
    return event;
}

void Log::Info(std::string_view message) {
    Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}

void Log::Write(LogType type, std::string_view message) {
    if (CapturedLines != nullptr) {
        CapturedLines->push_back(LogLine{type, std::string(message)});
        return;
    }
    LogState& state = State();
    std::cerr << Prefix(type) << message << '\n';
    if (!state.triedOpen) {
        state.triedOpen = true;
        Open(state);
    }
    WriteToFile(state, type, message);
    if (!state.writing) {
        state.writing = true;
        const std::string text(message);
        MessageLogged().Raise(type, text);
        state.writing = false;
    }
}

void Log::Reset() {
    LogState& state = State();
    if (state.file.is_open()) {
        state.file.close();
    }
    state.triedOpen = false;
}

} // namespace engine
