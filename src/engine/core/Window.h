#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The game's one window with its OpenGL 4.5 core context (SDL2). Absent when running headless.
class Window {
public:
    /// Opens the window and makes its context current. Returns false (and logs why) when no display or no
    /// OpenGL 4.5 is available.
    static bool Open(const std::string& title, int width, int height);
    static void Close();
    static bool IsOpen();

    /// Reads every pending platform event: window close asks the application to quit, focus changes reach
    /// Application, and each event is raised to the engine's input and GUI layers (see SdlEvents.h).
    static void PollEvents();
    static void SwapBuffers();
    /// Clears the back buffer to a colour (components 0..1).
    static void Clear(float red, float green, float blue);

    /// Drawable size in pixels.
    static int Width();
    static int Height();

    /// Writes the current back buffer as a PNG. Returns false (and logs why) when it cannot.
    static bool CaptureScreenshot(const std::filesystem::path& path);
};

} // namespace engine
