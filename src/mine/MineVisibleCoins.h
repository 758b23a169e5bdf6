#pragma once

#include "mine/MineCoinCulling.h"
#include "mine/MineRenderInstance.h"

#include "engine/math/Matrix.h"

#include <optional>
#include <span>
#include <vector>

namespace velmora {

class MineCoinCandidates;

/// The processor's culling of the coin candidates for one view: the object-to-world matrices of the close and the
/// distant coins, each in candidate order. A chunk's stacked coins that the view takes or drops alike are judged
/// by the box of their centres and copied from their kept matrices; the others coin by coin. The work runs on
/// worker threads in pieces whose results are placed in candidate order, so the lists are the same as one thread's.
class MineVisibleCoins {
public:
    /// Where `Write` lays a list: its matrices in groups of `group`, each group `stride` slots after the one before
    /// from `first`, so that each group may start on an aligned slot.
    struct Layout {
        engine::Matrix4x4* first = nullptr;
        std::size_t group = 0;
        std::size_t stride = 0;
    };

    /// Culls the candidates for the view of `culling`, replacing both lists.
    void Cull(const MineCoinCulling& culling, const MineCoinCandidates& candidates);
    /// The first half of `Cull`: judges the candidates and counts both lists, writing no matrix.
    void Measure(const MineCoinCulling& culling, const MineCoinCandidates& candidates);
    /// The second half: writes the measured lists where the layouts say (room for `CloseCount` and `DistantCount`
    /// matrices), e.g. straight into the frame's device memory. The candidates must be the measured ones, unchanged.
    void Write(const MineCoinCandidates& candidates, const Layout& close, const Layout& distant);

    std::size_t CloseCount() const { return _closeCount; }
    std::size_t DistantCount() const { return _distantCount; }
    /// The lists of the last `Cull`.
    std::span<const engine::Matrix4x4> Close() const { return {_close.data(), _closeCount}; }
    std::span<const engine::Matrix4x4> Distant() const { return {_distant.data(), _distantCount}; }

private:
    /// Candidates `first` .. `last` - 1, judged together (`all`) or coin by coin; `matrices` holds their matrices or
    /// is null when they are made from the candidates. `close` and `distant` count what the piece draws, then where
    /// it starts in each list.
    struct Piece {
        std::size_t first;
        std::size_t last;
        std::optional<MineCoinSize> all;
        const engine::Matrix4x4* matrices;
        std::size_t close = 0;
        std::size_t distant = 0;
    };

    /// Adds the candidates `first` .. `last` - 1 as pieces of at most a few thousand coins.
    void AddPieces(std::size_t first, std::size_t last, std::optional<MineCoinSize> all,
                   const engine::Matrix4x4* matrices);
    void MeasurePiece(const MineCoinCulling& culling, std::span<const MineRenderInstance> coins, Piece& piece);
    void WritePiece(std::span<const MineRenderInstance> coins, const Piece& piece, const Layout& close,
                    const Layout& distant);

    std::vector<Piece> _pieces;
    /// Per candidate judged on its own, its `MineCoinSize`.
    std::vector<MineCoinSize> _sizes;
    /// `Cull`'s lists, grown, never shrunk, so a frame writes matrices without first clearing them.
    std::vector<engine::Matrix4x4> _close;
    std::vector<engine::Matrix4x4> _distant;
    std::size_t _closeCount = 0;
    std::size_t _distantCount = 0;
};

} // namespace velmora
