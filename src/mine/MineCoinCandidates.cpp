#include "mine/MineCoinCandidates.h"

#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MinePileModel.h"
#include "mine/MineSurfaceChunk.h"

#include <algorithm>

namespace velmora {

namespace {

/// Chunks are tested for view with this margin (full size, m).
constexpr float ViewMargin = 0.6f;

} // namespace

MineCoinCandidates::Cache& MineCoinCandidates::CacheOf(const MinePileModel& model, const MineSurfaceChunk& chunk) {
    Cache& cache = _cache[&chunk];
    if (cache.revision == chunk.Revision()) {
        return cache;
    }
    cache.instances.clear();
    cache.loose.clear();
    const float size = model.Pitch() * CoinDiameter;
    for (const int cell : chunk.Cells()) {
        const int count = model.Count(cell);
        std::vector<MineRenderInstance>& list = count <= MineCoinField::LooseLayers ? cache.loose : cache.instances;
        for (int k = 0; k < std::min(DrawnLayers, count); ++k) {
            list.emplace_back(model.Pose(cell, k), size);
        }
    }
    cache.revision = chunk.Revision();
    return cache;
}

void MineCoinCandidates::Select(const MinePileModel& model, std::span<MineSurfaceChunk* const> chunks,
                                const engine::FrustumPlanes& planes, const engine::Vector3& eye,
                                const engine::Vector3& forward, float projection, int budget) {
    _ordered.clear();
    _instances.clear();
    _looseCandidateCount = 0;
    for (MineSurfaceChunk* chunk : chunks) {
        chunk->SetCoinCoverage(false);
        engine::Bounds box = chunk->WorldBounds();
        box.Expand(ViewMargin);
        if (engine::Frustum::TestPlanesAABB(planes, box)) {
            _ordered.emplace_back(chunk->WorldBounds().SqrDistance(eye), chunk);
        }
    }
    std::sort(_ordered.begin(), _ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const auto size = static_cast<std::size_t>(std::max(0, budget));
    for (const auto& [distance, chunk] : _ordered) {
        for (const MineRenderInstance& coin : CacheOf(model, *chunk).loose) {
            if (_instances.size() >= size) {
                break;
            }
            if (MineCoinCulling::Classify(coin, planes, eye, forward, projection) != MineCoinSize::Dropped) {
                _instances.push_back(coin);
                ++_looseCandidateCount;
            }
        }
    }
    for (const auto& [distance, chunk] : _ordered) {
        if (_instances.size() >= size) {
            break;
        }
        const std::vector<MineRenderInstance>& stacked = _cache[chunk].instances;
        if (stacked.size() > size - _instances.size()) {
            continue;
        }
        _instances.insert(_instances.end(), stacked.begin(), stacked.end());
        chunk->SetCoinCoverage(!stacked.empty());
    }
}

} // namespace velmora
