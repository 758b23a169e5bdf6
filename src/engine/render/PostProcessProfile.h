#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {

/// Glow around bright pixels. `active` marks the override as set by its profile.
struct BloomSettings {
    bool active = false;
    /// Brightness (gamma space) above which pixels glow.
    float threshold = 0.9f;
    /// Strength of the glow, 0 or more.
    float intensity = 0.0f;
    /// How far the glow spreads, 0..1.
    float scatter = 0.7f;
    Color tint = Color::White;
};

/// Darkened screen edges.
struct VignetteSettings {
    bool active = false;
    Color color = Color::Black;
    /// Centre in 0..1 of the screen.
    Vector2 center{0.5f, 0.5f};
    /// 0..1.
    float intensity = 0.0f;
    /// Softness of the edge, 0.01..1.
    float smoothness = 0.2f;
};

/// Exposure and colour grading.
struct ColorAdjustmentsSettings {
    bool active = false;
    /// Exposure change in stops (EV).
    float postExposure = 0.0f;
    /// -100..100.
    float contrast = 0.0f;
    /// -100..100.
    float saturation = 0.0f;
    /// Multiplies the image.
    Color colorFilter = Color::White;
};

/// A set of post-processing overrides that volumes share.
struct PostProcessProfile {
    std::string name;
    BloomSettings bloom;
    VignetteSettings vignette;
    ColorAdjustmentsSettings colorAdjustments;
};

} // namespace engine
