#include "coins/GranularPileModel.h"

#include "coins/PileGrid.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velmora {

namespace {

constexpr int MinimumSize = 8;
constexpr int MaximumSize = 128;
constexpr int MinimumCoinsPerColumn = 6;
// A prime larger than any grid's column count, so stepping by it visits every column before repeating one.
constexpr int SumFixStride = 7919;
// Room every column buffer gets beyond its initial coins, so the first inflows do not reallocate.
constexpr int ColumnHeadroom = 64;
constexpr std::size_t InitialSidePoseCapacity = 4096;
constexpr float MinimumPackedRise = 0.001f;
constexpr float LayerTolerance = 0.001f;

bool IsPositiveFinite(float value) {
    return value > 0.0f && std::isfinite(value);
}

// Maps a floored grid coordinate to -1 .. size so that far-away or not-a-number points stay off the grid
// without overflowing the index arithmetic.
int GridCoordinate(float floored, int size) {
    if (!(floored >= 0.0f)) {
        return -1;
    }
    return floored >= static_cast<float>(size) ? size : static_cast<int>(floored);
}

// Share of a column's coins the carpet relief gives it, 0 .. 1: two octaves of noise and a mound near (10, 20),
// over a relief that spans 28 noise units whatever the grid size.
float CarpetWeight(int x, int z, int size) {
    const float u = (static_cast<float>(x) + 0.5f) * 28.0f / static_cast<float>(size);
    const float v = (static_cast<float>(z) + 0.5f) * 28.0f / static_cast<float>(size);
    const float a = engine::Mathf::PerlinNoise(u * 0.13f + 13.7f, v * 0.13f + 47.3f);
    const float b = engine::Mathf::PerlinNoise(u * 0.34f + 91.1f, v * 0.34f + 7.6f);
    const float g = std::exp(-((u - 10.0f) * (u - 10.0f) + (v - 20.0f) * (v - 20.0f)) / 38.0f);
    return engine::Mathf::Clamp((a - 0.22f) * 1.65f + (b - 0.5f) * 0.22f + g * 0.18f, 0.0f, 1.0f);
}

} // namespace

int GranularPileModel::CheckedSize(int size, float pitch, float rise, int initialCoins, int firstId) {
    if (size < MinimumSize || size > MaximumSize) {
        throw std::out_of_range("size");
    }
    if (!IsPositiveFinite(pitch)) {
        throw std::out_of_range("pitch");
    }
    if (!IsPositiveFinite(rise)) {
        throw std::out_of_range("rise");
    }
    if (initialCoins < MinimumCoinsPerColumn * size * size || initialCoins > Goal) {
        throw std::out_of_range("initialCoins");
    }
    if (firstId < 0 || static_cast<std::int64_t>(firstId) + initialCoins > Goal) {
        throw std::out_of_range("firstId");
    }
    return size;
}

GranularPileModel::GranularPileModel(int size, float pitch, float rise, int initialCoins, int firstId,
                                     std::optional<std::span<const float>> supportHeights,
                                     std::optional<PileSupportGeometry> geometry)
    : _size(CheckedSize(size, pitch, rise, initialCoins, firstId)), _initialCoins(initialCoins), _firstId(firstId),
      _pitch(pitch), _rowPitch(PileGrid::RowPitch(pitch)), _rise(rise), _world(size * size),
      _counts(static_cast<std::size_t>(size * size)),
      _geometry(geometry ? std::move(*geometry) : PileSupportGeometry::SingleSurface(size * size, supportHeights)),
      _packedRise(rise), _initialSurfaceHeight(-std::numeric_limits<float>::infinity()) {
    if (_geometry.Starts().size() != static_cast<std::size_t>(size * size) + 1) {
        throw std::invalid_argument("Geometry does not match grid.");
    }
    const std::size_t layers = _geometry.Bases().size();
    _layerCounts.assign(layers, 0);
    _layerColumns.assign(layers, 0);
    _positions.assign(static_cast<std::size_t>(initialCoins), engine::Vector3{0.0f, 0.0f, 0.0f});
    _poseValid.assign(static_cast<std::size_t>(initialCoins), 0);
    _poses.assign(layers * ShellLayers, GranularCoinPose::Empty());
    _columnEasing.assign(static_cast<std::size_t>(size * size), 0);
    _columnPoseRevisions.assign(static_cast<std::size_t>(size * size), 0);
    _sidePoses.reserve(InitialSidePoseCapacity);
    _sideStarts.assign(layers + 1, 0);

    Fill();
    _remaining = initialCoins;
    SettleForSpawn();

    _initialLayers = _layerCounts;
    for (std::size_t layer = 0; layer < layers; ++layer) {
        if (_initialLayers[layer] > 0) {
            _initialSurfaceHeight = std::max(_initialSurfaceHeight, LayerCenter(static_cast<int>(layer)).y);
        }
    }
}

// Lays the initial carpet: per-column targets from the relief, fixed to sum to exactly the initial coins, then
// cut into the air spaces of each column and numbered column by column.
void GranularPileModel::Fill() {
    const int columns = _size * _size;
    const std::span<const int> starts = _geometry.Starts();
    const float mean = static_cast<float>(_initialCoins) / static_cast<float>(columns);
    const float amplitude = std::min(1.4f / _rise, 0.15f * mean);
    const int floorMean = static_cast<int>(std::floor(mean));

    std::vector<int> targets(static_cast<std::size_t>(columns));
    std::int64_t sum = 0;
    for (int i = 0; i < columns; ++i) {
        const float w = CarpetWeight(i % _size, i / _size, _size);
        targets[static_cast<std::size_t>(i)] = floorMean + engine::Mathf::RoundToInt((w - 0.5f) * amplitude);
        sum += targets[static_cast<std::size_t>(i)];
        for (int layer = starts[static_cast<std::size_t>(i)]; layer < starts[static_cast<std::size_t>(i) + 1];
             ++layer) {
            _layerColumns[static_cast<std::size_t>(layer)] = i;
        }
    }
    for (int column = 0; sum != _initialCoins; column = (column + SumFixStride) % columns) {
        const int step = sum < _initialCoins ? 1 : -1;
        targets[static_cast<std::size_t>(column)] += step;
        sum += step;
    }

    FillLayerCounts(targets);
    AssignIds();
}

void GranularPileModel::FillLayerCounts(std::span<const int> targets) {
    const std::span<const float> bases = _geometry.Bases();
    const std::span<const float> ceilings = _geometry.Ceilings();
    const int layers = LayerCount();

    // The carpet's top is level with rise * target above y = 0, so raised floors hold fewer coins and a layer under
    // a slab at most its air space.
    std::vector<float> fills(static_cast<std::size_t>(layers));
    double fillSum = 0.0;
    for (int layer = 0; layer < layers; ++layer) {
        const auto j = static_cast<std::size_t>(layer);
        const float top = _rise * static_cast<float>(targets[static_cast<std::size_t>(_layerColumns[j])]);
        fills[j] = std::max(0.0f, std::min(ceilings[j], top) - bases[j]);
        fillSum += fills[j];
    }
    _packedRise = std::max(MinimumPackedRise, static_cast<float>(fillSum / _initialCoins));
    // A coin may slide only when it ends lower than it started; with coins taller than twice the repose step a
    // single coin could hop back and forth between two columns for ever, and the pile would never settle.
    if (_packedRise * 0.5f > _pitch * PileGrid::ReposeSlope) {
        throw std::out_of_range("rise");
    }

    std::int64_t total = 0;
    for (int layer = 0; layer < layers; ++layer) {
        const auto j = static_cast<std::size_t>(layer);
        const float packed = std::floor(fills[j] / _packedRise);
        _layerCounts[j] = static_cast<float>(Capacity(layer)) < packed ? Capacity(layer) : static_cast<int>(packed);
        total += _layerCounts[j];
    }
    // Rounding leaves the layers a few coins short (or, rarely, over): hand them out one per layer in turn.
    for (int layer = 0; total < _initialCoins; layer = (layer + 1) % layers) {
        const auto j = static_cast<std::size_t>(layer);
        if (_layerCounts[j] < Capacity(layer) && (fills[j] > 0.0f || std::isinf(ceilings[j]))) {
            ++_layerCounts[j];
            ++total;
        }
    }
    for (int layer = 0; total > _initialCoins; layer = (layer + 1) % layers) {
        const auto j = static_cast<std::size_t>(layer);
        if (_layerCounts[j] > 0) {
            --_layerCounts[j];
            --total;
        }
    }
}

void GranularPileModel::AssignIds() {
    const std::span<const int> starts = _geometry.Starts();
    int nextId = _firstId;
    for (int c = 0; c < _size * _size; ++c) {
        const auto column = static_cast<std::size_t>(c);
        int count = 0;
        for (int layer = starts[column]; layer < starts[column + 1]; ++layer) {
            count += _layerCounts[static_cast<std::size_t>(layer)];
        }
        _counts[column] = count;
        _world.Reserve(c, count + ColumnHeadroom);
        for (int k = 0; k < count; ++k) {
            _world.Append(c, StoredPileCoin{nextId++});
        }
    }
}

void GranularPileModel::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    if (_world.IsCreated()) {
        _world.Dispose();
    }
    _counts = {};
    _layerCounts = {};
    _layerColumns = {};
    _positions = {};
    _poseValid = {};
    _poses = {};
    _easingColumns = {};
    _columnEasing = {};
    _poseVisit = {};
    _columnPoseRevisions = {};
    _sidePoses = {};
    _sideStarts = {};
    _initialLayers = {};
}

engine::Vector3 GranularPileModel::LayerCenter(int layer) const {
    CheckLayer(layer);
    const int column = _layerColumns[static_cast<std::size_t>(layer)];
    engine::Vector3 center = PileGrid::Center(column % _size, column / _size, _size, _pitch);
    center.y = _geometry.Bases()[static_cast<std::size_t>(layer)] +
               _packedRise * static_cast<float>(_layerCounts[static_cast<std::size_t>(layer)]);
    return center;
}

int GranularPileModel::FindLayer(int column, float height) const {
    CheckColumn(column);
    const std::span<const float> bases = _geometry.Bases();
    const std::span<const float> ceilings = _geometry.Ceilings();
    for (int layer = LayerEnd(column) - 1; layer >= LayerStart(column); --layer) {
        const auto j = static_cast<std::size_t>(layer);
        if (bases[j] - LayerTolerance <= height && height <= ceilings[j] + LayerTolerance) {
            return layer;
        }
    }
    return -1;
}

int GranularPileModel::TopLayer(int column) const {
    const int first = LayerStart(column);
    for (int layer = LayerEnd(column) - 1; layer > first; --layer) {
        if (_layerCounts[static_cast<std::size_t>(layer)] > 0) {
            return layer;
        }
    }
    return first;
}

int GranularPileModel::Capacity(int layer) const {
    const float ceiling = LayerCeiling(layer);
    if (std::isinf(ceiling)) {
        return _initialCoins;
    }
    return std::max(0, engine::Mathf::FloorToInt((ceiling - LayerBase(layer)) / _packedRise + 0.0001f));
}

int GranularPileModel::BufferOffset(int layer) const {
    int offset = 0;
    for (int below = LayerStart(LayerColumn(layer)); below < layer; ++below) {
        offset += _layerCounts[static_cast<std::size_t>(below)];
    }
    return offset;
}

bool GranularPileModel::TryCell(const engine::Vector3& local, int& index) const {
    const int z =
        GridCoordinate(std::floor((local.z + _rowPitch * static_cast<float>(_size) * 0.5f) / _rowPitch), _size);
    const float shift = PileGrid::IsShiftedRow(z) ? 0.5f : 0.0f;
    const int x = GridCoordinate(
        std::floor((local.x + _pitch * (static_cast<float>(_size) + 0.5f) * 0.5f) / _pitch - shift), _size);
    index = x + z * _size;
    return x >= 0 && x < _size && z >= 0 && z < _size;
}

void GranularPileModel::AdvanceRevision(int steps) {
    // Wraps instead of overflowing; readers only compare revisions for equality.
    _revision = static_cast<int>(static_cast<std::uint32_t>(_revision) + static_cast<std::uint32_t>(steps));
}

} // namespace velmora
