#pragma once

#include "engine/math/Vector.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// How the window covers the display; the values are stored in preferences. Exclusive full screen is not offered
/// on Linux: asking for it gives a full-screen window.
enum class FullScreenMode : int { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

/// A display mode in pixels, with its refresh rate in hertz (0 when unknown).
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

/// The game's one window with its OpenGL 4.5 core context (SDL2). Absent when running headless.
class Window {
public:
    /// Opens the window and makes its context current. Returns false (and logs why) when no display or no
    /// OpenGL 4.5 is available.
    static bool Open(const std::string& title, int width, int height);
    static void Close();
    static bool IsOpen();
    /// Keeps the display awake while the game runs (phones, where play is by touch alone).
    static void DisableScreenSaver();
    /// True once `DisableScreenSaver` ran.
    static bool ScreenSaverDisabled();

    /// Reads every pending platform event: window close asks the application to quit, focus changes reach
    /// Application, Alt+Enter toggles full screen (`ToggleFullScreen`), and each event is raised to the engine's input
    /// and GUI layers (see SdlEvents.h).
    static void PollEvents();
    static void SwapBuffers();
    /// Clears the back buffer to a colour (components 0..1).
    static void Clear(float red, float green, float blue);

    /// Drawable size in pixels. Without an open window: the size last requested of the virtual window that
    /// headless runs and tests use (1280 x 800 at start).
    static int Width();
    static int Height();

    /// The mode the window is in now (the requested one without an open window).
    static FullScreenMode Mode();
    /// Requests the window in `mode`: a full-screen window covers the desktop, a maximised one fills it with its
    /// frame, a windowed one takes `width` x `height` pixels (at least 1 x 1), centred. The platform may settle the
    /// window a frame or two later.
    static void SetResolution(int width, int height, FullScreenMode mode);
    /// Switches between a full-screen window and a windowed one (the display-mode shortcut, Alt+Enter or Alt+keypad
    /// Enter, which `PollEvents` handles). A full-screen window goes back to the windowed size it had before; any
    /// other mode becomes a full-screen window.
    static void ToggleFullScreen();
    /// False on Linux: exclusive full screen is not offered.
    static bool SupportsExclusiveFullScreen() { return false; }
    /// Size in pixels of the desktop of the display that holds the window (0 x 0 when the platform cannot say).
    static Vector2Int DesktopSize();
    /// The display modes the window's display offers, each size once (its highest refresh rate), by pixel count
    /// ascending.
    static std::vector<Resolution> Resolutions();
    /// Sets the display that headless runs and tests see: its desktop size and offered modes. The virtual window
    /// takes the desktop size when full screen or maximised.
    static void SetVirtualDisplay(Vector2Int desktop, std::vector<Resolution> modes);
    /// Back to the start-up virtual display (1920 x 1080 desktop, no offered modes, a 1280 x 800 windowed window).
    static void ResetVirtualDisplay();

    /// Writes the current back buffer as a PNG. Returns false (and logs why) when it cannot.
    static bool CaptureScreenshot(const std::filesystem::path& path);
};

} // namespace engine
