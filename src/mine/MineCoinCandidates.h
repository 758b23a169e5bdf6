#pragma once

#include "mine/MineRenderInstance.h"

#include "engine/math/Frustum.h"

#include <span>
#include <vector>

namespace velmora {

class MinePileModel;
class MineSurfaceChunk;

/// The coins the renderer may draw, picked from the chunks in view, nearest first, within a budget: every coin of
/// a loose stack (1 to 3 coins) first, then the top four coins of each other stack, a whole chunk at a time (a chunk
/// too large for the room left is passed over for smaller ones farther away). Sets each chunk's coin coverage to
/// match. Poses are cached per chunk and made again only when the chunk was rebuilt. The per-chunk work (view
/// tests, pose caches, loose-coin culling) runs on worker threads; the results are merged in chunk order, so they
/// are the same as one thread's.
class MineCoinCandidates {
public:
    /// A coin's diameter in grid pitches.
    static constexpr float CoinDiameter = 1.5f;
    /// Coins drawn of a stack at most, from the top.
    static constexpr int DrawnLayers = 4;

    /// Picks again for a camera at `eye` looking along unit `forward` with the given planes and projection
    /// (pixels per metre at 1 m); at most `budget` candidates.
    void Select(const MinePileModel& model, std::span<MineSurfaceChunk* const> chunks,
                const engine::FrustumPlanes& planes, const engine::Vector3& eye, const engine::Vector3& forward,
                float projection, int budget);

    const std::vector<MineRenderInstance>& Instances() const { return _instances; }
    /// Loose coins accepted at the last selection.
    int LooseCandidateCount() const { return _looseCandidateCount; }

private:
    struct Cache {
        const MineSurfaceChunk* chunk = nullptr;
        int revision = -1;
        std::vector<MineRenderInstance> instances;
        std::vector<MineRenderInstance> loose;
        /// The loose coins that pass this selection's view, before the budget.
        std::vector<MineRenderInstance> shown;
    };
    /// A chunk in view: its squared distance from the eye and its index among the chunks.
    struct Ordered {
        float distance;
        std::size_t index;
    };

    /// The cache of the chunk at `index`, its poses made again when the chunk was rebuilt since.
    Cache& CacheOf(const MinePileModel& model, const MineSurfaceChunk& chunk, std::size_t index);

    std::vector<MineRenderInstance> _instances;
    /// Per chunk: its squared distance from the eye, or a negative value when out of view.
    std::vector<float> _distances;
    std::vector<Ordered> _ordered;
    std::vector<char> _covered;
    /// Per chunk, in the order of the chunk list.
    std::vector<Cache> _caches;
    int _looseCandidateCount = 0;
};

} // namespace velmora
