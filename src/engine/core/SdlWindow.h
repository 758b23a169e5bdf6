#pragma once

// Engine-internal: the SDL window behind `Window`, for the window-side services of core (modes, cursor, frame
// pacing, screen capture). Game code never includes this.

#include "engine/math/Vector.h"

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

/// The size of the window's drawable in pixels as the window system has it (see WindowDrawable.cpp).
Vector2Int DrawableSize(SDL_Window* window);
/// Drawable pixels per unit of SDL's window coordinates (mouse positions), consistent with `DrawableSize`.
Vector2 PixelsPerWindowPoint(SDL_Window* window);
/// Once per frame: measures the drawable, and withdraws a full-screen request the window system did not carry out.
void MeasureDrawable(SDL_Window* window);
/// Forgets the measured size (the window closed).
void ForgetDrawable();

} // namespace engine
