#pragma once

#include <filesystem>

namespace engine {

/// Screenshots of the presented frame.
class ScreenCapture {
public:
    /// Saves the next presented frame as a PNG at `path` (folders are created), read from the finished back
    /// buffer just before it is shown. Without a window the request is dropped with a warning at the next present.
    static void CaptureScreenshot(const std::filesystem::path& path);
    /// Number of requests waiting for the next present.
    static int PendingCount();
    /// Drops waiting requests (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
