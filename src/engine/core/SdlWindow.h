#pragma once

// Engine-internal: the SDL window behind `Window`, for the window-side services of core (modes, cursor, frame
// pacing, screen capture). Game code never includes this.

#include <SDL.h>

namespace engine {

/// The open SDL window, or nullptr when none is open (headless runs, tests).
SDL_Window* SdlWindow();

/// Re-applies the stored cursor lock, visibility and image to a newly opened window.
void ApplyCursorState();
/// Re-applies the stored vertical-sync choice to a newly created GL context.
void ApplySwapInterval();
/// Writes the screenshots requested since the last present from the finished back buffer.
void CapturePendingScreenshots();

} // namespace engine
