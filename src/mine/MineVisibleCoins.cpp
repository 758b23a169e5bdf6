#include "mine/MineVisibleCoins.h"

#include "mine/MineCoinCandidates.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <limits>
#include <utility>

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

/// Writes matrices one after another into a layout from list place `at` on, passing over the gaps between groups.
class LayoutWriter {
public:
    LayoutWriter(const MineVisibleCoins::Layout& layout, std::size_t at)
        : _gap(layout.stride - layout.group), _group(layout.group),
          _next(layout.first + at / layout.group * layout.stride + at % layout.group),
          _left(layout.group - at % layout.group) {}

    void Put(const engine::Matrix4x4& matrix) {
        NextGroupWhenFull();
        *_next++ = matrix;
        --_left;
    }

    void Copy(const engine::Matrix4x4* from, std::size_t count) {
        while (count > 0) {
            NextGroupWhenFull();
            const std::size_t taken = std::min(count, _left);
            _next = std::copy(from, from + taken, _next);
            _left -= taken;
            from += taken;
            count -= taken;
        }
    }

private:
    void NextGroupWhenFull() {
        if (_left == 0) {
            _next += _gap;
            _left = _group;
        }
    }

    std::size_t _gap;
    std::size_t _group;
    engine::Matrix4x4* _next;
    std::size_t _left;
};

} // namespace

void MineVisibleCoins::AddPieces(std::size_t first, std::size_t last, std::optional<MineCoinSize> all,
                                 const engine::Matrix4x4* matrices) {
    for (std::size_t start = first; start < last; start += PieceSize) {
        const std::size_t end = std::min(last, start + PieceSize);
        _pieces.push_back({start, end, all, matrices == nullptr ? nullptr : matrices + (start - first)});
    }
}

void MineVisibleCoins::MeasurePiece(const MineCoinCulling& culling, std::span<const MineRenderInstance> coins,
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

void MineVisibleCoins::WritePiece(std::span<const MineRenderInstance> coins, const Piece& piece, const Layout& close,
                                  const Layout& distant) {
    if (piece.all && piece.matrices != nullptr) {
        if (*piece.all != MineCoinSize::Dropped) {
            const bool near = *piece.all == MineCoinSize::Close;
            LayoutWriter(near ? close : distant, near ? piece.close : piece.distant)
                .Copy(piece.matrices, piece.last - piece.first);
        }
        return;
    }
    const auto matrix = [&](std::size_t i) {
        return piece.matrices != nullptr ? piece.matrices[i - piece.first] : coins[i].Matrix();
    };
    LayoutWriter closeWriter(close, piece.close);
    LayoutWriter distantWriter(distant, piece.distant);
    for (std::size_t i = piece.first; i < piece.last; ++i) {
        const MineCoinSize size = piece.all ? *piece.all : _sizes[i];
        if (size == MineCoinSize::Close) {
            closeWriter.Put(matrix(i));
        } else if (size == MineCoinSize::Distant) {
            distantWriter.Put(matrix(i));
        }
    }
}

void MineVisibleCoins::Measure(const MineCoinCulling& culling, const MineCoinCandidates& candidates) {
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

    // First each piece's counts, then (in `Write`) its matrices at the places the counts give.
    ForEachPiece(_pieces.size(), [&](std::size_t i) { MeasurePiece(culling, coins, _pieces[i]); });
    _closeCount = 0;
    _distantCount = 0;
    for (Piece& piece : _pieces) {
        piece.close = std::exchange(_closeCount, _closeCount + piece.close);
        piece.distant = std::exchange(_distantCount, _distantCount + piece.distant);
    }
}

void MineVisibleCoins::Write(const MineCoinCandidates& candidates, const Layout& close, const Layout& distant) {
    const std::span<const MineRenderInstance> coins = candidates.Instances();
    ForEachPiece(_pieces.size(), [&](std::size_t i) { WritePiece(coins, _pieces[i], close, distant); });
}

void MineVisibleCoins::Cull(const MineCoinCulling& culling, const MineCoinCandidates& candidates) {
    Measure(culling, candidates);
    if (_close.size() < _closeCount) {
        _close.resize(_closeCount);
    }
    if (_distant.size() < _distantCount) {
        _distant.resize(_distantCount);
    }
    constexpr std::size_t Whole = std::numeric_limits<std::size_t>::max();
    Write(candidates, Layout{_close.data(), Whole, Whole}, Layout{_distant.data(), Whole, Whole});
}

} // namespace velmora
