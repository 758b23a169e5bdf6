#include "input/touch/MobilePerformanceBudget.h"

#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipelineSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace velmora {

namespace {

constexpr int MinScalePercent = 10;
constexpr int MaxScalePercent = 65;
constexpr int ScaleStepPercent = 5;

struct RememberedPipeline {
    std::weak_ptr<engine::RenderPipelineSettings> pipeline;
    bool ambientOcclusion;
};

struct RememberedCamera {
    engine::Weak<engine::Camera> camera;
    bool postProcessing;
};

/// Authored values by pipeline and camera, first touch wins.
std::vector<RememberedPipeline>& Pipelines() {
    static std::vector<RememberedPipeline> pipelines;
    return pipelines;
}

std::vector<RememberedCamera>& Cameras() {
    static std::vector<RememberedCamera> cameras;
    return cameras;
}

} // namespace

int MobilePerformanceBudget::PerformanceScale(int shortEdge) {
    if (shortEdge <= 0) {
        return MaxScalePercent;
    }
    const int steps = PerformanceShortEdgeBudget * 100 / ScaleStepPercent / shortEdge;
    return std::clamp(steps * ScaleStepPercent, MinScalePercent, MaxScalePercent);
}

void MobilePerformanceBudget::ApplyPipeline(const std::shared_ptr<engine::RenderPipelineSettings>& pipeline,
                                            int quality) {
    if (pipeline == nullptr) {
        return;
    }
    auto& pipelines = Pipelines();
    std::erase_if(pipelines, [](const RememberedPipeline& entry) { return entry.pipeline.expired(); });
    auto found = std::ranges::find_if(
        pipelines, [&pipeline](const RememberedPipeline& entry) { return entry.pipeline.lock() == pipeline; });
    if (found == pipelines.end()) {
        pipelines.push_back(RememberedPipeline{pipeline, pipeline->ambientOcclusion});
        found = std::prev(pipelines.end());
    }
    pipeline->ambientOcclusion = quality != 0 && found->ambientOcclusion;
}

void MobilePerformanceBudget::ApplyCamera(engine::Camera* camera, int quality) {
    if (camera == nullptr) {
        return;
    }
    auto& cameras = Cameras();
    auto found =
        std::ranges::find_if(cameras, [camera](const RememberedCamera& entry) { return entry.camera == camera; });
    if (found == cameras.end()) {
        cameras.push_back(RememberedCamera{engine::Weak<engine::Camera>(camera), camera->RenderPostProcessing()});
        found = std::prev(cameras.end());
    }
    camera->SetRenderPostProcessing(quality != 0 && found->postProcessing);
}

void MobilePerformanceBudget::ApplyCameras(int quality) {
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
        ApplyCamera(camera, quality);
    }
    std::erase_if(Cameras(), [](const RememberedCamera& entry) { return !entry.camera; });
}

void MobilePerformanceBudget::Reset() {
    Pipelines().clear();
    Cameras().clear();
}

} // namespace velmora
