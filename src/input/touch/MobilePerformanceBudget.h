#pragma once

#include <memory>

namespace engine {
class Camera;
struct RenderPipelineSettings;
} // namespace engine

namespace velmora {

/// The phone's lowest picture level as a render-scale budget that follows the screen's short edge, with ambient
/// occlusion and camera post-processing off; the higher levels restore what the scene authored. The authored
/// values are remembered the first time a pipeline or camera is touched. Main thread only.
class MobilePerformanceBudget {
public:
    MobilePerformanceBudget() = delete;

    /// Pixels of the short edge rendered at most on the lowest level.
    static constexpr int PerformanceShortEdgeBudget = 640;

    /// Render scale (per cent, a multiple of 5 within 10..65) keeping a `shortEdge`-pixel edge within the budget.
    static int PerformanceScale(int shortEdge);
    /// Ambient occlusion of `pipeline`: off on level 0, as authored above.
    static void ApplyPipeline(const std::shared_ptr<engine::RenderPipelineSettings>& pipeline, int quality);
    /// Post-processing of `camera`: off on level 0, as authored above.
    static void ApplyCamera(engine::Camera* camera, int quality);
    /// `ApplyCamera` for every active camera; cameras destroyed since are forgotten.
    static void ApplyCameras(int quality);
    /// Start-up reset: forgets every remembered authored value.
    static void Reset();
};

} // namespace velmora
