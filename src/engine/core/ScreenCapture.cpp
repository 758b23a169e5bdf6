#include "engine/core/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Window.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::filesystem::path>& Pending() {
    static std::vector<std::filesystem::path> pending;
    return pending;
}

} // namespace

void CapturePendingScreenshots() {
    std::vector<std::filesystem::path> due;
    due.swap(Pending());
    for (const std::filesystem::path& path : due) {
        if (SdlWindow() == nullptr) {
            Log::Warning("Screenshot dropped, no window is open: " + path.string());
        } else if (Window::CaptureScreenshot(path)) {
            Log::Info("Screenshot saved: " + path.string());
        }
    }
}

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
    Pending().push_back(path);
}

int ScreenCapture::PendingCount() {
    return static_cast<int>(Pending().size());
}

void ScreenCapture::Reset() {
    Pending().clear();
}

} // namespace engine
