#include "engine/core/Log.h"

#include "engine/core/Application.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::ofstream file;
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
        state.file.open(Application::PersistentDataPath() / "Player.log", std::ios::out | std::ios::app);
    }
    if (state.file.is_open()) {
        state.file << Prefix(type) << message << '\n';
        state.file.flush();
    }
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
