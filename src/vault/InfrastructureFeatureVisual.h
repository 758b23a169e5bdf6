#pragma once

#include "progression/InfrastructureUpgradeId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

#include <vector>

namespace engine {
class Collider;
class Renderer;
} // namespace engine

namespace velmora {

class GameProgressManager;

/// A piece of vault dressing shown, with its renderers and colliders, once the run's rank of a feature reaches the
/// piece's rank: an extra station's signal lamp once its station rank is unlocked, the lift's lights always.
class InfrastructureFeatureVisual : public engine::Component {
public:
    /// Scene authoring: the feature and the rank from which the dressing shows (at least 1).
    void Configure(InfrastructureUpgradeId upgrade, int rank);
    /// Binds the run state (leaving a previous one), collects every renderer and collider beneath, switched-off ones
    /// included, follows the run's progress and shows or hides the dressing now.
    void Initialize(GameProgressManager* progress);

    /// The rank the dressing was last shown or hidden for; −1 before.
    int AppliedRank() const { return _lastRank; }
    int RequiredRank() const { return _requiredRank; }

    void OnDestroy() override;

private:
    int CurrentRank() const;
    void Refresh();

    InfrastructureUpgradeId _feature = InfrastructureUpgradeId::DepositStation;
    int _requiredRank = 1;
    engine::Weak<GameProgressManager> _progress;
    std::vector<engine::Weak<engine::Renderer>> _renderers;
    std::vector<engine::Weak<engine::Collider>> _colliders;
    int _lastRank = -1;
    engine::Subscription _progressChanged;
};

} // namespace velmora
