/*
 * Applies a camera's full-screen effects and writes the result into the destination's viewport.
 * RenderPostProcessing first renders ambient occlusion and bloom, when wanted, into temporary
 * textures, then hands them with the grading and vignette values to one composite draw. Effects
 * that are off get neutral textures or values, so the same composite material serves each
 * combination. The helpers add every texture they borrow to a shared list, which is released only
 * after the composite has been drawn. NeedsPostProcessing tells a caller whether any effect is
 * switched on.
 */
#include "engine/render/PostProcessPass.h"

#include "engine/core/Profiler.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Counts the half-size prefilter level as well as the downsampled ones.
constexpr int MaximumBloomLevels = 5;

struct Ids {
    int mainTex = ShaderPropertyId::Of("_MainTex");
    int highTex = ShaderPropertyId::Of("_HighTex");
    int bloomTex = ShaderPropertyId::Of("_BloomTex");
    int occlusionTex = ShaderPropertyId::Of("_OcclusionTex");
    int depthTex = ShaderPropertyId::Of("_CameraDepthTexture");
    int threshold = ShaderPropertyId::Of("_Threshold");
    int scatter = ShaderPropertyId::Of("_Scatter");
    int projection = ShaderPropertyId::Of("_ProjectionParams2");
    int occlusion = ShaderPropertyId::Of("_OcclusionParams");
    int grading = ShaderPropertyId::Of("_GradingParams");
    int colorFilter = ShaderPropertyId::Of("_ColorFilter");
    int bloom = ShaderPropertyId::Of("_BloomParams");
    int bloomTint = ShaderPropertyId::Of("_BloomTint");
    int vignetteColor = ShaderPropertyId::Of("_VignetteColor");
    int vignette = ShaderPropertyId::Of("_VignetteParams");
};

// Built on the first call, so the property names are looked up once and not for every pass.
const Ids& Id() {
    static const Ids ids;
    return ids;
}

// One full-screen pass of `pass` into the whole of `target`.
void Pass(BuiltinPass pass, const RenderTexture& target, const PropertySheet& properties) {
    const Material* material = BuiltinShaders::Get(pass);
    // Without a material nothing is drawn and the target keeps whatever it held.
    if (material == nullptr) {
        return;
    }
    RenderDevice& device = ActiveDevice();
    PassTarget into;
    into.target = &target;
    into.viewport = PixelRect{0, 0, target.Width(), target.Height()};
    device.BeginPass(into);
    RenderStatsCounter::CountFullScreenPass();
    device.DrawFullScreen(*material, &properties);
}

// Halving a side of 1 gives 0, so sizes are raised to at least 1. Clamping stops samples at one
// edge from picking up the opposite one. The caller must put the texture on the release list.
std::shared_ptr<RenderTexture> Temporary(int width, int height, RenderTextureFormat format) {
    std::shared_ptr<RenderTexture> texture =
        RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0, format);
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    return texture;
}

// Renders occlusion at half the colour image's size from the depth texture. The caller checks that
// depth is present.
std::shared_ptr<RenderTexture> AmbientOcclusion(const PostProcessInput& input,
                                                std::vector<std::shared_ptr<RenderTexture>>& temporaries) {
    std::shared_ptr<RenderTexture> occlusion =
        Temporary(input.color->Width() / 2, input.color->Height() / 2, RenderTextureFormat::ARGB32);
    temporaries.push_back(occlusion);
    PropertySheet properties;
    properties.SetTexture(Id().depthTex, input.depth);
    // The two diagonal terms are the projection's x and y scales, passed with the near and far
    // distances.
    properties.SetVector(Id().projection, Vector4{input.projection[0][0], input.projection[1][1], input.nearDistance,
                                                  input.farDistance});
    properties.SetVector(Id().occlusion,
                         Vector4{input.ambientOcclusionIntensity, input.ambientOcclusionRadius, 0.0f, 0.0f});
    Pass(BuiltinPass::AmbientOcclusion, *occlusion, properties);
    return occlusion;
}

// Extracts the glow at half size, shrinks it level by level, then mixes it back up to the first
// level's size. The returned texture stays owned by `temporaries`, like the ones it was made from.
std::shared_ptr<RenderTexture> Bloom(const PostProcessInput& input,
                                     std::vector<std::shared_ptr<RenderTexture>>& temporaries) {
    const BloomSettings& bloom = input.profile.bloom;
    std::vector<std::shared_ptr<RenderTexture>> levels;
    int width = input.color->Width() / 2;
    int height = input.color->Height() / 2;
    PropertySheet properties;
    properties.SetTexture(Id().mainTex, input.color);
    properties.SetVector(Id().threshold, Vector4{bloom.threshold, bloom.threshold * 0.5f, 0.0f, 0.0f});
    levels.push_back(Temporary(width, height, RenderTextureFormat::ARGBHalf));
    Pass(BuiltinPass::BloomPrefilter, *levels.back(), properties);
    // A 1920x1080 image gives 960x540, 480x270, 240x135, 120x67 and 60x33, stopping at the level
    // limit. A 64x64 image gives 32, 16 and 8, then stops because a side is below 16.
    while (static_cast<int>(levels.size()) < MaximumBloomLevels && width >= 16 && height >= 16) {
        width /= 2;
        height /= 2;
        properties.Clear();
        // The source must be bound before the push below, after which `levels.back()` is the new
        // target.
        properties.SetTexture(Id().mainTex, levels.back());
        levels.push_back(Temporary(width, height, RenderTextureFormat::ARGBHalf));
        Pass(BuiltinPass::BloomDownsample, *levels.back(), properties);
    }
    temporaries.insert(temporaries.end(), levels.begin(), levels.end());
    // Back up the chain: each level mixes its own glow with the wider glow below it by the scatter.
    std::shared_ptr<RenderTexture> wider = levels.back();
    // Starts one above the smallest level, which has nothing wider beneath it. With a single level
    // the loop is skipped and the prefiltered image is returned. The index is signed because the
    // countdown ends below zero.
    for (int i = static_cast<int>(levels.size()) - 2; i >= 0; --i) {
        const RenderTexture& level = *levels[static_cast<std::size_t>(i)];
        // Needs its own target, since the pass reads the level of the same size and a texture
        // cannot be sampled while it is drawn into.
        std::shared_ptr<RenderTexture> mixed = Temporary(level.Width(), level.Height(), RenderTextureFormat::ARGBHalf);
        temporaries.push_back(mixed);
        properties.Clear();
        properties.SetTexture(Id().mainTex, wider);
        properties.SetTexture(Id().highTex, levels[static_cast<std::size_t>(i)]);
        properties.SetFloat(Id().scatter, std::clamp(bloom.scatter, 0.0f, 1.0f));
        Pass(BuiltinPass::BloomUpsample, *mixed, properties);
        wider = mixed;
    }
    return wider;
}

} // namespace

// Bloom and vignette must be active with an intensity above zero, while active colour adjustments
// count even at neutral values. Ambient occlusion is decided by the pipeline settings, not the
// profile.
bool NeedsPostProcessing(const PostProcessProfile& profile, const RenderPipelineSettings& settings) {
    return (profile.bloom.active && profile.bloom.intensity > 0.0f) ||
           (profile.vignette.active && profile.vignette.intensity > 0.0f) || profile.colorAdjustments.active ||
           settings.ambientOcclusion;
}

void RenderPostProcessing(const PostProcessInput& input) {
    VELMORA_PROFILE("Velmora.Render.PostProcessing");
    std::vector<std::shared_ptr<RenderTexture>> temporaries;
    const PostProcessProfile& profile = input.profile;
    PropertySheet composite;
    composite.SetTexture(Id().mainTex, input.color);
    // White means unoccluded, and is also used when occlusion is wanted but there is no depth. The
    // casts give both branches of the conditional one type.
    composite.SetTexture(Id().occlusionTex, input.ambientOcclusion && input.depth
                                                ? std::shared_ptr<Texture>(AmbientOcclusion(input, temporaries))
                                                : std::shared_ptr<Texture>(Texture2D::White()));
    const bool bloom = profile.bloom.active && profile.bloom.intensity > 0.0f;
    // Black adds no glow, and the intensity below is zero as well when bloom is off.
    composite.SetTexture(Id().bloomTex, bloom ? std::shared_ptr<Texture>(Bloom(input, temporaries))
                                              : std::shared_ptr<Texture>(Texture2D::Black()));
    composite.SetVector(Id().bloom, Vector4{bloom ? profile.bloom.intensity : 0.0f, 0.0f, 0.0f, 0.0f});
    const Color& tint = profile.bloom.tint;
    composite.SetVector(Id().bloomTint, Vector4{tint.r, tint.g, tint.b, 1.0f});

    const ColorAdjustmentsSettings& grading = profile.colorAdjustments;
    // Exposure is in stops, so 1 doubles the brightness and -1 halves it. Contrast and saturation
    // map -100..100 to factors of 0..2, with 50 giving 1.5. Inactive grading passes factors of 1.
    composite.SetVector(Id().grading,
                        grading.active ? Vector4{std::exp2(grading.postExposure),
                                                 1.0f + std::clamp(grading.contrast, -100.0f, 100.0f) / 100.0f,
                                                 1.0f + std::clamp(grading.saturation, -100.0f, 100.0f) / 100.0f, 0.0f}
                                       : Vector4{1.0f, 1.0f, 1.0f, 0.0f});
    const Color filter = grading.active ? grading.colorFilter : Color::White;
    composite.SetVector(Id().colorFilter, Vector4{filter.r, filter.g, filter.b, 1.0f});

    const VignetteSettings& vignette = profile.vignette;
    composite.SetVector(Id().vignetteColor, Vector4{vignette.color.r, vignette.color.g, vignette.color.b, 1.0f});
    // An inactive vignette is switched off through zero intensity, its other values still being
    // set. Smoothness is kept above zero.
    composite.SetVector(Id().vignette, Vector4{vignette.center.x, vignette.center.y,
                                               vignette.active ? std::clamp(vignette.intensity, 0.0f, 1.0f) : 0.0f,
                                               std::clamp(vignette.smoothness, 0.01f, 1.0f)});

    // Drawn here rather than through Pass, which covers a whole texture, because this one goes to
    // the caller's viewport. A missing material skips the draw but not the release below.
    if (const Material* material = BuiltinShaders::Get(BuiltinPass::Composite)) {
        RenderDevice& device = ActiveDevice();
        PassTarget into;
        into.target = input.destination;
        into.viewport = input.viewport;
        device.BeginPass(into);
        RenderStatsCounter::CountFullScreenPass();
        device.DrawFullScreen(*material, &composite);
    }
    // The composite samples these textures, so they go back only after its draw. An early return
    // added above would have to release them too.
    for (const std::shared_ptr<RenderTexture>& temporary : temporaries) {
        RenderTexture::ReleaseTemporary(temporary);
    }
}

} // namespace engine
