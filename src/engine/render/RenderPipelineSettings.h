#pragma once

#include <memory>
#include <string>

namespace engine {

/// How the renderer draws: resolution scale, main-light shadows, ambient occlusion and HDR. A plain value that can
/// be copied, changed and installed for the active quality level; the renderer reads the active settings each
/// frame. Shadow quality is the shadow-map resolution, the cascade count and the shadow distance (0 turns shadows
/// off).
struct RenderPipelineSettings {
    std::string name = "Velmora pipeline";
    /// Scene resolution relative to the target, 0.1..2 (the result is scaled to the target).
    float renderScale = 1.0f;
    bool mainLightShadows = true;
    /// Size in texels of the main light's shadow atlas (cascades share it), 256..8192.
    int mainLightShadowmapResolution = 2048;
    /// Kept for other lights' shadows, which this renderer does not draw.
    int additionalLightsShadowmapResolution = 1024;
    /// 1..4 cascades split the shadow distance.
    int shadowCascadeCount = 4;
    /// Metres from the camera within which shadows are drawn.
    float shadowDistance = 50.0f;
    bool ambientOcclusion = false;
    /// Darkening strength 0..4 and sampling radius in metres of the ambient occlusion.
    float ambientOcclusionIntensity = 1.0f;
    float ambientOcclusionRadius = 0.5f;
    /// Whether cameras that allow HDR get a floating-point buffer.
    bool hdr = true;

    /// The settings the renderer uses when the quality level installs none.
    static std::shared_ptr<RenderPipelineSettings> Default();
    static void SetDefault(std::shared_ptr<RenderPipelineSettings> settings);
    /// The settings installed for the active quality level, or null.
    static std::shared_ptr<RenderPipelineSettings> QualityOverride();
    static void SetQualityOverride(std::shared_ptr<RenderPipelineSettings> settings);
    /// The quality level's settings when installed, else the default ones.
    static const RenderPipelineSettings& Active();
    /// Fresh defaults, no override (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
