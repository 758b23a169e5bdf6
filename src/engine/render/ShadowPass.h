#pragma once

// Engine-internal: the main light's shadow map for one camera render.

#include "engine/render/DrawList.h"
#include "engine/render/RenderPipelineSettings.h"
#include "engine/render/SceneLighting.h"

#include <memory>
#include <span>

namespace engine {

class Camera;
class RenderTexture;

/// Draws the shadow casters among `items` (sorted) into a pooled depth atlas, cascade by cascade, and fills the
/// shadow fields of `lighting`. Returns the atlas, to be given back with RenderTexture::ReleaseTemporary, or null
/// when shadows are off (no main light, a light without shadows, shadows off in `settings`, or a zero distance).
/// Whether `RenderMainLightShadows` draws anything for this lighting and these settings.
bool CastsMainLightShadows(const SceneLighting& lighting, const RenderPipelineSettings& settings);
std::shared_ptr<RenderTexture> RenderMainLightShadows(const Camera& camera, std::span<const DrawItem> items,
                                                      SceneLighting& lighting, const RenderPipelineSettings& settings);

/// The camera constants of a view and projection (and the pass's size in pixels).
CameraConstants MakeCameraConstants(const Matrix4x4& worldToView, const Matrix4x4& viewToClip, int width, int height,
                                    float nearDistance, float farDistance);

} // namespace engine
