#pragma once

// Engine-internal: turns SDL2's events into queued input events. Only the input layer includes this.

namespace engine {

/// The platform side of the input layer: keyboard, mouse, game controllers (through SDL's controller database) and
/// touch.
class SdlInputBackend {
public:
    /// Starts listening to SDL events and opens the controllers already connected. Returns false (and logs why)
    /// when SDL's controller subsystem cannot start; keyboard and mouse still work then.
    static bool Start();
    static void Stop();
    static bool IsRunning();
};

} // namespace engine
