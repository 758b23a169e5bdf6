/*
 * Renders the main light's shadow atlas for one camera and records how to sample it.
 * RenderMainLightShadows checks that shadows are wanted, lays out the cascades, clears a temporary
 * depth texture and draws each cascade's casters into its tile, with the camera constants set to
 * the light's view. It then writes the matrices, splits and texel sizes into the scene's lighting
 * constants and returns the atlas.
 */
#include "engine/render/ShadowPass.h"

#include "engine/core/Profiler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSubmission.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowCascades.h"

#include <algorithm>

namespace engine {

// Position and axes come from the columns of the inverted view matrix, so a light's view works as
// well as a camera's. A width or height of 0 counts as 1 to keep the reciprocals finite.
CameraConstants MakeCameraConstants(const Matrix4x4& worldToView, const Matrix4x4& viewToClip, int width, int height,
                                    float nearDistance, float farDistance) {
    CameraConstants constants;
    constants.worldToView = worldToView;
    constants.viewToClip = viewToClip;
    constants.worldToClip = viewToClip * worldToView;
    constants.clipToWorld = Mat4::Inverse(constants.worldToClip);
    const Matrix4x4 viewToWorld = Mat4::Inverse(worldToView);
    constants.cameraPosition = Vector4{Vector3{viewToWorld[3]}, 1.0f};
    constants.cameraRight = Vector4{Vec3::Normalize(Vector3{viewToWorld[0]}), 0.0f};
    constants.cameraUp = Vector4{Vec3::Normalize(Vector3{viewToWorld[1]}), 0.0f};
    constants.cameraForward = Vector4{Vec3::Normalize(Vector3{viewToWorld[2]}), 0.0f};
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    constants.screenParams = Vector4{w, h, 1.0f / w, 1.0f / h};
    constants.time = Vector4{static_cast<float>(Time::time()), Time::deltaTime(),
                             static_cast<float>(Time::unscaledTime()), static_cast<float>(Time::frameCount())};
    constants.clipPlanes = Vector4{nearDistance, farDistance, 0.0f, 0.0f};
    return constants;
}

// RenderMainLightShadows relies on this test to know that the light and the caster material are
// not null.
bool CastsMainLightShadows(const SceneLighting& lighting, const RenderPipelineSettings& settings) {
    const Light* light = lighting.mainLight;
    return light != nullptr && light->Shadows() != LightShadows::None && settings.mainLightShadows &&
           settings.shadowDistance > 0.0f && BuiltinShaders::Get(BuiltinPass::ShadowCaster) != nullptr;
}

// Returns null and leaves `lighting` unchanged when no shadows are to be drawn. Otherwise the
// atlas and the filled constants belong together, and sending them to the device is left to the
// caller.
std::shared_ptr<RenderTexture> RenderMainLightShadows(const Camera& camera, std::span<const DrawItem> items,
                                                      SceneLighting& lighting, const RenderPipelineSettings& settings) {
    if (!CastsMainLightShadows(lighting, settings)) {
        return nullptr;
    }
    const Light* light = lighting.mainLight;
    Material* caster = BuiltinShaders::Get(BuiltinPass::ShadowCaster);
    VELMORA_PROFILE("Velmora.Render.Shadows");
    const Transform& eye = camera.GetTransform();
    ShadowView view{eye.Position(), eye.Rotation(), camera.FieldOfView(), camera.Aspect(), camera.NearClipPlane()};
    // Nothing past the far plane is visible, and a shorter distance gives the cascades finer
    // texels.
    const float distance = std::min(settings.shadowDistance, camera.FarClipPlane());
    const ShadowLayout layout =
        ComputeShadowCascades(view, light->GetTransform().Forward(), settings.shadowCascadeCount, distance,
                              settings.mainLightShadowmapResolution);
    std::shared_ptr<RenderTexture> atlas =
        RenderTexture::GetTemporary(layout.atlasSize, layout.atlasSize, 24, RenderTextureFormat::Depth);
    atlas->SetFilterMode(FilterMode::Bilinear);

    RenderDevice& device = ActiveDevice();
    // The atlas may be the one the previous camera's lighting still samples.
    device.SetLightingConstants(lighting.constants, nullptr);
    // One pass clears the whole atlas, so the tile of a cascade without casters still holds
    // cleared depth.
    PassTarget clear;
    clear.target = atlas.get();
    clear.viewport = PixelRect{0, 0, layout.atlasSize, layout.atlasSize};
    clear.clearDepth = true;
    device.BeginPass(clear);

    std::vector<DrawItem> casters;
    for (std::size_t i = 0; i < layout.cascades.size(); ++i) {
        const ShadowCascade& cascade = layout.cascades[i];
        // Casters between the light and the cascade still throw shadows into it, so the near plane is not tested.
        const FrustumPlanes planes = Frustum::CalculateFrustumPlanes(cascade.viewToClip * cascade.worldToView);
        // Index 4, the near plane, is left out; the far plane at index 5 still rejects items
        // beyond the cascade.
        std::array<Plane, 5> sides{planes[0], planes[1], planes[2], planes[3], planes[5]};
        casters.clear();
        // A caster without bounds cannot be culled and goes into every cascade. One with bounds
        // may also land in several, as the volumes overlap.
        for (const DrawItem& item : items) {
            if (item.shadowCasting != ShadowCastingMode::Off && item.indirectArguments == nullptr &&
                !item.state.IsTransparent() && (!item.hasBounds || Frustum::TestPlanesAABB(sides, item.worldBounds))) {
                casters.push_back(item);
            }
        }
        if (casters.empty()) {
            continue;
        }
        PassTarget pass;
        pass.target = atlas.get();
        pass.viewport = cascade.viewport;
        device.BeginPass(pass);
        // Near and far are the depth range of the cascade's own projection, not the camera's clip
        // planes.
        device.SetCameraConstants(MakeCameraConstants(cascade.worldToView, cascade.viewToClip, cascade.viewport.width,
                                                      cascade.viewport.height, 0.0f,
                                                      2.0f * cascade.sphereRadius + ShadowCasterReach));
        SubmitDraws(casters, caster);
    }

    LightingConstants& constants = lighting.constants;
    constants.shadowParams = Vector4{light->ShadowStrength(), static_cast<float>(layout.cascades.size()), 1.0f,
                                     1.0f / static_cast<float>(layout.atlasSize)};
    for (std::size_t i = 0; i < layout.cascades.size(); ++i) {
        // Cascade i fills slot i of each array, even if it had no casters. Slots past the count in
        // shadowParams keep their old values.
        constants.shadowMatrices[i] = layout.cascades[i].worldToAtlas;
        constants.cascadeSplits[static_cast<int>(i)] = layout.cascades[i].splitDistance;
        // World size of one texel: a sphere of radius 8 on a tile 1024 texels wide gives 16 /
        // 1024, about 0.016 m.
        constants.cascadeTexelSizes[static_cast<int>(i)] =
            2.0f * layout.cascades[i].sphereRadius / static_cast<float>(layout.cascades[i].viewport.width);
    }
    return atlas;
}

} // namespace engine
