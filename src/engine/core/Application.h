#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform : int { LinuxPlayer = 0, Android = 1 };

/// Process-wide application services: folders, platform, developer mode, command line, focus and quitting.
class Application {
public:
    /// "$VELMORA_DATA_DIR", else "$XDG_DATA_HOME/Velmora", else "~/.local/share/Velmora". Created on first use.
    static std::filesystem::path PersistentDataPath();
    /// "$VELMORA_CONFIG_DIR", else "$XDG_CONFIG_HOME/Velmora", else "~/.config/Velmora". Created on first use.
    static std::filesystem::path ConfigPath();

    /// The game's version, "<major>.<minor>" of the build's project version.
    static std::string Version();

    static RuntimePlatform Platform();
    /// Tests select the phone platform to exercise the phone paths.
    static void SetPlatformForTests(RuntimePlatform platform);
    static bool IsMobilePlatform() { return Platform() == RuntimePlatform::Android; }
    /// Developer phone mode: "-editor -phone" on the desktop runs the phone platform, with the mouse as one finger.
    static bool IsDeveloperPhone();

    /// Developer mode: the "-editor" flag or VELMORA_EDITOR=1.
    static bool IsEditor();
    static void SetEditorForTests(bool editor);

    /// Arguments as given to main(), the program name first.
    static const std::vector<std::string>& CommandLineArgs();
    static void SetCommandLineArgs(std::vector<std::string> args);
    /// True when `flag` (e.g. "-granularBenchmark") is among the arguments.
    static bool HasArgument(const std::string& flag);
    /// The argument that follows `flag`, or empty when there is none.
    static std::string ArgumentAfter(const std::string& flag);

    /// Opens a web address in the system's browser; false, with a warning in the log, when the platform refuses it
    /// (no browser, no desktop session, an empty address). A test hook, when set, receives the address instead.
    static bool OpenURL(const std::string& url);
    /// Tests record the addresses handed over (null: the system's browser again).
    static void SetURLOpenerForTests(std::function<bool(const std::string&)> opener);

    static bool RunInBackground();
    static void SetRunInBackground(bool run);
    static bool IsFocused();

    /// Requests the end of the frame loop; the exit code is returned from main().
    static void Quit(int exitCode = 0);
    static bool IsQuitting();
    static int ExitCode();

    /// Raised by the platform layer when the window gains (true) or loses (false) focus.
    static Event<bool>& FocusChanged();
    /// Raised when the application is paused (true) or resumed (false) by the system.
    static Event<bool>& PauseChanged();
    /// Raised once when the application is about to quit.
    static Event<>& Quitting();

    /// Called by the platform layer; raises FocusChanged when the state changes.
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    static void NotifyQuitting();

    /// Clears the per-run state (platform override, editor override, quit request); folders and arguments stay.
    static void Reset();
};

} // namespace engine
