#pragma once

#include <thread>

namespace velmora {

/// Work the start-up would otherwise wait for on the main thread, begun on workers before the window opens, so it
/// runs while the window, the OpenGL context and the first start-up hooks take their time: the music tracks the
/// music player loads before the first frame, the three vault skill catalogs the proficiency icons are registered
/// from, and the placements of the main menu's coin carpet. Whatever is not done yet when it is needed is waited for
/// there; the destructor waits for the catalogs, and the music and the menu placements are kept for the process.
class StartupWarmUp {
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread _catalogs;
};

} // namespace velmora
