#pragma once

#include "mine/MineRenderInstance.h"

#include "engine/math/Matrix.h"

#include <span>
#include <vector>

namespace velmora {

class MineCoinCulling;

/// The processor's culling of the coin candidates for one view: the object-to-world matrices of the close and the
/// distant coins, each in candidate order. Blocks of candidates are culled on worker threads and their results
/// placed in block order, so the lists are the same as one thread's.
class MineVisibleCoins {
public:
    /// Culls `candidates` for the view of `culling`, replacing both lists.
    void Cull(const MineCoinCulling& culling, std::span<const MineRenderInstance> candidates);

    std::span<const engine::Matrix4x4> Close() const { return {_close.data(), _closeCount}; }
    std::span<const engine::Matrix4x4> Distant() const { return {_distant.data(), _distantCount}; }

private:
    /// Per candidate, its `MineCoinSize`.
    std::vector<unsigned char> _sizes;
    /// Per block, where its close and distant coins start in the lists.
    std::vector<std::size_t> _closeStarts;
    std::vector<std::size_t> _distantStarts;
    /// Grown, never shrunk, so a frame writes matrices without first clearing them.
    std::vector<engine::Matrix4x4> _close;
    std::vector<engine::Matrix4x4> _distant;
    std::size_t _closeCount = 0;
    std::size_t _distantCount = 0;
};

} // namespace velmora
