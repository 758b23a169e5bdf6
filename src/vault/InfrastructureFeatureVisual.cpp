/*
 * Shows or hides a group of renderers and colliders by comparing the run's rank of one feature
 * with a required rank. Configure sets what is compared, Initialize gathers the components and
 * subscribes, and each progress change then goes through Refresh, which touches the components
 * only when the rank differs from the last one applied.
 */
#include "vault/InfrastructureFeatureVisual.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace velmora {

void InfrastructureFeatureVisual::Configure(InfrastructureUpgradeId upgrade, int rank) {
    _feature = upgrade;
    _requiredRank = std::max(1, rank);
}

void InfrastructureFeatureVisual::Initialize(GameProgressManager* progress) {
    // Dropped first, so that a second call cannot leave two run states driving the same dressing.
    _progressChanged.Reset();
    _progress = progress;
    _renderers.clear();
    _colliders.clear();
    for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        _renderers.emplace_back(renderer);
    }
    for (engine::Collider* collider : GetGameObject().GetComponentsInChildren<engine::Collider>(true)) {
        _colliders.emplace_back(collider);
    }
    // Forgets the applied rank, so the Refresh below reaches the newly collected components even
    // when the rank itself is unchanged.
    _lastRank = -1;
    if (progress != nullptr) {
        _progressChanged = progress->ProgressChanged().Subscribe([this] { Refresh(); });
    }
    Refresh();
}

int InfrastructureFeatureVisual::CurrentRank() const {
    const GameProgressManager* progress = _progress.Get();
    if (progress == nullptr) {
        return 0;
    }
    // Stations are asked for by number, so the yes or no becomes a rank: with a required rank of 3
    // this gives 3 or 0.
    if (_feature == InfrastructureUpgradeId::AdditionalDepositStations) {
        return progress->IsDepositStationUnlocked(_requiredRank) ? _requiredRank : 0;
    }
    return progress->GetInfrastructureLevel(_feature);
}

void InfrastructureFeatureVisual::Refresh() {
    const int rank = CurrentRank();
    if (rank == _lastRank) {
        return;
    }
    _lastRank = rank;
    const bool shown = rank >= _requiredRank;
    for (const auto& renderer : _renderers) {
        if (engine::Renderer* live = renderer.Get()) {
            live->SetEnabled(shown);
        }
    }
    for (const auto& collider : _colliders) {
        if (engine::Collider* live = collider.Get()) {
            live->SetEnabled(shown);
        }
    }
}

void InfrastructureFeatureVisual::OnDestroy() {
    _progressChanged.Reset();
}

} // namespace velmora
