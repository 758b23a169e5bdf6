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
    _covered.assign(chunks.size(), 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        MineSurfaceChunk* chunk = chunks[i];
        engine::Bounds box = chunk->WorldBounds();
        box.Expand(ViewMargin);
        if (engine::Frustum::TestPlanesAABB(planes, box)) {
            _ordered.push_back({chunk->WorldBounds().SqrDistance(eye), chunk, i});
        }
    }
    std::sort(_ordered.begin(), _ordered.end(),
              [](const Ordered& a, const Ordered& b) { return a.distance < b.distance; });

    const auto size = static_cast<std::size_t>(std::max(0, budget));
    const MineCoinCulling culling(planes, eye, forward, projection);
    for (const Ordered& entry : _ordered) {
        for (const MineRenderInstance& coin : CacheOf(model, *entry.chunk).loose) {
            if (_instances.size() >= size) {
                break;
            }
            if (culling.Classify(coin) != MineCoinSize::Dropped) {
                _instances.push_back(coin);
                ++_looseCandidateCount;
            }
        }
    }
    for (const Ordered& entry : _ordered) {
        if (_instances.size() >= size) {
            break;
        }
        const std::vector<MineRenderInstance>& stacked = _cache[entry.chunk].instances;
        if (stacked.size() > size - _instances.size()) {
            continue;
        }
        _instances.insert(_instances.end(), stacked.begin(), stacked.end());
        _covered[entry.index] = stacked.empty() ? 0 : 1;
    }
    // Each chunk learns its coverage once, so a selection that changes nothing touches no renderer.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i]->SetCoinCoverage(_covered[i] != 0);
    }
}

} // namespace velmora
