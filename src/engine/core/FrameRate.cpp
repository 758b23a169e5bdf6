#include "engine/core/FrameRate.h"

#include "engine/core/Log.h"
#include "engine/core/SdlWindow.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct FrameRateState {
    bool vsync = false;
    int target = 0;
    Clock::time_point nextFrame{};
};

FrameRateState& State() {
    static FrameRateState state;
    return state;
}

} // namespace

void ApplySwapInterval() {
    if (SdlWindow() == nullptr) {
        return;
    }
    // Failing to switch sync off is harmless (frames are then capped by the frame-rate target), so only a refused
    // request to switch it on is worth a warning.
    if (SDL_GL_SetSwapInterval(State().vsync ? 1 : 0) != 0 && State().vsync) {
        Log::Warning(std::string("Cannot switch vertical sync on: ") + SDL_GetError());
    }
}

void FrameRate::SetVSync(bool on) {
    State().vsync = on;
    ApplySwapInterval();
}

bool FrameRate::VSync() {
    return State().vsync;
}

void FrameRate::SetTarget(int framesPerSecond) {
    State().target = framesPerSecond > 0 ? framesPerSecond : 0;
    State().nextFrame = Clock::time_point{};
}

int FrameRate::Target() {
    return State().target;
}

void FrameRate::WaitForNextFrame() {
    FrameRateState& state = State();
    if (state.vsync || state.target <= 0) {
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / state.target));
    const Clock::time_point now = Clock::now();
    if (state.nextFrame == Clock::time_point{} || now >= state.nextFrame + period) {
        state.nextFrame = now + period; // first frame, or late: start counting from now
        return;
    }
    if (now < state.nextFrame) {
        std::this_thread::sleep_until(state.nextFrame);
    }
    state.nextFrame += period;
}

void FrameRate::Reset() {
    State() = FrameRateState{};
    ApplySwapInterval();
}

} // namespace engine
