/*
 * Answers questions about columns, coin counts and the coin surface by handing them to the
 * granular pile when one exists and to the heightfield otherwise. The methods that are not const
 * call Initialize before choosing; the const ones take the pile pointer as it stands and set
 * nothing up. World points pass through the field's transform on the way in and out, and columns
 * found by TryGetColumn can be passed on to the count and position queries.
 */
#include "coins/CoinFieldManager.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace velmora {

bool CoinFieldManager::TryGetColumn(const engine::Vector3& worldPoint, int& x, int& z) const {
    const engine::Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
    if (const GranularCoinPile* pile = _granularPile.Get(); pile != nullptr && pile->Model() != nullptr) {
        const GranularPileModel& model = *pile->Model();
        int index = 0;
        const bool inside = model.TryCell(local, index);
        // The pile numbers its cells row by row, so with a size of 10 the index 27 becomes x = 7
        // and z = 2.
        x = index % model.Size();
        z = index / model.Size();
        return inside;
    }
    return _heightfield.TryGetCell(local.x, local.z, x, z);
}

engine::Vector3 CoinFieldManager::GetColumnSurfacePosition(int x, int z) const {
    if (const GranularCoinPile* pile = _granularPile.Get(); pile != nullptr && pile->Model() != nullptr) {
        const GranularPileModel& model = *pile->Model();
        // Callers pass columns from TryGetColumn, which names one even off the grid; the nearest column answers.
        const int column = std::clamp(x, 0, model.Size() - 1) + std::clamp(z, 0, model.Size() - 1) * model.Size();
        return GetTransform().TransformPoint(model.Center(column));
    }
    return GetTransform().TransformPoint(_heightfield.CellSurfacePosition(x, z));
}

int CoinFieldManager::GetRemainingCoins(int x, int z) const {
    if (const GranularCoinPile* pile = _granularPile.Get(); pile != nullptr) {
        const GranularPileModel* model = pile->Model();
        // Both coordinates are checked before they are joined: x equal to the size would otherwise
        // land in the first cell of the next row.
        if (model == nullptr || x < 0 || x >= model->Size() || z < 0 || z >= model->Size()) {
            return 0;
        }
        return model->Counts()[static_cast<std::size_t>(x + z * model->Size())];
    }
    return _heightfield.RemainingAt(x, z);
}

float CoinFieldManager::GetDensityFraction(const engine::Vector3& worldCenter, float radius) {
    // Initialize may decide which store is in use, so it has to run before Granular is asked.
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        return pile->DensityFraction(worldCenter, radius);
    }
    return _heightfield.DensityFraction(Frame(), worldCenter, radius);
}

bool CoinFieldManager::IsExcavationVolumeClear(const engine::Bounds& worldVolume) {
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        return pile->IsVolumeClear(worldVolume);
    }
    return _heightfield.IsVolumeClear(Frame(), worldVolume);
}

float CoinFieldManager::SampleLocalSurface(float localX, float localZ, engine::Vector3& normal) const {
    if (const GranularCoinPile* pile = _granularPile.Get()) {
        return pile->SampleSurface(localX, localZ, normal);
    }
    return _heightfield.SampleLocalSurface(localX, localZ, normal);
}

engine::Vector3 CoinFieldManager::GetSurfacePoint(int x, int z, float offsetX, float offsetZ,
                                                  engine::Vector3& worldNormal) {
    Initialize();
    if (UsesGranularPile()) {
        // In granular mode both offsets are ignored and the column's centre is returned, with
        // world up instead of the surface's slope.
        worldNormal = engine::Vec3::Up;
        return GetColumnSurfacePosition(x, z);
    }
    return _heightfield.SurfacePoint(Frame(), x, z, offsetX, offsetZ, worldNormal);
}

bool CoinFieldManager::TryGetNearestCoinDirection(const engine::Vector3& worldPosition, engine::Vector3& direction) {
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        return pile->TryNearestDirection(worldPosition, direction);
    }
    return _heightfield.TryNearestCoinDirection(Frame(), worldPosition, direction);
}

bool CoinFieldManager::IsInClearArea(float localX, float localZ, float padding) const {
    // Clear areas come from the heightfield's settings in both modes, so those settings matter
    // even while a granular pile holds the coins.
    return _heightfield.IsInClearArea(localX, localZ, padding);
}

} // namespace velmora
