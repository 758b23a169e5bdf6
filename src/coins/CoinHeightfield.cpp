/*
 * Keeps the heightfield's coin counts: it spreads the initial coins over the grid, removes them
 * singly or by sphere, and restores them from a density string. SetUp must run after construction
 * and after every change of settings. The per-cell counts and _totalRemaining describe the same
 * coins, so each operation updates both. Removal leaves the shown heights for later settling,
 * while releasing the last coin or loading a string snaps the surface and rebuilds it at once.
 */
#include "coins/CoinHeightfield.h"

#include "coins/DensityString.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velmora {

namespace {

constexpr int MinimumGridSize = 4;
constexpr float MinimumCellSize = 0.25f;
constexpr float MinimumColliderInterval = 0.05f;
// A prime stride, so the remainder of the initial counts is spread over the whole grid.
constexpr int RemainderStride = 7919;

// The other methods divide by the cell size and clamp indices to 0 .. cells - 1, so they rely on
// these minimums. A grid of 2 by 100 becomes 4 by 100.
CoinHeightfieldSettings Raised(CoinHeightfieldSettings settings) {
    settings.gridSizeX = std::max(MinimumGridSize, settings.gridSizeX);
    settings.gridSizeZ = std::max(MinimumGridSize, settings.gridSizeZ);
    settings.cellSize = std::max(MinimumCellSize, settings.cellSize);
    settings.colliderRefreshInterval = std::max(MinimumColliderInterval, settings.colliderRefreshInterval);
    return settings;
}

} // namespace

CoinHeightfield::CoinHeightfield(CoinHeightfieldSettings settings) : _settings(Raised(std::move(settings))) {}

void CoinHeightfield::SetSettings(CoinHeightfieldSettings settings) {
    _settings = Raised(std::move(settings));
    // The old counts stay in memory until SetUp runs again. Until then RemoveSphere,
    // TryDecodeDensity and DensityFraction turn calls away by this flag.
    _initialized = false;
}

void CoinHeightfield::SetUp() {
    const auto cells = static_cast<std::size_t>(CellCount());
    _remainingCoins.assign(cells, 0);
    _initialCoins.assign(cells, 0);
    _initialHeights.assign(cells, 0.0f);
    GenerateInitialPile();
    _totalRemaining = TotalCoins;
    // The shown heights are copied after the pile is generated, so a new field starts at its full
    // height with nothing to settle, and the rebuild below already sees them.
    _visualHeights = _initialHeights;
    _settleAccumulator = 0.0f;
    _coverageDirty = false;
    RebuildSurface();
    _initialized = true;
}

void CoinHeightfield::GenerateInitialPile() {
    const int sizeX = _settings.gridSizeX;
    const int cells = CellCount();
    float total = 0.0f;
    for (int z = 0; z < _settings.gridSizeZ; ++z) {
        for (int x = 0; x < sizeX; ++x) {
            const float h = _settings.MoundHeight(x, z);
            _initialHeights[static_cast<std::size_t>(x + z * sizeX)] = h;
            total += h;
        }
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < _initialCoins.size(); ++i) {
        // Each cell gets its height's share of all coins: a cell with 0.0001 of the summed height
        // receives about 100, rounded down.
        const int count = engine::Mathf::FloorToInt(_initialHeights[i] / total * static_cast<float>(TotalCoins));
        _initialCoins[i] = count;
        sum += count;
    }
    // Flooring leaves a few coins over; they go one per cell from the seed's cell along a prime stride. Float
    // rounding could in principle overshoot instead, so that is taken back the same way.
    int cell = static_cast<int>(std::llabs(static_cast<long long>(_settings.randomSeed)) % cells);
    // Runs until the sum is exact, because the save check compares it with TotalCoins without
    // tolerance. On 10,000 cells, a start at cell 10 goes on to 7,929 and then 5,848.
    while (sum != TotalCoins) {
        auto& count = _initialCoins[static_cast<std::size_t>(cell)];
        if (sum < TotalCoins) {
            ++count;
            ++sum;
        } else if (count > 0) {
            --count;
            --sum;
        }
        cell = (cell + RemainderStride) % cells;
    }
    _remainingCoins = _initialCoins;
    // The relief overwrites the heights the counts were derived from, so it must come after the
    // counts are final.
    if (_settings.minimumInitialSurfaceHeight > 0.0f) {
        ApplyInitialRelief();
    }
}

// Fields that start as a level bed follow the coverage relief instead of the mound; the counts stay the mound's.
void CoinHeightfield::ApplyInitialRelief() {
    for (int z = 0; z < _settings.gridSizeZ; ++z) {
        for (int x = 0; x < _settings.gridSizeX; ++x) {
            // Measured in metres from the grid's first corner, not from the local origin, so the
            // noise pattern stays fixed to that corner when the grid grows.
            const float px = (static_cast<float>(x) + 0.5f) * _settings.cellSize;
            const float pz = (static_cast<float>(z) + 0.5f) * _settings.cellSize;
            const float p = engine::Mathf::PerlinNoise(px * 0.13f + 13.7f, pz * 0.13f + 47.3f);
            const float q = engine::Mathf::PerlinNoise(px * 0.34f + 91.1f, pz * 0.34f + 7.6f);
            const float mound = std::exp(-((px - 10.0f) * (px - 10.0f) + (pz - 20.0f) * (pz - 20.0f)) / 38.0f);
            // The clamp keeps each height between the minimum and the minimum plus the relief.
            // With p and q both 0.5 and the mound far off, c is 0.28 * 1.65 = 0.462.
            const float c = engine::Mathf::Clamp((p - 0.22f) * 1.65f + (q - 0.5f) * 0.22f + mound * 0.18f, 0.0f, 1.0f);
            _initialHeights[static_cast<std::size_t>(x + z * _settings.gridSizeX)] =
                _settings.minimumInitialSurfaceHeight + c * _settings.surfaceRelief;
        }
    }
}

// The size comparison makes every coordinate invalid before set-up, and after a settings change
// that alters the cell count, so callers can index the counts once this returns true.
bool CoinHeightfield::IsCell(int x, int z) const {
    return x >= 0 && x < _settings.gridSizeX && z >= 0 && z < _settings.gridSizeZ &&
           _remainingCoins.size() == static_cast<std::size_t>(CellCount());
}

float CoinHeightfield::HalfWidth() const {
    return _settings.cellSize * static_cast<float>(_settings.gridSizeX) * 0.5f;
}

float CoinHeightfield::HalfDepth() const {
    return _settings.cellSize * static_cast<float>(_settings.gridSizeZ) * 0.5f;
}

int CoinHeightfield::RemainingAt(int x, int z) const {
    return IsCell(x, z) ? _remainingCoins[static_cast<std::size_t>(x + z * _settings.gridSizeX)] : 0;
}

// The limit is 20,000 coins: 10,000 left give 0.5, and anything above the limit is held at 1.
float CoinHeightfield::BlanketCoverage() const {
    return engine::Mathf::Clamp01(static_cast<float>(_totalRemaining) /
                                  (FinalCoverageFraction * static_cast<float>(TotalCoins)));
}

// Above the limit the coverage stays at 1 whatever is removed, so the surface needs no rebuild on
// its account.
void CoinHeightfield::MarkCoverage() {
    _coverageDirty = BlanketCoverage() < 1.0f;
}

int CoinHeightfield::RemoveSingleCoin(int x, int z) {
    if (RemainingAt(x, z) <= 0) {
        return 0;
    }
    --_remainingCoins[static_cast<std::size_t>(x + z * _settings.gridSizeX)];
    --_totalRemaining;
    MarkCoverage();
    return 1;
}

CoinRemovalResult CoinHeightfield::RemoveSphere(const FieldFrame& frame, const engine::Vector3& worldCenter,
                                                float radius, int strength, int maximumCoins) {
    // Written as a negated comparison so that a radius that is not a number is refused as well.
    if (!(radius > 0.0f) || strength < 1 || maximumCoins < 1 || !_initialized) {
        return {};
    }
    const float cellSize = _settings.cellSize;
    const engine::Vector3 center = frame.ToLocal(worldCenter);
    // The larger horizontal scale converts the world radius to local units; the small lower bound
    // prevents a division by zero on a field scaled flat.
    const float scale = std::max({std::abs(frame.LossyScale.x), std::abs(frame.LossyScale.z), 0.0001f});
    const float localRadius = radius / scale;
    // Gives the first or last row or column to visit, held on the grid. A sphere far outside still
    // yields an edge cell, which the distance test below then rejects.
    const auto span = [&](float at, float half, int cells, float offset) {
        return engine::Mathf::Clamp(engine::Mathf::FloorToInt((at + half + offset) / cellSize), 0, cells - 1);
    };
    const int zFirst = span(center.z, HalfDepth(), _settings.gridSizeZ, -localRadius);
    const int zLast = span(center.z, HalfDepth(), _settings.gridSizeZ, localRadius);
    const int xFirst = span(center.x, HalfWidth(), _settings.gridSizeX, -localRadius);
    const int xLast = span(center.x, HalfWidth(), _settings.gridSizeX, localRadius);
    // World metres: the radius plus half a cell, so a sphere always reaches the cell it sits in.
    const float reach = scale * cellSize * 0.5f + radius;

    int coins = 0;
    int cells = 0;
    for (int z = zFirst; z <= zLast && coins < maximumCoins; ++z) {
        for (int x = xFirst; x <= xLast && coins < maximumCoins; ++x) {
            int& count = _remainingCoins[static_cast<std::size_t>(x + z * _settings.gridSizeX)];
            if (count <= 0) {
                continue;
            }
            const engine::Vector3 surface = frame.ToWorld(CellSurfacePosition(x, z));
            const float distance = glm::length(engine::Vector2(surface.x - worldCenter.x, surface.z - worldCenter.z));
            if (distance > reach) {
                continue;
            }
            // Full strength at the centre, a quarter at the edge of the reach, at least one coin.
            const float falloff = 1.0f - engine::Mathf::Clamp01(distance / reach);
            // With strength 8, a cell at the centre gives 8 coins, one at half the reach 0.625 * 8
            // = 5, and one at the very edge 2.
            int taken = std::max(1, engine::Mathf::CeilToInt((falloff * 0.75f + 0.25f) * static_cast<float>(strength)));
            // The cell's own count and what is left of the maximum both cap the amount, so no cell
            // goes negative and the loops stop exactly at the maximum.
            taken = std::min({taken, count, maximumCoins - coins});
            count -= taken;
            coins += taken;
            ++cells;
        }
    }
    if (coins > 0) {
        _totalRemaining -= coins;
        MarkCoverage();
    }
    return {coins, cells, worldCenter};
}

bool CoinHeightfield::ReleaseFinalCoin() {
    if (_totalRemaining != 1) {
        return false;
    }
    // Clearing the whole grid empties the one cell that still holds a coin without searching for
    // it.
    std::fill(_remainingCoins.begin(), _remainingCoins.end(), 0);
    // Must be zero before the snap, because the lowest height a cell may show depends on the
    // blanket coverage, which is read from this total.
    _totalRemaining = 0;
    SnapVisualSurfaceToLogicalState();
    RebuildSurface();
    return true;
}

std::string CoinHeightfield::EncodeDensity() const {
    return DensityString::Encode(_remainingCoins);
}

bool CoinHeightfield::TryDecodeDensity(std::string_view encoded, int expectedCollected) {
    if (!_initialized) {
        engine::Log::Warning("Coin density string refused: the coin field is not set up.");
        return false;
    }
    std::optional<std::vector<int>> counts = DensityString::Decode(encoded, CellCount());
    if (!counts) {
        return false;
    }
    // All checks work on the decoded copy, and the field's own counts are replaced after the last
    // one, so a refused string leaves them as they were.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < counts->size(); ++i) {
        const int count = (*counts)[i];
        if (count < 0 || count > _initialCoins[i]) {
            engine::Log::Warning("Coin density string refused: cell " + std::to_string(i) + " holds " +
                                 std::to_string(count) + " coins, more than it started with or fewer than none.");
            return false;
        }
        sum += count;
    }
    // For example, 600,000 coins in the string need 400,000 collected.
    if (expectedCollected >= 0 && sum + expectedCollected != TotalCoins) {
        engine::Log::Warning("Coin density string refused: its " + std::to_string(sum) + " coins and the " +
                             std::to_string(expectedCollected) + " collected do not add up to 1,000,000.");
        return false;
    }
    _remainingCoins = std::move(*counts);
    // The cast cannot overflow: no cell exceeds its initial count, and those add up to TotalCoins.
    _totalRemaining = static_cast<int>(sum);
    SnapVisualSurfaceToLogicalState();
    RebuildSurface();
    return true;
}

} // namespace velmora
