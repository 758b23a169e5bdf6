/*
 * Draws one camera from start to finish. Renderers and the frame's queued draws are gathered into
 * one list and sorted, the main light's shadow map is rendered from it if needed, and the draws in
 * view are then submitted in one pass. That pass goes straight to the camera's target, or into
 * temporary colour and depth textures when the image is scaled or post-processed, and
 * RenderPostProcessing then carries the result to the target. Temporary textures are released once
 * their last reader is done.
 */
#include "engine/render/CameraRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatching.h"
#include "engine/render/DrawSubmission.h"
#include "engine/render/FrameDrawQueue.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace engine {
namespace {

void CollectRenderers(DrawList& list) {
    const int mask = list.GetCamera().CullingMask();
    // Copied: a renderer's draws may enable or disable other renderers.
    const std::vector<Renderer*> renderers = RenderRegistry::Renderers();
    // Most renderers add one draw; growing the list from empty would move every item several times.
    list.Items().reserve(renderers.size());
    for (Renderer* renderer : renderers) {
        // Layer n is tested as bit n of the mask: layer 3 needs the bit with value 8.
        if (renderer->IsListed() && !renderer->ForcedOff() && (mask & (1 << renderer->GetGameObject().Layer())) != 0) {
            renderer->CollectDraws(list);
        }
    }
}

// Depth and Nothing leave the colour alone, so what earlier cameras drew in the target stays
// visible underneath.
PassTarget ClearedPass(const Camera& camera, const RenderTexture* target, PixelRect viewport) {
    PassTarget pass;
    pass.target = target;
    pass.viewport = viewport;
    switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        pass.clearColor = true;
        pass.clearDepth = true;
        pass.clearValue = camera.BackgroundColor();
        break;
    case CameraClearFlags::Depth:
        pass.clearDepth = true;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    return pass;
}

} // namespace

void CameraRenderer::Render(Camera& camera) {
    VELMORA_PROFILE("Velmora.Render.Camera");
    RenderStatsCounter::CountCamera();
    RenderDevice& device = ActiveDevice();
    const RenderPipelineSettings& settings = RenderPipelineSettings::Active();
    const Rect rect = camera.PixelRect();
    const PixelRect viewport{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                             static_cast<int>(rect.height)};
    // Evaluated before the pass is set up, because the profile helps decide whether intermediate
    // textures are needed.
    const PostProcessProfile profile = PostProcessVolume::Evaluate(camera);
    const float scale = std::clamp(settings.renderScale, 0.1f, 2.0f);
    // The tolerance treats a scale within 0.001 of 1 as unscaled, so such a camera can draw
    // directly if no post-processing is needed.
    const bool intermediate = std::abs(scale - 1.0f) > 0.001f || NeedsPostProcessing(profile, settings);

    SceneLighting lighting = GatherLighting(camera.GetTransform().Position());
    const bool shadowed = CastsMainLightShadows(lighting, settings);
    const FrustumPlanes planes = camera.CalculateFrustumPlanes();
    DrawList list(camera);
    // With shadows on, the list has to stay whole, since an object outside the view can still cast
    // a shadow into it. Culling then waits until the shadow pass has run. The filter must be set
    // before CollectRenderers, as it acts while draws are being added.
    if (!shadowed) {
        // Nothing but this pass reads the draws, so those out of view are never made.
        list.KeepOnlyInView(planes);
    }
    CollectRenderers(list);
    FrameDrawQueue::AddTo(list);
    std::vector<DrawItem>& items = list.Items();
    // Sorting only the draws in view keeps their order: the sort is stable.
    SortDraws(items);
    std::shared_ptr<RenderTexture> shadows;
    std::vector<DrawItem> visible;
    if (shadowed) {
        // The shadow pass reads every draw in the sorted order.
        shadows = RenderMainLightShadows(camera, items, lighting, settings);
        visible.reserve(items.size());
        // Draws without bounds cannot be tested against the view, so they are kept. Shadow-only
        // draws have served their purpose in the shadow pass and are dropped here.
        std::copy_if(items.begin(), items.end(), std::back_inserter(visible), [&planes](const DrawItem& item) {
            return item.shadowCasting != ShadowCastingMode::ShadowsOnly &&
                   (!item.hasBounds || Frustum::TestPlanesAABB(planes, item.worldBounds));
        });
    } else {
        visible.swap(items);
    }

    std::shared_ptr<RenderTexture> color;
    std::shared_ptr<RenderTexture> depth;
    PassTarget pass = ClearedPass(camera, camera.TargetTexture().get(), viewport);
    if (intermediate) {
        // A viewport 1280 wide at scale 0.5 gives 640; the minimum of 1 keeps a tiny viewport from
        // rounding down to an empty texture.
        const int width = std::max(1, static_cast<int>(std::lround(viewport.width * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(viewport.height * scale)));
        const bool hdr = camera.AllowHDR() && settings.hdr;
        color = RenderTexture::GetTemporary(width, height, 0,
                                            hdr ? RenderTextureFormat::ARGBHalf : RenderTextureFormat::ARGB32);
        color->SetFilterMode(FilterMode::Bilinear);
        depth = RenderTexture::GetTemporary(width, height, 24, RenderTextureFormat::Depth);
        depth->SetFilterMode(FilterMode::Point);
        // The viewport starts at 0, 0 because the texture covers just the camera's rectangle; its
        // place in the target is passed on later as input.viewport.
        pass = ClearedPass(camera, color.get(), PixelRect{0, 0, width, height});
        pass.depthTarget = depth.get();
        // The intermediate image starts empty: a camera that keeps what lies below cannot see it through post.
        pass.clearColor = true;
        pass.clearDepth = true;
    }
    device.BeginPass(pass);
    // The size comes from the pass, so it is the scaled one when drawing into the intermediate
    // texture.
    device.SetCameraConstants(MakeCameraConstants(camera.WorldToCameraMatrix(), camera.ProjectionMatrix(),
                                                  pass.viewport.width, pass.viewport.height, camera.NearClipPlane(),
                                                  camera.FarClipPlane()));
    // The shadow texture is null when the main light casts no shadows.
    device.SetLightingConstants(lighting.constants, shadows.get());

    SubmitDraws(visible, nullptr);

    if (intermediate) {
        PostProcessInput input;
        input.color = color;
        input.depth = depth;
        input.profile = profile;
        input.ambientOcclusion = settings.ambientOcclusion;
        input.ambientOcclusionIntensity = settings.ambientOcclusionIntensity;
        input.ambientOcclusionRadius = settings.ambientOcclusionRadius;
        input.projection = camera.ProjectionMatrix();
        input.nearDistance = camera.NearClipPlane();
        input.farDistance = camera.FarClipPlane();
        // Null here means the window, as it does for the camera's own target.
        input.destination = camera.TargetTexture().get();
        input.viewport = viewport;
        RenderPostProcessing(input);
        RenderTexture::ReleaseTemporary(color);
        RenderTexture::ReleaseTemporary(depth);
    }
    // Held until now because the draws submitted above sample it.
    if (shadows) {
        RenderTexture::ReleaseTemporary(shadows);
    }
}

} // namespace engine
