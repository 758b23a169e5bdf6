// The video preferences: render scale and shadows on a private copy of the render-pipeline settings.
#include "presentation/PresentationSettings.h"
#include "presentation/PresentationSettingsState.h"

#include <algorithm>

namespace velmora {

namespace {

using engine::RenderPipelineSettings;

// What each quality allows of the baseline's shadows: the shadow-map size (main and other lights), the cascade
// count and the distance in metres. `High` keeps the baseline; `Off` keeps medium maps but draws no shadow (distance
// 0).
struct ShadowLimits {
    int shadowMap;
    int cascades;
    float distance;
};

// Turns a quality into upper limits; ApplyShadows takes the smaller of limit and baseline. `High`
// has no limits of its own, so it leaves the switch and gets the baseline's values.
ShadowLimits LimitsOf(VideoShadowQuality quality, const RenderPipelineSettings& baseline) {
    switch (quality) {
    case VideoShadowQuality::Medium:
        return {1024, 2, 35.0f};
    case VideoShadowQuality::Low:
        return {512, 1, 20.0f};
    case VideoShadowQuality::Off:
        return {1024, 2, 0.0f};
    case VideoShadowQuality::High:
        break;
    }
    // One limit serves both light kinds, so `High` needs the larger map. With 2048 for the main
    // light and 1024 for the others the limit is 2048, and both keep their size.
    return {std::max(baseline.mainLightShadowmapResolution, baseline.additionalLightsShadowmapResolution),
            baseline.shadowCascadeCount, baseline.shadowDistance};
}

// Each value is computed from the baseline, not from the target's last value, so going from `Low`
// back to `High` restores the full figures. The minimum keeps a quality from raising a modest
// baseline: with a baseline distance of 30, `Medium` gives 30 and not 35.
void ApplyShadows(RenderPipelineSettings& target, const RenderPipelineSettings& baseline, VideoShadowQuality quality) {
    const ShadowLimits limits = LimitsOf(quality, baseline);
    target.mainLightShadowmapResolution = std::min(baseline.mainLightShadowmapResolution, limits.shadowMap);
    target.additionalLightsShadowmapResolution =
        std::min(baseline.additionalLightsShadowmapResolution, limits.shadowMap);
    target.shadowCascadeCount = std::min(baseline.shadowCascadeCount, limits.cascades);
    target.shadowDistance = std::min(baseline.shadowDistance, limits.distance);
}

} // namespace

namespace settings {

void ApplyVideoPreferences() {
    SettingsState& state = State();
    std::shared_ptr<RenderPipelineSettings> active = RenderPipelineSettings::QualityOverride();
    if (!active) {
        active = RenderPipelineSettings::Default();
    }
    // Once the copy is installed it is itself the active override, and only the values below are
    // refreshed. If another override has taken its place, the old copy is dropped and a new one is
    // made from that override.
    if (!state.videoPipeline || active != state.videoPipeline) {
        PresentationSettings::ReleaseVideoPipeline();
        if (!active) {
            return;
        }
        state.videoBaseline = active;
        // Null when the copy is made from the default settings, since no override was set then.
        state.previousPipelineOverride = RenderPipelineSettings::QualityOverride();
        state.videoPipeline = std::make_shared<RenderPipelineSettings>(*active);
        state.videoPipeline->name = active->name + " (video preferences)";
        RenderPipelineSettings::SetQualityOverride(state.videoPipeline);
    }
    state.videoPipeline->renderScale = static_cast<float>(PresentationSettings::RenderScalePercent()) / 100.0f;
    ApplyShadows(*state.videoPipeline, *state.videoBaseline, PresentationSettings::ShadowQuality());
}

} // namespace settings

void PresentationSettings::ReleaseVideoPipeline() {
    settings::SettingsState& state = settings::State();
    // The earlier override returns only while the copy is still the installed one; an override set
    // by someone else since then stays. The comparison has to come before the resets below.
    if (state.videoPipeline && RenderPipelineSettings::QualityOverride() == state.videoPipeline) {
        RenderPipelineSettings::SetQualityOverride(state.previousPipelineOverride);
    }
    state.videoPipeline.reset();
    state.videoBaseline.reset();
    state.previousPipelineOverride.reset();
}

} // namespace velmora
