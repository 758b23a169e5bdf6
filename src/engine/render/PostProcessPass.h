#pragma once

// Engine-internal: ambient occlusion, bloom, colour adjustments and vignette, applied while copying a camera's
// intermediate image to its target (which also scales the image when the render scale is not 1).

#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipelineSettings.h"

#include <memory>

namespace engine {

class RenderTexture;

struct PostProcessInput {
    std::shared_ptr<RenderTexture> color;
    std::shared_ptr<RenderTexture> depth;
    PostProcessProfile profile;
    bool ambientOcclusion = false;
    float ambientOcclusionIntensity = 1.0f;
    float ambientOcclusionRadius = 0.5f;
    /// The camera's projection (ambient occlusion rebuilds view positions from depth with it).
    Matrix4x4 projection{1.0f};
    float nearDistance = 0.3f;
    float farDistance = 1000.0f;
    /// Where the result goes: a render target (null: the window) and the camera's rectangle in it.
    const RenderTexture* destination = nullptr;
    PixelRect viewport;
};

/// True when `profile` or `settings` ask for any post-processing pass.
bool NeedsPostProcessing(const PostProcessProfile& profile, const RenderPipelineSettings& settings);

/// Runs the passes and writes the final image into the destination's rectangle.
void RenderPostProcessing(const PostProcessInput& input);

} // namespace engine
