/*
 * Keeps the phone's picture level and frame cap in the preference store and pushes them on to the
 * presentation settings, the render pipeline, the cameras and the frame pacer. Apply binds one
 * stored target and then replays the stored values through the same setters the dialog uses, so
 * start-up and later changes share one path.
 */
#include "input/touch/MobileVideoSettings.h"

#include "engine/core/FrameRate.h"
#include "engine/core/Window.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/RenderPipelineSettings.h"
#include "input/touch/MobilePerformanceBudget.h"
#include "presentation/PresentationSettings.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int BalancedScalePercent = 80;
constexpr int FullScalePercent = 100;
constexpr int LowCap = 30;
constexpr int HighCap = 60;

/// The phone's levels and caps kept in the preference store and applied to the presentation settings, the
/// renderer and the frame pacer.
class StoredVideoSettings final : public MobileVideoSettings::Target {
public:
    void SetQuality(int quality, bool save) override {
        // A stored or passed level outside the range is pulled in before it is kept, so 7 is
        // stored as 2 and -1 as 0.
        const int level = std::clamp(quality, 0, 2);
        engine::PlayerPrefs::SetInt("mobile.quality", level);
        // The shorter edge gives the same budget in portrait and landscape.
        const int shortEdge = std::min(engine::Window::Width(), engine::Window::Height());
        const int budget = MobilePerformanceBudget::PerformanceScale(shortEdge);
        PresentationSettings::SetRenderScalePercent(level <= 0   ? budget
                                                    : level == 1 ? BalancedScalePercent
                                                                 : FullScalePercent);
        PresentationSettings::SetShadowQuality(static_cast<VideoShadowQuality>(level + 1));
        std::shared_ptr<engine::RenderPipelineSettings> pipeline = engine::RenderPipelineSettings::QualityOverride();
        MobilePerformanceBudget::ApplyPipeline(
            pipeline != nullptr ? pipeline : engine::RenderPipelineSettings::Default(), level);
        MobilePerformanceBudget::ApplyCameras(level);
        if (save) {
            PresentationSettings::Flush();
            engine::PlayerPrefs::Save();
        }
    }

    void SetFPS(int fps, bool save) override {
        // Values in between aren't kept: 31 and 45 both become 60, while 0 becomes 30.
        const int cap = fps <= LowCap ? LowCap : HighCap;
        engine::PlayerPrefs::SetInt("mobile.targetFPS", cap);
        engine::FrameRate::SetVSync(false);
        engine::FrameRate::SetTarget(cap);
        if (save) {
            engine::PlayerPrefs::Save();
        }
    }
};

} // namespace

void MobileVideoSettings::Apply() {
    // Static because Bind keeps a bare pointer that must outlive this call; the two setters below
    // do nothing until it is bound.
    static StoredVideoSettings stored;
    Bind(&stored);
    SetQuality(engine::PlayerPrefs::GetInt("mobile.quality", 0), false);
    SetFPS(engine::PlayerPrefs::GetInt("mobile.targetFPS", LowCap), false);
}

} // namespace velmora
