#include "engine/core/Cursor.h"

#include "engine/core/Log.h"
#include "engine/core/SdlWindow.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct CursorState {
    CursorLockMode lock = CursorLockMode::None;
    bool visible = true;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels; // empty: the system pointer
    Vector2Int hotspot{0, 0};
    SDL_Cursor* cursor = nullptr;
};

CursorState& State() {
    static CursorState state;
    return state;
}

void ApplyLockAndVisibility() {
    CursorState& state = State();
    SDL_Window* window = SdlWindow();
    if (window == nullptr) {
        return;
    }
    SDL_SetRelativeMouseMode(state.lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window, state.lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(state.visible && state.lock != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

// Builds the SDL pointer from the stored image; false when SDL refuses it.
bool ApplyImage() {
    CursorState& state = State();
    if (SdlWindow() == nullptr) {
        return true;
    }
    if (state.pixels.empty()) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (state.cursor != nullptr) {
            SDL_FreeCursor(state.cursor);
            state.cursor = nullptr;
        }
        return true;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(state.pixels.data(), state.width, state.height, 32,
                                                              state.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(std::string("Cannot build the pointer image: ") + SDL_GetError());
        return false;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, state.hotspot.x, state.hotspot.y);
    SDL_FreeSurface(surface);
    if (cursor == nullptr) {
        Log::Warning(std::string("The platform refused the pointer image: ") + SDL_GetError());
        return false;
    }
    SDL_SetCursor(cursor);
    if (state.cursor != nullptr) {
        SDL_FreeCursor(state.cursor);
    }
    state.cursor = cursor;
    return true;
}

} // namespace

void ApplyCursorState() {
    ApplyImage();
    ApplyLockAndVisibility();
}

void Cursor::SetLockState(CursorLockMode mode) {
    State().lock = mode;
    ApplyLockAndVisibility();
}

CursorLockMode Cursor::LockState() {
    return State().lock;
}

void Cursor::SetVisible(bool visible) {
    State().visible = visible;
    ApplyLockAndVisibility();
}

bool Cursor::Visible() {
    return State().visible;
}

bool Cursor::SetImage(int width, int height, std::span<const Color32> pixels, Vector2Int hotspot) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
        Log::Warning("Pointer image ignored: its pixels do not match its size.");
        return false;
    }
    CursorState& state = State();
    const int previousWidth = state.width;
    const int previousHeight = state.height;
    std::vector<Color32> previousPixels = std::move(state.pixels);
    const Vector2Int previousHotspot = state.hotspot;
    state.width = width;
    state.height = height;
    state.pixels.assign(pixels.begin(), pixels.end());
    state.hotspot = {std::clamp(hotspot.x, 0, width - 1), std::clamp(hotspot.y, 0, height - 1)};
    if (!ApplyImage()) {
        state.width = previousWidth;
        state.height = previousHeight;
        state.pixels = std::move(previousPixels);
        state.hotspot = previousHotspot;
        return false;
    }
    return true;
}

void Cursor::ClearImage() {
    State().pixels.clear();
    ApplyImage();
}

bool Cursor::HasImage() {
    return !State().pixels.empty();
}

void Cursor::Reset() {
    CursorState& state = State();
    state.lock = CursorLockMode::None;
    state.visible = true;
    state.pixels.clear();
    ApplyImage();
    ApplyLockAndVisibility();
}

} // namespace engine
