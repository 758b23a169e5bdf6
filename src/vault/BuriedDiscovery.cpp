#include "vault/BuriedDiscovery.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace velmora {

bool BuriedDiscovery::IsEntranceFree(const EntranceSample& sample, float clearance, float threshold) {
    if (!sample.overField) {
        return true;
    }
    return sample.surfaceHeight <= sample.entranceHeight + clearance || sample.density <= threshold;
}

void BuriedDiscovery::Initialize(CoinFieldManager* field, GameProgressManager* progress) {
    _field = field;
    _progress = progress;
}

void BuriedDiscovery::Configure(float radius, float densityThreshold) {
    _sampleRadius = std::max(0.5f, radius);
    _threshold = std::clamp(densityThreshold, 0.05f, 0.95f);
}

void BuriedDiscovery::Update() {
    CoinFieldManager* field = _field.Get();
    GameProgressManager* progress = _progress.Get();
    if (field == nullptr || progress == nullptr || progress->ShopDiscovered() || engine::Time::time() < _nextCheck) {
        return;
    }
    _nextCheck = engine::Time::time() + CheckInterval;
    const engine::Vector3 entrance = GetTransform().TransformPoint(_entranceOffset);
    EntranceSample sample;
    sample.entranceHeight = entrance.y;
    int x = 0;
    int z = 0;
    sample.overField = field->TryGetColumn(entrance, x, z);
    if (sample.overField) {
        sample.surfaceHeight = field->GetColumnSurfacePosition(x, z).y;
        // The density sample walks many columns; the surface alone often settles it.
        sample.density = sample.surfaceHeight <= sample.entranceHeight + _entranceClearance
                             ? 0.0f
                             : field->GetDensityFraction(entrance, _sampleRadius);
    }
    if (IsEntranceFree(sample, _entranceClearance, _threshold)) {
        progress->DiscoverShop();
    }
}

} // namespace velmora
