#pragma once

#include "engine/core/Component.h"

#include <chrono>
#include <filesystem>

namespace velmora {

/// Saves a screenshot when F12 is pressed in a level: "shot_<local time yyyy-MM-dd_HH-mm-ss-fff>.png" in the folder
/// "Screenshots" of the data folder, and logs "Screenshot saved: " with the path.
class GameplayScreenshots : public engine::Component {
public:
    /// Checks the keyboard once per frame.
    void Update() override;

    /// The screenshot file for a capture at `time` (local time in the name).
    static std::filesystem::path ShotPath(std::chrono::system_clock::time_point time);
};

} // namespace velmora
