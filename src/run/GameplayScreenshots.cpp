/*
 * Polls the keyboard each frame and, on the frame F12 goes down, builds a timestamped path,
 * prepares its folder and requests a capture. No state is kept between frames.
 */
#include "run/GameplayScreenshots.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ScreenCapture.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/io/InvariantFormat.h"

#include <system_error>

namespace velmora {

std::filesystem::path GameplayScreenshots::ShotPath(std::chrono::system_clock::time_point time) {
    return engine::Application::PersistentDataPath() / "Screenshots" /
           engine::Invariant::Format("shot_{0:yyyy-MM-dd_HH-mm-ss-fff}.png", time);
}

void GameplayScreenshots::Update() {
    const engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    const engine::InputControl* key = keyboard != nullptr ? keyboard->TryGetControl("f12") : nullptr;
    // A missing keyboard and a missing key both end up as null here, so either one simply skips
    // the frame.
    if (key == nullptr || !key->WasPressedThisFrame()) {
        return;
    }
    const std::filesystem::path path = ShotPath(std::chrono::system_clock::now());
    std::error_code error;
    // The error_code overload reports a filesystem failure through `error` instead of throwing out
    // of the frame update.
    std::filesystem::create_directories(path.parent_path(), error);
    engine::ScreenCapture::CaptureScreenshot(path);
    engine::Log::Info("Screenshot saved: " + path.string());
}

} // namespace velmora
