// The window's size and mode: the SDL window when one is open, else a virtual window on a virtual display, so
// headless runs and tests see the same answers a real window would give.
#include "engine/core/Log.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Window.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {
namespace {

struct VirtualDisplay {
    Vector2Int desktop{1920, 1080};
    std::vector<Resolution> modes;
    Vector2Int windowedSize{1280, 800};
    FullScreenMode mode = FullScreenMode::Windowed;
};

VirtualDisplay& Virtual() {
    static VirtualDisplay display;
    return display;
}

Vector2Int VirtualWindowSize() {
    const VirtualDisplay& display = Virtual();
    return display.mode == FullScreenMode::Windowed ? display.windowedSize : display.desktop;
}

bool FullScreenFlag(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

int DisplayOfWindow(SDL_Window* window) {
    const int index = SDL_GetWindowDisplayIndex(window);
    return index < 0 ? 0 : index;
}

std::vector<Resolution> SortedUnique(const std::vector<Resolution>& modes) {
    std::map<std::pair<int, int>, int> best; // size -> highest refresh rate
    for (const Resolution& mode : modes) {
        if (mode.width > 0 && mode.height > 0) {
            int& refresh = best[{mode.width, mode.height}];
            refresh = std::max(refresh, mode.refreshRate);
        }
    }
    std::vector<Resolution> sorted;
    for (const auto& [size, refresh] : best) {
        sorted.push_back(Resolution{size.first, size.second, refresh});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Resolution& a, const Resolution& b) {
        return static_cast<long long>(a.width) * a.height < static_cast<long long>(b.width) * b.height;
    });
    return sorted;
}

} // namespace

int Window::Width() {
    if (SDL_Window* window = SdlWindow()) {
        return DrawableSize(window).x;
    }
    return VirtualWindowSize().x;
}

int Window::Height() {
    if (SDL_Window* window = SdlWindow()) {
        return DrawableSize(window).y;
    }
    return VirtualWindowSize().y;
}

FullScreenMode Window::Mode() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return Virtual().mode;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    // A full-screen request counts once the drawable has the size SDL asked for; until then the window is what it
    // was, so a mode the window system did not carry out is never reported (nor stored) as the window's.
    if (FullScreenFlag(window)) {
        Vector2Int claimed{0, 0};
        SDL_GL_GetDrawableSize(window, &claimed.x, &claimed.y);
        if (DrawableSize(window) == claimed) {
            return FullScreenMode::FullScreenWindow;
        }
    }
    return (flags & SDL_WINDOW_MAXIMIZED) != 0 ? FullScreenMode::MaximizedWindow : FullScreenMode::Windowed;
}

void Window::SetResolution(int width, int height, FullScreenMode mode) {
    if (mode == FullScreenMode::ExclusiveFullScreen) {
        mode = FullScreenMode::FullScreenWindow;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        VirtualDisplay& display = Virtual();
        display.mode = mode;
        if (mode == FullScreenMode::Windowed) {
            display.windowedSize = {width, height};
        }
        return;
    }
    switch (mode) {
    case FullScreenMode::FullScreenWindow:
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::Warning(std::string("Cannot make the window full screen: ") + SDL_GetError());
        }
        break;
    case FullScreenMode::MaximizedWindow:
        SDL_SetWindowFullscreen(window, 0);
        SDL_MaximizeWindow(window);
        break;
    default:
        SDL_SetWindowFullscreen(window, 0);
        SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOfWindow(window)),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayOfWindow(window)));
        break;
    }
}

void Window::ToggleFullScreen() {
    SDL_Window* window = SdlWindow();
    // The toggle follows the request SDL holds, carried out or not, so a second Alt+Enter always withdraws it.
    if (window == nullptr ? Mode() != FullScreenMode::FullScreenWindow : !FullScreenFlag(window)) {
        SetResolution(Width(), Height(), FullScreenMode::FullScreenWindow);
        return;
    }
    if (window == nullptr) {
        Virtual().mode = FullScreenMode::Windowed;
        return;
    }
    // Leaving full screen, the platform gives the window back the size it had before.
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
        Log::Warning(std::string("Cannot leave full screen: ") + SDL_GetError());
    }
}

Vector2Int Window::DesktopSize() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return Virtual().desktop;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(DisplayOfWindow(window), &desktop) != 0) {
        return {0, 0};
    }
    return {desktop.w, desktop.h};
}

std::vector<Resolution> Window::Resolutions() {
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return SortedUnique(Virtual().modes);
    }
    const int display = DisplayOfWindow(window);
    std::vector<Resolution> modes;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0) {
            modes.push_back(Resolution{mode.w, mode.h, mode.refresh_rate});
        }
    }
    return SortedUnique(modes);
}

void Window::SetVirtualDisplay(Vector2Int desktop, std::vector<Resolution> modes) {
    VirtualDisplay& display = Virtual();
    display.desktop = desktop;
    display.modes = std::move(modes);
}

void Window::ResetVirtualDisplay() {
    Virtual() = VirtualDisplay{};
}

} // namespace engine
