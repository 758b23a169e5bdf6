#pragma once

// Internal to the presentation settings' source files: their shared static state and helpers.

#include "engine/core/Window.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderPipelineSettings.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora::settings {

struct SettingsState {
    bool loaded = false;
    float look = 1.0f;
    float controllerLook = 1.0f;
    bool invert = false;
    bool motion = true;
    bool dust = true;
    bool dirty = false;
    bool displayChangePending = false;
    double resolutionDeadline = 0.0; // real seconds since start-up
    engine::Vector2Int previousResolution{};
    engine::FullScreenMode previousDisplayMode = engine::FullScreenMode::FullScreenWindow;
    engine::Vector2Int previewResolution{};
    int windowModeFrame = -10;
    std::shared_ptr<engine::RenderPipelineSettings> videoPipeline;
    std::shared_ptr<engine::RenderPipelineSettings> videoBaseline;
    std::shared_ptr<engine::RenderPipelineSettings> previousPipelineOverride;
};

SettingsState& State();

/// "presentation." + `name`.
std::string Key(std::string_view name);

/// The render scale and shadows of the player's preferences on the private pipeline copy.
void ApplyVideoPreferences();
/// Requests the window in `mode` at the mode's saved size for the current desktop.
void ApplyWindowMode(engine::FullScreenMode mode);
/// The validated stored window mode (default a full-screen window).
engine::FullScreenMode StoredWindowMode();

} // namespace velmora::settings
