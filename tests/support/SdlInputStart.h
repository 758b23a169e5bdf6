#pragma once

#include "engine/input/InputSystem.h"

#include <cstdlib>

namespace velmora::test {

/// Starts the input layer afresh with its SDL back end, which starts only outside headless runs, so the case reads
/// what SDL's queue delivers.
inline void StartSdlInput() {
    engine::InputSystem::Reset();
    setenv("VELMORA_HEADLESS", "0", 1);
    engine::InputSystem::Initialize();
    setenv("VELMORA_HEADLESS", "1", 1);
}

} // namespace velmora::test
