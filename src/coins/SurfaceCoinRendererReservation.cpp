/*
 * Takes coins out of the field in two steps. A reservation puts the coin's id in _reservedIds, and
 * its hit then goes either to a commit, which marks the slot depleted, or to a release, which only
 * drops the id. A commit whose id is not reserved does nothing, so the reservation has to come
 * first. Heights and batches are not recomputed here; the methods raise the dirty flags and mark
 * patches for later passes.
 */
#include "coins/SurfaceCoinRenderer.h"

#include "coins/CoinFieldManager.h"

#include <algorithm>

namespace velmora {

// The index must lie within _coins, as it is not checked here. The invalidated contact makes
// RefreshStackHeights visit this coin even when the surface has not changed.
void SurfaceCoinRenderer::Reserve(int index) {
    const VisibleCoin& coin = _coins[static_cast<std::size_t>(index)];
    _reservedIds.insert(CurrentId(coin));
    _invalidatedContacts[static_cast<std::size_t>(index)] = 1;
    _contactsDirty = true;
    MarkPatch(coin.x, coin.z);
}

bool SurfaceCoinRenderer::TryReserveCoin(const engine::Ray& ray, float maxDistance, CoinHit& hit,
                                         float radiusMultiplier) {
    // A multiplier below 1 does not shrink the reach: with a pickupRadius of 0.18, a multiplier of
    // 2 gives 0.36 and 0.5 still gives 0.18.
    const float reach = std::max(1.0f, radiusMultiplier) * _settings.pickupRadius;
    float best = maxDistance;
    int chosen = -1;
    for (std::size_t k = 0; k < _coins.size(); ++k) {
        const VisibleCoin& coin = _coins[k];
        if (!CanSupport(coin)) {
            continue;
        }
        // This is a distance only if ray.direction has unit length, and it is compared with
        // maxDistance as one.
        const float along = glm::dot(coin.position - ray.origin, ray.direction);
        if (along < 0.0f || along > best) {
            continue;
        }
        if (glm::length(coin.position - (ray.origin + ray.direction * along)) > reach) {
            continue;
        }
        // Not strictly nearer than the best so far is enough, so on equal distances the later coin wins.
        best = along;
        chosen = static_cast<int>(k);
    }
    if (chosen < 0) {
        hit = CoinHit{};
        return false;
    }
    Reserve(chosen);
    hit = HitOf(_coins[static_cast<std::size_t>(chosen)]);
    _dirty = true;
    return true;
}

int SurfaceCoinRenderer::ReserveCoinsInRadius(const engine::Vector3& center, float radius, int maximum,
                                              std::vector<CoinHit>& results) {
    results.clear();
    int reserved = 0;
    // The highest slots, which lie on top, come last in the list and are taken first.
    for (std::size_t k = _coins.size(); k-- > 0 && reserved < maximum;) {
        const VisibleCoin& coin = _coins[k];
        if (!CanSupport(coin) || glm::length(coin.position - center) > radius) {
            continue;
        }
        Reserve(static_cast<int>(k));
        results.push_back(HitOf(coin));
        ++reserved;
    }
    if (reserved > 0) {
        _contactsDirty = true;
        _dirty = true;
    }
    return reserved;
}

void SurfaceCoinRenderer::CommitCoin(const CoinHit& hit) {
    // Erasing first makes a repeated commit of the same hit stop here, so one reservation raises
    // the slot's generation at most once.
    if (_reservedIds.erase(hit.Id) == 0) {
        return;
    }
    const CoinFieldManager* field = _field.Get();
    // A hit outside the present grid has no valid slot key, so it only loses its reservation and
    // raises the flags.
    const bool onGrid = field != nullptr && hit.ColumnX >= 0 && hit.ColumnX < field->GridSizeX() && hit.ColumnZ >= 0 &&
                        hit.ColumnZ < field->GridSizeZ() && hit.Slot >= 0 && hit.Slot < _coinsPerColumn;
    if (onGrid) {
        const int key = SlotKey(hit.ColumnX, hit.ColumnZ, hit.Slot);
        _depletedSlots.insert(key);
        const auto k = static_cast<std::size_t>(key);
        if (k < _slotCoinIndices.size() && _slotCoinIndices[k] >= 0 &&
            static_cast<std::size_t>(_slotCoinIndices[k]) < _coins.size()) {
            _invalidatedContacts[static_cast<std::size_t>(_slotCoinIndices[k])] = 1;
        }
        MarkPatch(hit.ColumnX, hit.ColumnZ);
        if (k < _slotGenerations.size()) {
            ++_slotGenerations[k];
        }
    }
    _contactsDirty = true;
    _dirty = true;
}

void SurfaceCoinRenderer::CommitCoins(std::span<const CoinHit> hits, int count) {
    // A negative count becomes 0 before the cast; -1 would otherwise turn into a huge unsigned
    // number and commit all the hits.
    const std::size_t n = std::min(hits.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        CommitCoin(hits[i]);
    }
}

void SurfaceCoinRenderer::ReleaseCoin(const CoinHit& hit) {
    _reservedIds.erase(hit.Id);
    MarkPatch(hit.ColumnX, hit.ColumnZ);
    _contactsDirty = true;
    _dirty = true;
}

void SurfaceCoinRenderer::ReleaseCoins(std::span<const CoinHit> hits, int count) {
    if (count <= 0) {
        return;
    }
    const std::size_t n = std::min(hits.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        _reservedIds.erase(hits[i].Id);
        MarkPatch(hits[i].ColumnX, hits[i].ColumnZ);
    }
    _contactsDirty = true;
    _dirty = true;
}

} // namespace velmora
