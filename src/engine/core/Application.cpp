/*
 * Keeps the process-wide application state in one static record that the Application methods read
 * and write. Getters consult a test override first where there is one, then the command line or
 * environment, so arguments must be set before platform or editor mode is asked for. Quit requests
 * are only recorded here, while the Notify methods pass changes on to components and then to event
 * subscribers.
 */
#include "engine/core/Application.h"

#include "engine/core/ComponentLifecycle.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

struct ApplicationState {
    std::vector<std::string> args;
    std::optional<RuntimePlatform> platformOverride;
    std::optional<bool> editorOverride;
    bool runInBackground = false;
    bool focused = true;
    bool quitting = false;
    int exitCode = 0;
};

// Built on the first call, so code that runs during static initialisation elsewhere can use it.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string(value) == "1";
}

// The folder named by `overrideVariable`, else "$<xdgVariable>/Velmora", else "~/<fallback>/Velmora".
std::filesystem::path ResolveFolder(const char* overrideVariable, const char* xdgVariable, const char* fallback) {
    std::filesystem::path folder;
    // A variable that is set but empty counts as unset. The override is used exactly as given,
    // while the other two get "Velmora" appended: XDG_DATA_HOME=/data gives /data/Velmora.
    if (const char* explicitFolder = std::getenv(overrideVariable); explicitFolder != nullptr && *explicitFolder) {
        folder = explicitFolder;
    } else if (const char* xdg = std::getenv(xdgVariable); xdg != nullptr && *xdg) {
        folder = std::filesystem::path(xdg) / "Velmora";
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home != nullptr ? home : ".") / fallback / "Velmora";
    }
    // The error_code overload reports failure without throwing, so the path is returned even when
    // the folder could not be created.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace

std::filesystem::path Application::PersistentDataPath() {
    return ResolveFolder("VELMORA_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Application::ConfigPath() {
    return ResolveFolder("VELMORA_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::string Application::Version() {
    return VELMORA_PROJECT_VERSION;
}

RuntimePlatform Application::Platform() {
    if (State().platformOverride) {
        return *State().platformOverride;
    }
    // Developers try the phone build on the desktop with "-editor -phone"; players cannot select it.
    return IsDeveloperPhone() ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer;
}
bool Application::IsDeveloperPhone() {
    return IsEditor() && HasArgument("-phone");
}
void Application::SetPlatformForTests(RuntimePlatform platform) {
    State().platformOverride = platform;
}

bool Application::IsEditor() {
    const ApplicationState& state = State();
    // An override of false also wins, switching editor mode off despite "-editor" or
    // VELMORA_EDITOR=1.
    if (state.editorOverride) {
        return *state.editorOverride;
    }
    return HasArgument("-editor") || EnvironmentFlag("VELMORA_EDITOR");
}
void Application::SetEditorForTests(bool editor) {
    State().editorOverride = editor;
}

const std::vector<std::string>& Application::CommandLineArgs() {
    return State().args;
}
void Application::SetCommandLineArgs(std::vector<std::string> args) {
    State().args = std::move(args);
}

bool Application::HasArgument(const std::string& flag) {
    for (const std::string& arg : State().args) {
        if (arg == flag) {
            return true;
        }
    }
    return false;
}

std::string Application::ArgumentAfter(const std::string& flag) {
    const std::vector<std::string>& args = State().args;
    // Comparing i + 1 keeps args[i + 1] in range and copes with an empty list, where size() - 1
    // would wrap around. With {"game", "-scene", "a"}, "-scene" yields "a" and "a" yields an empty
    // string.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == flag) {
            return args[i + 1];
        }
    }
    return {};
}

bool Application::RunInBackground() {
    return State().runInBackground;
}
void Application::SetRunInBackground(bool run) {
    State().runInBackground = run;
}
bool Application::IsFocused() {
    return State().focused;
}

// Only records the request and raises nothing; the Quitting event comes from NotifyQuitting. A
// later call replaces the exit code.
void Application::Quit(int exitCode) {
    State().quitting = true;
    State().exitCode = exitCode;
}
bool Application::IsQuitting() {
    return State().quitting;
}
int Application::ExitCode() {
    return State().exitCode;
}

Event<bool>& Application::FocusChanged() {
    static Event<bool> event;
    return event;
}
Event<bool>& Application::PauseChanged() {
    static Event<bool> event;
    return event;
}
Event<>& Application::Quitting() {
    static Event<> event;
    return event;
}

void Application::NotifyFocus(bool focused) {
    // Repeated notices of the same state stop here, so the first "focused" notice after start
    // raises nothing, as focus starts out true.
    if (State().focused == focused) {
        return;
    }
    // Stored before anyone is told, so that IsFocused() already gives the new value inside
    // callbacks.
    State().focused = focused;
    ComponentLifecycle::DispatchApplicationFocus(focused);
    FocusChanged().Raise(focused);
}
void Application::NotifyPause(bool paused) {
    ComponentLifecycle::DispatchApplicationPause(paused);
    PauseChanged().Raise(paused);
}
void Application::NotifyQuitting() {
    ComponentLifecycle::DispatchApplicationQuit();
    Quitting().Raise();
}

// Focus returns to true without raising FocusChanged, and event subscribers stay registered.
void Application::Reset() {
    ApplicationState& state = State();
    state.platformOverride.reset();
    state.editorOverride.reset();
    state.runInBackground = false;
    state.focused = true;
    state.quitting = false;
    state.exitCode = 0;
}

} // namespace engine
