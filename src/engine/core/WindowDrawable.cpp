// The size the window's drawable really has. SDL reports the size it asked the window system for: under a display
// server without a window manager a full-screen request is never carried out, yet SDL reports the desktop size.
// On X11 the GL drawable is asked for its own size once per frame; a full-screen request that the window system
// has not carried out within a grace period is withdrawn, so SDL's idea of the window matches the window again.
#include "engine/core/Log.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"

#include <epoxy/glx.h>

#include <cstring>

namespace engine {
namespace {

// How long a window manager may take to carry out a full-screen request, in seconds of real time.
constexpr double FullScreenGraceSeconds = 2.0;

struct DrawableState {
    /// The drawable's size as the window system reports it; zero while unknown.
    Vector2Int measured{0, 0};
    /// Real time since which SDL's size and the drawable's have differed in full screen; negative while they agree.
    double mismatchSince = -1.0;
};

DrawableState& State() {
    static DrawableState state;
    return state;
}

// The current GLX drawable's size, or zero when the context is not a GLX one.
Vector2Int GlxDrawableSize() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return {0, 0};
    }
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return {0, 0};
    }
    unsigned int width = 0;
    unsigned int height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    return {static_cast<int>(width), static_cast<int>(height)};
}

Vector2Int SdlDrawableSize(SDL_Window* window) {
    Vector2Int size{0, 0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

} // namespace

Vector2Int DrawableSize(SDL_Window* window) {
    const Vector2Int measured = State().measured;
    return measured.x > 0 && measured.y > 0 ? measured : SdlDrawableSize(window);
}

Vector2 PixelsPerWindowPoint(SDL_Window* window) {
    const Vector2Int drawable = DrawableSize(window);
    if (State().measured.x > 0 && State().measured.y > 0) {
        // X11 windows count in pixels: the drawable's size is the window's.
        return {1.0f, 1.0f};
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width > 0 ? static_cast<float>(drawable.x) / static_cast<float>(width) : 1.0f,
            height > 0 ? static_cast<float>(drawable.y) / static_cast<float>(height) : 1.0f};
}

void MeasureDrawable(SDL_Window* window) {
    DrawableState& state = State();
    state.measured = GlxDrawableSize();
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool fullScreen = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    const Vector2Int claimed = SdlDrawableSize(window);
    const bool measuredSize = state.measured.x > 0 && state.measured.y > 0;
    if (!fullScreen || !measuredSize || state.measured == claimed) {
        state.mismatchSince = -1.0;
        return;
    }
    const double now = Time::realtimeSinceStartup();
    if (state.mismatchSince < 0.0) {
        state.mismatchSince = now;
        return;
    }
    if (now - state.mismatchSince >= FullScreenGraceSeconds) {
        state.mismatchSince = -1.0;
        Log::Warning("The window system did not make the window full screen; it stays a window of " +
                     std::to_string(state.measured.x) + " x " + std::to_string(state.measured.y) + ".");
        SDL_SetWindowFullscreen(window, 0);
    }
}

void ForgetDrawable() {
    State() = DrawableState{};
}

} // namespace engine
