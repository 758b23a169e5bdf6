/*
 * Chooses the coins to draw for one view within a budget. Select keeps the chunks in view, orders
 * them from near to far, and has Rebuild refresh, on worker threads, the caches whose chunk has
 * changed. Loose coins then fill the front of one instance array, and the stacked coins of whole
 * chunks follow while they fit. Caches persist between selections, so poses are remade and
 * instances copied only where something differs. Finally each chunk is told whether its stacked
 * coins were taken.
 */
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

/// How many entries ahead the passes over the chunks fetch the memory they will read: the chunks and caches lie
/// all over the heap, and waiting for each in turn costs more than the work on it.
constexpr std::size_t Ahead = 8;

/// Asks for the cache lines of `count` bytes from `address` without waiting for them.
void Prefetch(const void* address, std::size_t count) {
    for (std::size_t offset = 0; offset < count; offset += 64) {
        __builtin_prefetch(static_cast<const char*>(address) + offset);
    }
}

/// Grows `box` to hold `point`, or makes it just the point when it is the `first`.
void Include(engine::Bounds& box, bool first, const engine::Vector3& point) {
    // The caches reuse their boxes without clearing them, so the first point has to replace
    // whatever the last rebuild left.
    if (first) {
        box = engine::Bounds{point, engine::Vec3::Zero};
    } else {
        box.Encapsulate(point);
    }
}

} // namespace

// Runs on several threads at once: it only reads the model and the chunk, and writes nothing but
// the cache it is given.
void MineCoinCandidates::Rebuild(const MinePileModel& model, const MineSurfaceChunk& chunk, Cache& cache) const {
    const std::vector<int>& cells = chunk.Cells();
    // A cache belongs to a position in the chunk list, so another chunk may turn up there; its
    // states and poses then start afresh. Cell c owns the DrawnLayers slots from c * DrawnLayers
    // on.
    if (cache.chunk != &chunk) {
        cache.chunk = &chunk;
        cache.states.assign(cells.size(), StackState{});
        cache.poses.assign(cells.size() * DrawnLayers, MineRenderInstance{});
    }
    cache.instances.clear();
    cache.matrices.clear();
    cache.loose.clear();
    const float size = model.Pitch() * CoinDiameter;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const int cell = cells[c];
        const std::span<const int> stack = model.Stack(cell);
        StackState state;
        state.count = static_cast<int>(stack.size());
        const int drawn = std::min(DrawnLayers, state.count);
        for (int k = 0; k < drawn; ++k) {
            // Layers count from the top: in a stack of 5, k = 0 reads index 4 and k = 1 reads
            // index 3.
            state.top[k] = stack[stack.size() - 1 - static_cast<std::size_t>(k)];
        }
        for (int direction = 0; direction < 4; ++direction) {
            const int neighbour = model.Neighbour(cell, direction);
            // Neighbour heights are part of the state, so a cell's poses are remade when only the
            // stack beside it changes. -1 marks a missing neighbour, as distinct from an empty one
            // with 0.
            state.sides[direction] = neighbour < 0 ? -1 : model.Count(neighbour);
        }
        MineRenderInstance* const slots = &cache.poses[c * DrawnLayers];
        if (!(state == cache.states[c])) {
            for (int k = 0; k < drawn; ++k) {
                slots[k] = MineRenderInstance(model.Pose(cell, k), size);
            }
            cache.states[c] = state;
        }
        // The whole stack's height decides, not the number of layers drawn. Low stacks go to the
        // loose list, which Select can judge coin by coin; an empty cell also ends here and adds
        // nothing.
        if (state.count <= MineCoinField::LooseLayers) {
            for (int k = 0; k < drawn; ++k) {
                // Include must come before the push, since an empty list is what marks the first
                // point.
                Include(cache.looseCentres, cache.loose.empty(), slots[k].Position());
                cache.loose.push_back(slots[k]);
            }
            continue;
        }
        for (int k = 0; k < drawn; ++k) {
            Include(cache.centres, cache.instances.empty(), slots[k].Position());
            // Instances and matrices are filled in step, so the same index means the same coin in
            // both.
            cache.instances.push_back(slots[k]);
            cache.matrices.push_back(slots[k].Matrix());
        }
    }
    cache.revision = chunk.Revision();
    cache.placedIn = 0;
}

// Records a changed range of the instance array and joins it to the last one when they touch: 0 to
// 99 followed by 40 more from 100 becomes one range of 140. Empty writes leave no entry.
void MineCoinCandidates::Wrote(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (!_written.empty() && _written.back().first + _written.back().count == first) {
        _written.back().count += count;
    } else {
        _written.push_back({first, count});
    }
}

void MineCoinCandidates::Select(const MinePileModel& model, std::span<MineSurfaceChunk* const> chunks,
                                const engine::FrustumPlanes& planes, const engine::Vector3& eye,
                                const engine::Vector3& forward, float projection, int budget) {
    ++_selection;
    _ordered.clear();
    _runs.clear();
    _stale.clear();
    _loose.clear();
    _copies.clear();
    _written.clear();
    _covered.assign(chunks.size(), 0);
    _caches.resize(chunks.size());
    _looseCounts.resize(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i + Ahead < chunks.size()) {
            Prefetch(&chunks[i + Ahead]->WorldBounds(), sizeof(engine::Bounds));
        }
        engine::Bounds box = chunks[i]->WorldBounds();
        box.Expand(ViewMargin);
        // The margin serves the view test only; the distance on the next line uses the chunk's
        // true bounds.
        if (engine::Frustum::TestPlanesAABB(planes, box)) {
            _ordered.push_back({chunks[i]->WorldBounds().SqrDistance(eye), i});
        }
    }
    // Nearest first, so that the budget goes to close chunks before distant ones.
    std::sort(_ordered.begin(), _ordered.end(),
              [](const Ordered& a, const Ordered& b) { return a.distance < b.distance; });

    for (std::size_t i = 0; i < _ordered.size(); ++i) {
        if (i + Ahead < _ordered.size()) {
            Prefetch(&_caches[_ordered[i + Ahead].index], sizeof(Cache));
            Prefetch(&chunks[_ordered[i + Ahead].index]->WorldBounds(), sizeof(engine::Bounds));
        }
        const Ordered& entry = _ordered[i];
        const Cache& cache = _caches[entry.index];
        // Only chunks in view are checked; one that changes out of sight keeps its old cache until
        // a selection sees it again.
        if (cache.chunk != chunks[entry.index] || cache.revision != chunks[entry.index]->Revision()) {
            _stale.push_back(entry.index);
        }
    }
    // Rebuilt chunks make their poses on the worker threads; everything else is a few copies.
    if (!_stale.empty()) {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, _stale.size()),
                          [&](const tbb::blocked_range<std::size_t>& range) {
                              // Each stale index occurs once, so every task writes its own cache
                              // and its own loose count and no lock is needed. The loop has
                              // finished before the caches are read below.
                              for (std::size_t i = range.begin(); i != range.end(); ++i) {
                                  Cache& cache = _caches[_stale[i]];
                                  Rebuild(model, *chunks[_stale[i]], cache);
                                  _looseCounts[_stale[i]] = static_cast<int>(cache.loose.size());
                              }
                          });
    }

    // A negative budget becomes 0; converted directly, it would turn into a huge unsigned size.
    const auto size = static_cast<std::size_t>(std::max(0, budget));
    const float scale = model.Pitch() * CoinDiameter;
    const MineCoinCulling culling(planes, eye, forward, projection);
    for (std::size_t i = 0; i < _ordered.size(); ++i) {
        if (_loose.size() >= size) {
            break;
        }
        if (i + Ahead < _ordered.size()) {
            const std::vector<MineRenderInstance>& ahead = _caches[_ordered[i + Ahead].index].loose;
            Prefetch(ahead.data(), ahead.size() * sizeof(MineRenderInstance));
        }
        const Ordered& entry = _ordered[i];
        if (_looseCounts[entry.index] == 0) {
            continue;
        }
        // A chunk's loose coins that the view takes or drops alike are judged together.
        const Cache& cache = _caches[entry.index];
        const std::optional<MineCoinSize> all = culling.ClassifyAll(cache.looseCentres, scale);
        if (all == MineCoinSize::Dropped) {
            continue;
        }
        // The list is cut where the budget ends: with room for 10 more and 30 loose coins in the
        // chunk, the first 10 are taken.
        if (all) {
            const std::size_t taken = std::min(cache.loose.size(), size - _loose.size());
            _loose.insert(_loose.end(), cache.loose.begin(), cache.loose.begin() + static_cast<std::ptrdiff_t>(taken));
            continue;
        }
        for (const MineRenderInstance& coin : cache.loose) {
            if (_loose.size() >= size) {
                break;
            }
            if (culling.Classify(coin) != MineCoinSize::Dropped) {
                _loose.push_back(coin);
            }
        }
    }
    _looseCandidateCount = static_cast<int>(_loose.size());

    std::size_t at = _loose.size();
    for (const Ordered& entry : _ordered) {
        if (at >= size) {
            break;
        }
        Cache& cache = _caches[entry.index];
        const std::size_t count = cache.instances.size();
        // Stacked coins are taken by whole chunks or not at all. One that is too large is passed
        // over, but a farther one may still fit: with a budget of 1000 and 900 used, a chunk of
        // 150 is skipped and a following one of 80 goes in at 900.
        if (count > size - at) {
            continue;
        }
        _covered[entry.index] = count > 0 ? 1 : 0;
        if (count == 0) {
            continue;
        }
        // A chunk that sat at offset 1200 in selection 7 and lands there again in selection 8
        // needs no copy. One more loose coin shifts the chunks behind it, and they are copied
        // again.
        if (cache.placedIn + 1 != _selection || cache.placedAt != at) {
            _copies.push_back(&cache);
        }
        cache.placedAt = at;
        cache.placedIn = _selection;
        // The run borrows the cache's matrices, so it holds only until the next selection, which
        // may rebuild them.
        _runs.push_back({at, count, cache.matrices.data(), cache.centres, scale});
        at += count;
    }
    // Stacked coins already in place from the last selection stay; the rest is copied over.
    _instances.resize(at);
    std::copy(_loose.begin(), _loose.end(), _instances.begin());
    Wrote(0, _loose.size());
    for (const Cache* cache : _copies) {
        std::copy(cache->instances.begin(), cache->instances.end(),
                  _instances.begin() + static_cast<std::ptrdiff_t>(cache->placedAt));
        Wrote(cache->placedAt, cache->instances.size());
    }
    // Each chunk learns its coverage once, so a selection that changes nothing touches no renderer.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i + Ahead < chunks.size()) {
            // The coverage flags sit right after the bounds.
            Prefetch(&chunks[i + Ahead]->WorldBounds(), sizeof(engine::Bounds) + 8);
        }
        // Chunks out of view or passed over for lack of room get false here, as do those without
        // stacked coins.
        chunks[i]->SetCoinCoverage(_covered[i] != 0);
    }
}

} // namespace velmora
