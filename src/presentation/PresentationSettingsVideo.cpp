// The video preferences: render scale and shadows on a private copy of the render-pipeline settings.
#include "presentation/PresentationSettings.h"
#include "presentation/PresentationSettingsState.h"

#include <algorithm>

namespace velmora {

namespace {

using engine::RenderPipelineSettings;

// Lower qualities cap the baseline's shadow maps, cascades and distance; `Off` keeps medium maps but draws no
// shadow at all (distance 0).
void ApplyShadows(RenderPipelineSettings& target, const RenderPipelineSettings& baseline, VideoShadowQuality quality) {
    int mapLimit = baseline.mainLightShadowmapResolution;
    int cascadeLimit = baseline.shadowCascadeCount;
    float distanceLimit = baseline.shadowDistance;
    switch (quality) {
    case VideoShadowQuality::Medium:
        mapLimit = 1024;
        cascadeLimit = 2;
        distanceLimit = 35.0f;
        break;
    case VideoShadowQuality::Low:
        mapLimit = 512;
        cascadeLimit = 1;
        distanceLimit = 20.0f;
        break;
    case VideoShadowQuality::Off:
        mapLimit = 1024;
        cascadeLimit = 2;
        distanceLimit = 0.0f;
        break;
    case VideoShadowQuality::High:
        target.mainLightShadowmapResolution = baseline.mainLightShadowmapResolution;
        target.additionalLightsShadowmapResolution = baseline.additionalLightsShadowmapResolution;
        target.shadowCascadeCount = baseline.shadowCascadeCount;
        target.shadowDistance = baseline.shadowDistance;
        return;
    }
    target.mainLightShadowmapResolution = std::min(baseline.mainLightShadowmapResolution, mapLimit);
    target.additionalLightsShadowmapResolution = std::min(baseline.additionalLightsShadowmapResolution, mapLimit);
    target.shadowCascadeCount = std::min(baseline.shadowCascadeCount, cascadeLimit);
    target.shadowDistance = std::min(baseline.shadowDistance, distanceLimit);
}

} // namespace

namespace settings {

void ApplyVideoPreferences() {
    SettingsState& state = State();
    std::shared_ptr<RenderPipelineSettings> active = RenderPipelineSettings::QualityOverride();
    if (!active) {
        active = RenderPipelineSettings::Default();
    }
    if (!state.videoPipeline || active != state.videoPipeline) {
        PresentationSettings::ReleaseVideoPipeline();
        if (!active) {
            return;
        }
        state.videoBaseline = active;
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
    if (state.videoPipeline && RenderPipelineSettings::QualityOverride() == state.videoPipeline) {
        RenderPipelineSettings::SetQualityOverride(state.previousPipelineOverride);
    }
    state.videoPipeline.reset();
    state.videoBaseline.reset();
    state.previousPipelineOverride.reset();
}

} // namespace velmora
