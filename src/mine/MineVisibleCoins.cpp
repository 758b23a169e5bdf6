#include "mine/MineVisibleCoins.h"

#include "mine/MineCoinCulling.h"

#include <tbb/parallel_for.h>

#include <algorithm>

namespace velmora {

namespace {

/// Candidates culled together by one task.
constexpr std::size_t BlockSize = 2048;

} // namespace

void MineVisibleCoins::Cull(const MineCoinCulling& culling, std::span<const MineRenderInstance> candidates) {
    const std::size_t count = candidates.size();
    const std::size_t blocks = (count + BlockSize - 1) / BlockSize;
    _sizes.resize(count);
    _closeStarts.assign(blocks + 1, 0);
    _distantStarts.assign(blocks + 1, 0);
    // First the sizes and each block's counts, then the matrices at the offsets the counts give.
    tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t block) {
        std::size_t close = 0;
        std::size_t distant = 0;
        const std::size_t end = std::min(count, (block + 1) * BlockSize);
        for (std::size_t i = block * BlockSize; i < end; ++i) {
            const MineCoinSize size = culling.Classify(candidates[i]);
            _sizes[i] = static_cast<unsigned char>(size);
            close += size == MineCoinSize::Close ? 1 : 0;
            distant += size == MineCoinSize::Distant ? 1 : 0;
        }
        _closeStarts[block + 1] = close;
        _distantStarts[block + 1] = distant;
    });
    for (std::size_t block = 0; block < blocks; ++block) {
        _closeStarts[block + 1] += _closeStarts[block];
        _distantStarts[block + 1] += _distantStarts[block];
    }
    _closeCount = _closeStarts[blocks];
    _distantCount = _distantStarts[blocks];
    if (_close.size() < _closeCount) {
        _close.resize(_closeCount);
    }
    if (_distant.size() < _distantCount) {
        _distant.resize(_distantCount);
    }
    tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t block) {
        std::size_t close = _closeStarts[block];
        std::size_t distant = _distantStarts[block];
        const std::size_t end = std::min(count, (block + 1) * BlockSize);
        for (std::size_t i = block * BlockSize; i < end; ++i) {
            const auto size = static_cast<MineCoinSize>(_sizes[i]);
            if (size == MineCoinSize::Close) {
                _close[close++] = candidates[i].Matrix();
            } else if (size == MineCoinSize::Distant) {
                _distant[distant++] = candidates[i].Matrix();
            }
        }
    });
}

} // namespace velmora
