#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace velmora {

class GameProgressManager;

/// The vault scene's achievement tracker: it evaluates the run into the achievement mask whenever the run changes
/// and every 2 s of unscaled time, records the bits in the run and hands them to the Steam service when one exists.
class GameAchievementTracker final : public engine::Component {
public:
    /// Seconds of unscaled time between periodic evaluations.
    static constexpr float SyncSeconds = 2.0f;

    /// Keeps the run state, follows its changes and evaluates at once; called right after the save has loaded.
    void Initialize(GameProgressManager* progress);
    /// Evaluates, records and queues the run's mask.
    void Evaluate();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Weak<GameProgressManager> _progress;
    engine::Subscription _progressChanged;
    float _nextSync = 0.0f;
};

} // namespace velmora
