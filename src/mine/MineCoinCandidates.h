#pragma once

#include "mine/MineRenderInstance.h"

#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix.h"

#include <array>
#include <span>
#include <vector>

namespace velmora {

class MinePileModel;
class MineSurfaceChunk;

/// The coins the renderer may draw, picked from the chunks in view, nearest first, within a budget: every coin of
/// a loose stack (1 to 3 coins) first, then the top four coins of each other stack, a whole chunk at a time (a chunk
/// too large for the room left is passed over for smaller ones farther away). Sets each chunk's coin coverage to
/// match. Poses are cached per chunk and, when the chunk was rebuilt, made again only for the stacks whose coins or
/// edge neighbours changed; each chunk's stacked coins also keep their matrices and the box of their centres, so the
/// culling can take a chunk at once. A chunk whose cached coins already sit where the last selection put them is not
/// copied again.
class MineCoinCandidates {
public:
    /// A coin's diameter in grid pitches.
    static constexpr float CoinDiameter = 1.5f;
    /// Coins drawn of a stack at most, from the top.
    static constexpr int DrawnLayers = 4;

    /// The stretch of `Instances` that one chunk's stacked coins fill, valid until the next selection.
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
        /// The object-to-world matrix of each coin of the stretch, in order.
        const engine::Matrix4x4* matrices = nullptr;
        /// The box of the coins' centres.
        engine::Bounds centres;
        /// The coins' common scale (m).
        float scale = 0.0f;
    };

    /// A stretch of `Instances`: its first index and length.
    struct Stretch {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    /// Picks again for a camera at `eye` looking along unit `forward` with the given planes and projection
    /// (pixels per metre at 1 m); at most `budget` candidates.
    void Select(const MinePileModel& model, std::span<MineSurfaceChunk* const> chunks,
                const engine::FrustumPlanes& planes, const engine::Vector3& eye, const engine::Vector3& forward,
                float projection, int budget);

    const std::vector<MineRenderInstance>& Instances() const { return _instances; }
    /// The stacked chunks' stretches of `Instances`, in order; the loose coins come before the first.
    std::span<const Run> Runs() const { return _runs; }
    /// The stretches of `Instances` that the last selection wrote, in order; the rest holds what the selection
    /// before it left there, so a copy kept elsewhere needs only these.
    std::span<const Stretch> Written() const { return _written; }
    /// Loose coins accepted at the last selection.
    int LooseCandidateCount() const { return _looseCandidateCount; }

private:
    /// What a stack's drawn poses are made of: its length, the identities of its top coins and the lengths of its
    /// four edge neighbours (their heights tilt the coins). Equal states give equal poses.
    struct StackState {
        int count = -1;
        std::array<int, DrawnLayers> top{};
        std::array<int, 4> sides{};
        friend bool operator==(const StackState&, const StackState&) = default;
    };
    /// What every selection reads comes first, what only a rebuild reads last.
    struct Cache {
        const MineSurfaceChunk* chunk = nullptr;
        int revision = -1;
        /// Where selection number `placedIn` copied `instances` into the candidates (0: never since the rebuild).
        unsigned placedIn = 0;
        std::size_t placedAt = 0;
        /// The coins of the loose cells and the box of their centres.
        std::vector<MineRenderInstance> loose;
        engine::Bounds looseCentres;
        /// The stacked coins of the non-loose cells with their matrices and the box of their centres.
        std::vector<MineRenderInstance> instances;
        std::vector<engine::Matrix4x4> matrices;
        engine::Bounds centres;
        /// Per cell of the chunk: the state its poses were made from and `DrawnLayers` pose slots.
        std::vector<StackState> states;
        std::vector<MineRenderInstance> poses;
    };
    /// A chunk in view: its squared distance from the eye and its index among the chunks.
    struct Ordered {
        float distance;
        std::size_t index;
    };

    /// Adds a written stretch to `_written`, joined to the last one where they meet.
    void Wrote(std::size_t first, std::size_t count);
    /// Makes the cache of `chunk` match its current revision.
    void Rebuild(const MinePileModel& model, const MineSurfaceChunk& chunk, Cache& cache) const;

    std::vector<MineRenderInstance> _instances;
    std::vector<Run> _runs;
    std::vector<Ordered> _ordered;
    /// Indices of the chunks in view whose caches are behind their revision.
    std::vector<std::size_t> _stale;
    /// This selection's loose coins, and the caches whose stacked coins must be copied into place.
    std::vector<MineRenderInstance> _loose;
    std::vector<const Cache*> _copies;
    std::vector<Stretch> _written;
    std::vector<char> _covered;
    /// Per chunk, in the order of the chunk list: its cache, and the number of loose coins the cache holds.
    std::vector<Cache> _caches;
    std::vector<int> _looseCounts;
    int _looseCandidateCount = 0;
    /// Selections made so far.
    unsigned _selection = 0;
};

} // namespace velmora
