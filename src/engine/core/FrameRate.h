#pragma once

namespace engine {

/// Vertical sync and the frame-rate cap. With vertical sync on, the swap waits for the display and the cap is not
/// applied; with it off, each present waits until 1 / target seconds have passed since the previous frame was due.
class FrameRate {
public:
    /// Turns vertical sync on or off; applied to the window at once, or when it opens.
    static void SetVSync(bool on);
    static bool VSync();

    /// Frames per second to hold the loop to while vertical sync is off; 0 or less means no cap.
    static void SetTarget(int framesPerSecond);
    static int Target();

    /// Sleeps until the next frame is due (the window calls it after each swap). Returns at once without a cap, with
    /// vertical sync on, or when the frame is already late (a late frame does not make the next ones hurry).
    static void WaitForNextFrame();

    /// No cap, vertical sync off (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
