#include "mine/MineCoinCandidates.h"

#include "mine/MineCoinCulling.h"
#include "mine/MineCoinField.h"
#include "mine/MinePileModel.h"
#include "mine/MineSurfaceChunk.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace velmora {

namespace {

/// Chunks are tested for view with this margin (full size, m).
constexpr float ViewMargin = 0.6f;

/// Runs `work(i)` for every i below `count` on the worker threads.
template <typename Work> void ForEachIndex(std::size_t count, const Work& work) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            work(i);
        }
    });
}

} // namespace

MineCoinCandidates::Cache& MineCoinCandidates::CacheOf(const MinePileModel& model, const MineSurfaceChunk& chunk,
                                                       std::size_t index) {
    Cache& cache = _caches[index];
    if (cache.chunk == &chunk && cache.revision == chunk.Revision()) {
        return cache;
    }
    cache.chunk = &chunk;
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
    _distances.resize(chunks.size());
    _caches.resize(chunks.size());
    ForEachIndex(chunks.size(), [&](std::size_t i) {
        engine::Bounds box = chunks[i]->WorldBounds();
        box.Expand(ViewMargin);
        _distances[i] =
            engine::Frustum::TestPlanesAABB(planes, box) ? chunks[i]->WorldBounds().SqrDistance(eye) : -1.0f;
    });
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (_distances[i] >= 0.0f) {
            _ordered.push_back({_distances[i], i});
        }
    }
    std::sort(_ordered.begin(), _ordered.end(),
              [](const Ordered& a, const Ordered& b) { return a.distance < b.distance; });

    const MineCoinCulling culling(planes, eye, forward, projection);
    ForEachIndex(_ordered.size(), [&](std::size_t i) {
        const std::size_t index = _ordered[i].index;
        Cache& cache = CacheOf(model, *chunks[index], index);
        cache.shown.clear();
        for (const MineRenderInstance& coin : cache.loose) {
            if (culling.Classify(coin) != MineCoinSize::Dropped) {
                cache.shown.push_back(coin);
            }
        }
    });

    const auto size = static_cast<std::size_t>(std::max(0, budget));
    for (const Ordered& entry : _ordered) {
        const std::vector<MineRenderInstance>& shown = _caches[entry.index].shown;
        const std::size_t taken = std::min(shown.size(), size - _instances.size());
        _instances.insert(_instances.end(), shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(taken));
        _looseCandidateCount += static_cast<int>(taken);
    }
    for (const Ordered& entry : _ordered) {
        if (_instances.size() >= size) {
            break;
        }
        const std::vector<MineRenderInstance>& stacked = _caches[entry.index].instances;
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
