#include "mine/MineVisibleCoins.h"

#include "mine/MineCoinCandidates.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace velmora {

namespace {

/// Candidates one piece holds at most.
constexpr std::size_t PieceSize = 2048;

/// Runs `work(piece)` for every piece on the worker threads.
template <typename Work> void ForEachPiece(std::size_t count, const Work& work) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
            work(i);
        }
    });
}

} // namespace

void MineVisibleCoins::AddPieces(std::size_t first, std::size_t last, std::optional<MineCoinSize> all,
                                 const engine::Matrix4x4* matrices) {
    for (std::size_t start = first; start < last; start += PieceSize) {
        const std::size_t end = std::min(last, start + PieceSize);
        _pieces.push_back({start, end, all, matrices == nullptr ? nullptr : matrices + (start - first)});
    }
}

void MineVisibleCoins::Measure(const MineCoinCulling& culling, std::span<const MineRenderInstance> coins,
                               Piece& piece) {
    const std::size_t count = piece.last - piece.first;
    if (piece.all) {
        piece.close = *piece.all == MineCoinSize::Close ? count : 0;
        piece.distant = *piece.all == MineCoinSize::Distant ? count : 0;
        return;
    }
    for (std::size_t i = piece.first; i < piece.last; ++i) {
        const MineCoinSize size = culling.Classify(coins[i]);
        _sizes[i] = size;
        piece.close += size == MineCoinSize::Close ? 1 : 0;
        piece.distant += size == MineCoinSize::Distant ? 1 : 0;
    }
}

void MineVisibleCoins::Write(std::span<const MineRenderInstance> coins, const Piece& piece) {
    if (piece.all && piece.matrices != nullptr) {
        if (*piece.all != MineCoinSize::Dropped) {
            const bool close = *piece.all == MineCoinSize::Close;
            std::copy(piece.matrices, piece.matrices + (piece.last - piece.first),
                      (close ? _close : _distant).begin() +
                          static_cast<std::ptrdiff_t>(close ? piece.close : piece.distant));
        }
        return;
    }
    const auto matrix = [&](std::size_t i) {
        return piece.matrices != nullptr ? piece.matrices[i - piece.first] : coins[i].Matrix();
    };
    std::size_t close = piece.close;
    std::size_t distant = piece.distant;
    for (std::size_t i = piece.first; i < piece.last; ++i) {
        const MineCoinSize size = piece.all ? *piece.all : _sizes[i];
        if (size == MineCoinSize::Close) {
            _close[close++] = matrix(i);
        } else if (size == MineCoinSize::Distant) {
            _distant[distant++] = matrix(i);
        }
    }
}

void MineVisibleCoins::Cull(const MineCoinCulling& culling, const MineCoinCandidates& candidates) {
    const std::span<const MineRenderInstance> coins = candidates.Instances();
    _pieces.clear();
    _sizes.resize(coins.size());
    std::size_t next = 0;
    for (const MineCoinCandidates::Run& run : candidates.Runs()) {
        AddPieces(next, run.first, std::nullopt, nullptr);
        next = run.first + run.count;
        AddPieces(run.first, next, culling.ClassifyAll(run.centres, run.scale), run.matrices);
    }
    AddPieces(next, coins.size(), std::nullopt, nullptr);

    // First each piece's counts, then its matrices at the places the counts give.
    ForEachPiece(_pieces.size(), [&](std::size_t i) { Measure(culling, coins, _pieces[i]); });
    _closeCount = 0;
    _distantCount = 0;
    for (Piece& piece : _pieces) {
        piece.close = std::exchange(_closeCount, _closeCount + piece.close);
        piece.distant = std::exchange(_distantCount, _distantCount + piece.distant);
    }
    if (_close.size() < _closeCount) {
        _close.resize(_closeCount);
    }
    if (_distant.size() < _distantCount) {
        _distant.resize(_distantCount);
    }
    ForEachPiece(_pieces.size(), [&](std::size_t i) { Write(coins, _pieces[i]); });
}

} // namespace velmora
