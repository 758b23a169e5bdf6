// Window modes, offered resolutions and the resolution preview of the presentation settings.
#include "presentation/PresentationSettings.h"
#include "presentation/PresentationSettingsState.h"

#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using engine::FullScreenMode;
using engine::Vector2Int;

namespace {

using settings::Key;
using settings::State;

constexpr Vector2Int DefaultWindowedSize{1280, 800};
constexpr Vector2Int SmallestWindow{640, 400};
constexpr Vector2Int OfferedWindowedSizes[] = {{800, 600},  {1024, 768}, {1280, 720}, {1280, 800},
                                               {1366, 768}, {1600, 900}, {1920, 1080}};

// Turns a stored or reported number into a usable mode. Unknown numbers, and exclusive full screen
// where it is not supported, become FullScreenWindow.
FullScreenMode ValidMode(int stored) {
    if (stored == static_cast<int>(FullScreenMode::Windowed)) {
        return FullScreenMode::Windowed;
    }
    if (stored == static_cast<int>(FullScreenMode::ExclusiveFullScreen) &&
        PresentationSettings::SupportsExclusiveFullscreen()) {
        return FullScreenMode::ExclusiveFullScreen;
    }
    return FullScreenMode::FullScreenWindow;
}

bool IsFullScreen(FullScreenMode mode) {
    return mode == FullScreenMode::ExclusiveFullScreen || mode == FullScreenMode::FullScreenWindow;
}

// The platform settles a requested window a frame or two later; until then the stored mode is the truth.
bool WindowChangePending() {
    // A request made in frame 100 counts as pending in frames 100 and 101 and as settled from
    // frame 102. A running preview stays pending for its whole length.
    return State().displayChangePending || engine::Time::frameCount() - State().windowModeFrame <= 1;
}

Vector2Int WindowSize() {
    return {engine::Window::Width(), engine::Window::Height()};
}

void RecordWindowRequest() {
    State().windowModeFrame = engine::Time::frameCount();
}

// Never wider than 90% or taller than 85% of the desktop, keeping the aspect ratio when shrunk.
Vector2Int FitWindowSize(Vector2Int requested, Vector2Int desktop) {
    // The minimum is applied before shrinking, so on a small desktop the result may still fall
    // below SmallestWindow.
    const double width = std::max(requested.x, SmallestWindow.x);
    const double height = std::max(requested.y, SmallestWindow.y);
    // The tightest of the three factors wins, and 1.0 prevents enlarging. For 1280x800 on a
    // 1366x768 desktop the width allows 0.96 and the height 652.8 / 800 = 0.816, which gives
    // 1044x652 after rounding down.
    const double scale = std::min({1.0, 0.9 * std::max(desktop.x, 1) / width, 0.85 * std::max(desktop.y, 1) / height});
    return {std::max(1, static_cast<int>(std::floor(scale * width))),
            std::max(1, static_cast<int>(std::floor(scale * height)))};
}

// Widened before multiplying, so large sizes do not overflow an int.
long long PixelCount(Vector2Int size) {
    return static_cast<long long>(size.x) * size.y;
}

// Builds the list for one mode: the desktop alone for FullScreenWindow, otherwise the display's
// own resolutions plus some extra sizes, sorted by pixel count. `current` matters only for
// windowed mode. The list is never empty.
std::vector<Vector2Int> OfferedResolutions(FullScreenMode mode, Vector2Int desktop, Vector2Int current) {
    if (mode == FullScreenMode::FullScreenWindow) {
        return {desktop};
    }
    const bool windowed = mode == FullScreenMode::Windowed;
    // The same 90% and 85% shares as in FitWindowSize, so a size offered here is not shrunk when
    // it is later restored on the same desktop.
    const Vector2Int limit = windowed ? Vector2Int{static_cast<int>(std::floor(0.9 * desktop.x)),
                                                   static_cast<int>(std::floor(0.85 * desktop.y))}
                                      : desktop;
    std::vector<Vector2Int> options;
    const auto offer = [&](Vector2Int size) {
        // Drops sizes outside the limits and repeats, since several sources below can name the
        // same width and height.
        if (size.x >= SmallestWindow.x && size.y >= SmallestWindow.y && size.x <= limit.x && size.y <= limit.y &&
            std::find(options.begin(), options.end(), size) == options.end()) {
            options.push_back(size);
        }
    };
    for (const engine::Resolution& display : engine::Window::Resolutions()) {
        offer({display.width, display.height});
    }
    if (windowed) {
        for (Vector2Int size : OfferedWindowedSizes) {
            offer(size);
        }
        // Lets the list contain the window's present size even when the player dragged it to an
        // unlisted one, provided it lies within the limits.
        offer(current);
        offer(FitWindowSize(DefaultWindowedSize, desktop));
    } else {
        offer(desktop);
    }
    // On a 640x480 desktop the windowed limit is 576x408, below the smallest window, so every
    // offer is refused. The fallback skips the filter to leave one entry.
    if (options.empty()) {
        options.push_back(windowed ? FitWindowSize(current, desktop) : desktop);
    }
    std::stable_sort(options.begin(), options.end(),
                     [](Vector2Int a, Vector2Int b) { return PixelCount(a) < PixelCount(b); });
    return options;
}

// Width and height fall back separately, each when its own key is missing.
Vector2Int StoredSize(std::string_view widthKey, std::string_view heightKey, Vector2Int fallback) {
    return {engine::PlayerPrefs::GetInt(Key(widthKey), fallback.x),
            engine::PlayerPrefs::GetInt(Key(heightKey), fallback.y)};
}

// Sets the values without saving the store; the save follows in SetWindowMode, KeepResolution or
// Flush.
void StoreSize(std::string_view widthKey, std::string_view heightKey, Vector2Int size) {
    engine::PlayerPrefs::SetInt(Key(widthKey), size.x);
    engine::PlayerPrefs::SetInt(Key(heightKey), size.y);
}

// Gives the size to request when a mode is entered. A stored window is fitted to the present
// desktop, which may be smaller than the one it was stored on.
Vector2Int SavedResolution(FullScreenMode mode, Vector2Int desktop) {
    switch (mode) {
    case FullScreenMode::Windowed:
        return FitWindowSize(StoredSize("windowWidth", "windowHeight", DefaultWindowedSize), desktop);
    case FullScreenMode::ExclusiveFullScreen: {
        const Vector2Int stored = StoredSize("resolutionWidth", "resolutionHeight", desktop);
        const auto offered = OfferedResolutions(mode, desktop, desktop);
        // A stored full-screen size counts only if the display still offers it; otherwise the
        // desktop size is used.
        return std::find(offered.begin(), offered.end(), stored) != offered.end() ? stored : desktop;
    }
    default:
        return desktop;
    }
}

// Stores the size only of a settled window. During a pending change the measured size may be the
// old or the previewed one, and a full-screen size would overwrite the player's window size.
void RememberWindowSize() {
    const Vector2Int size = WindowSize();
    if (!WindowChangePending() && !IsFullScreen(engine::Window::Mode()) && size.x > 0 && size.y > 0) {
        StoreSize("windowWidth", "windowHeight", size);
    }
}

double Now() {
    return engine::Time::realtimeSinceStartup();
}

} // namespace

namespace settings {

// Validated on every read, so a stored exclusive mode falls back where it is not supported.
FullScreenMode StoredWindowMode() {
    return ValidMode(
        engine::PlayerPrefs::GetInt(Key("windowMode"), static_cast<int>(FullScreenMode::FullScreenWindow)));
}

// Requests the mode with its saved size and leaves the stored mode alone. The caller stores it
// first, because WindowMode answers from the store while the request is pending.
void ApplyWindowMode(FullScreenMode mode) {
    RecordWindowRequest();
    const Vector2Int size = SavedResolution(mode, PresentationSettings::DesktopSize());
    engine::Window::SetResolution(size.x, size.y, mode);
}

} // namespace settings

FullScreenMode PresentationSettings::WindowMode() {
    return WindowChangePending() ? settings::StoredWindowMode() : ValidMode(static_cast<int>(engine::Window::Mode()));
}

// The order matters: an unconfirmed preview is dropped first, then the size of the window being
// left is stored, and only then does the mode change. If a preview was just reverted, that request
// is still pending and RememberWindowSize keeps the size stored earlier.
void PresentationSettings::SetWindowMode(FullScreenMode mode) {
    RevertResolution();
    RememberWindowSize();
    const FullScreenMode valid = ValidMode(static_cast<int>(mode));
    engine::PlayerPrefs::SetInt(Key("windowMode"), static_cast<int>(valid));
    settings::ApplyWindowMode(valid);
    engine::PlayerPrefs::Save();
}

Vector2Int PresentationSettings::DesktopSize() {
    const Vector2Int desktop = engine::Window::DesktopSize();
    if (desktop.x > 0 && desktop.y > 0) {
        return desktop;
    }
    // Without a usable desktop size, the window's own size stands in, raised to at least 1280x800.
    const Vector2Int window = WindowSize();
    return {std::max(window.x, DefaultWindowedSize.x), std::max(window.y, DefaultWindowedSize.y)};
}

Vector2Int PresentationSettings::DisplayResolution() {
    return State().displayChangePending ? State().previewResolution : WindowSize();
}

std::vector<Vector2Int> PresentationSettings::ResolutionOptions() {
    return OfferedResolutions(WindowMode(), DesktopSize(), DisplayResolution());
}

bool PresentationSettings::DisplayChangePending() {
    return State().displayChangePending;
}

int PresentationSettings::DisplayChangeSeconds() {
    if (!State().displayChangePending) {
        return 0;
    }
    // Rounded up, so 4.2 seconds left reads as 5 and zero appears only once the deadline is
    // reached.
    return std::max(0, static_cast<int>(std::ceil(State().resolutionDeadline - Now())));
}

// Tries a size for PreviewSeconds without storing it. KeepResolution confirms it; RevertResolution
// or the deadline check in TickVideoSettings undoes it. A preview already running is reverted
// first, even if the new request is then refused.
void PresentationSettings::PreviewResolution(Vector2Int requested) {
    RevertResolution();
    const FullScreenMode mode = WindowMode();
    const auto offered = ResolutionOptions();
    // Refuses FullScreenWindow, whose only size is the desktop, as well as sizes not offered and
    // the size already shown.
    if (mode == FullScreenMode::FullScreenWindow ||
        std::find(offered.begin(), offered.end(), requested) == offered.end() || requested == DisplayResolution()) {
        return;
    }
    settings::SettingsState& state = State();
    // Has to be read before the pending flag is set, because DisplayResolution then returns the
    // previewed size.
    state.previousResolution = DisplayResolution();
    state.previousDisplayMode = mode;
    state.previewResolution = requested;
    state.resolutionDeadline = Now() + PreviewSeconds;
    state.displayChangePending = true;
    RecordWindowRequest();
    engine::Window::SetResolution(requested.x, requested.y, mode);
}

// Confirms the running preview and stores it; without one it does nothing.
void PresentationSettings::KeepResolution() {
    settings::SettingsState& state = State();
    if (!state.displayChangePending) {
        return;
    }
    // A late confirmation, a mode changed in the meantime or a window that did not take the
    // previewed size all count as failure and bring the old size back.
    if (Now() >= state.resolutionDeadline ||
        ValidMode(static_cast<int>(engine::Window::Mode())) != state.previousDisplayMode ||
        WindowSize() != state.previewResolution) {
        RevertResolution();
        return;
    }
    // Windowed and exclusive sizes have separate keys, so keeping one does not overwrite the
    // other.
    if (state.previousDisplayMode == FullScreenMode::Windowed) {
        StoreSize("windowWidth", "windowHeight", state.previewResolution);
    } else {
        StoreSize("resolutionWidth", "resolutionHeight", state.previewResolution);
    }
    engine::PlayerPrefs::SetInt(Key("windowMode"), static_cast<int>(state.previousDisplayMode));
    state.displayChangePending = false;
    RecordWindowRequest();
    engine::PlayerPrefs::Save();
}

// Ends a preview by requesting the earlier size and mode; nothing is written to the preferences.
// Without a preview it returns at once, so callers need not check first.
void PresentationSettings::RevertResolution() {
    settings::SettingsState& state = State();
    if (!state.displayChangePending) {
        return;
    }
    state.displayChangePending = false;
    RecordWindowRequest();
    // A windowed size is fitted to the desktop again, while a full-screen size is requested
    // exactly as it was.
    const Vector2Int size = state.previousDisplayMode == FullScreenMode::Windowed
                                ? FitWindowSize(state.previousResolution, DesktopSize())
                                : state.previousResolution;
    engine::Window::SetResolution(size.x, size.y, state.previousDisplayMode);
}

void PresentationSettings::TickVideoSettings() {
    if (State().displayChangePending && Now() >= State().resolutionDeadline) {
        RevertResolution();
    }
}

void PresentationSettings::Flush() {
    settings::SettingsState& state = State();
    // While a change is pending the stored size and mode stand, and only other unsaved preferences
    // are written. This also covers quitting, where RevertResolution runs just before and leaves
    // its request pending.
    if (!WindowChangePending()) {
        RememberWindowSize();
        engine::PlayerPrefs::SetInt(Key("windowMode"), static_cast<int>(WindowMode()));
        state.dirty = true;
    }
    if (state.dirty) {
        engine::PlayerPrefs::Save();
        state.dirty = false;
    }
}

} // namespace velmora
