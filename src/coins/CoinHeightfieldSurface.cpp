/*
 * Shows the logical coin counts as a surface whose heights follow them with a delay, and turns
 * those heights into a mesh. `Settle` gathers time, moves the shown height of each cell towards
 * `VisualTargetHeight` and calls `RebuildSurface` when a height moved or the coverage is dirty.
 * The rebuild averages cells into corner heights, keeps these for `CornerSurfaceHeight`, and
 * writes the top, the skirts and the underside. It also records the changed rectangle and raises
 * the surface revision.
 */
#include "coins/CoinHeightfield.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// Height of the surface over an emptied cell while the blanket is full, metres.
constexpr float FloorHeight = 0.12f;
// This also keeps the divisor in `VisualTargetHeight` above zero when the setting is zero or
// negative.
constexpr int MinimumCoinsPerVisualLayer = 2;
// Shown heights this close to their target count as settled, metres.
constexpr float SettledDifference = 0.0005f;
// Differences up to this settle at the minimum speed; the speed reaches its maximum this much further on, metres.
constexpr float SlowDifference = 0.04f;
// Full speed is therefore reached at a difference of 0.04 + 2.46 = 2.5 m.
constexpr float SpeedRamp = 2.46f;
// The gold texture repeats this often across the grid.
constexpr float TextureRepeats = 8.0f;
// Coverage is full next to a cell of 64 coins and nothing at 8 or fewer.
constexpr float ThinCoins = 8.0f;
// A cell of 36 coins gives (36 - 8) / 56 = 0.5.
constexpr float CoverageRamp = 56.0f;
constexpr engine::Color CoveredColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color EmptyColor{0.0f, 0.0f, 0.0f, 1.0f};
// Where the change rectangle goes when nothing changed: no point overlaps it.
constexpr float Nowhere = std::numeric_limits<float>::max();

} // namespace

// Returns 0 for an index outside the grid and for a cell that began without coins, which also
// protects the division by `initial` below.
float CoinHeightfield::VisualTargetHeight(int cell) const {
    if (cell < 0 || static_cast<std::size_t>(cell) >= _initialCoins.size() ||
        _initialCoins[static_cast<std::size_t>(cell)] <= 0) {
        return 0.0f;
    }
    const auto i = static_cast<std::size_t>(cell);
    const int initial = _initialCoins[i];
    // Coins above the initial count do not lift the surface over its initial height.
    const int remaining = std::clamp(_remainingCoins[i], 0, initial);
    const int layer = std::max(MinimumCoinsPerVisualLayer, _settings.coinsPerVisualLayer);
    const float floor = BlanketCoverage() * FloorHeight;
    if (remaining == 0) {
        return floor;
    }
    // The surface sinks one whole visual layer per `layer` coins taken; a part-taken layer still shows.
    const int shown = initial - layer * ((initial - remaining) / layer);
    // With 20 initial coins, layers of 6 and 13 coins left, (20 - 13) / 6 = 1 layer is gone, so 14
    // / 20 = 0.7 of the initial height shows. The floor keeps a nearly empty cell from showing
    // lower than an empty one.
    return std::max(floor, static_cast<float>(shown) / static_cast<float>(initial) * _initialHeights[i]);
}

// Jumps straight to the targets without settling. The mesh and the stored corner heights keep
// their old values until `RebuildSurface` runs.
void CoinHeightfield::SnapVisualSurfaceToLogicalState() {
    _visualHeights.resize(static_cast<std::size_t>(CellCount()));
    for (int cell = 0; cell < CellCount(); ++cell) {
        _visualHeights[static_cast<std::size_t>(cell)] = VisualTargetHeight(cell);
    }
}

// Returns true only when the mesh was rebuilt. Calls that come before the interval is full just
// add their time.
bool CoinHeightfield::Settle(float deltaTime) {
    if (!_initialized || _visualHeights.empty()) {
        return false;
    }
    _settleAccumulator += deltaTime;
    if (_settleAccumulator < _settings.settleInterval) {
        return false;
    }
    // The whole gathered time is used, not just the interval, so a long frame moves the surface
    // correspondingly further.
    const float step = _settleAccumulator;
    _settleAccumulator = 0.0f;
    bool moved = false;
    for (int cell = 0; cell < static_cast<int>(_visualHeights.size()); ++cell) {
        float& shown = _visualHeights[static_cast<std::size_t>(cell)];
        const float target = VisualTargetHeight(cell);
        const float difference = std::abs(shown - target);
        // Leaving such small differences alone lets a resting surface stop causing rebuilds.
        if (difference < SettledDifference) {
            continue;
        }
        const float urgency = engine::Mathf::Clamp01((difference - SlowDifference) / SpeedRamp);
        // With the default speeds, a difference of 1.27 m gives an urgency of (1.27 - 0.04) / 2.46
        // = 0.5 and a speed of 0.14 + 2.46 * 0.5 = 1.37 m/s.
        const float speed =
            _settings.minimumSettleSpeed + (_settings.maximumSettleSpeed - _settings.minimumSettleSpeed) * urgency;
        shown = engine::Mathf::MoveTowards(shown, target, step * speed);
        moved = true;
    }
    // Vertex colours depend on coin counts as well, so dirty coverage needs a rebuild even when no
    // height moved.
    if (!moved && !_coverageDirty) {
        return false;
    }
    RebuildSurface();
    _coverageDirty = false;
    return true;
}

float CoinHeightfield::ColumnHeight(int x, int z) const {
    if (!IsCell(x, z)) {
        return 0.0f;
    }
    const int cell = x + z * _settings.gridSizeX;
    // Until the shown heights have been sized to the grid, the target stands in for them.
    return _visualHeights.size() == _remainingCoins.size() ? _visualHeights[static_cast<std::size_t>(cell)]
                                                           : VisualTargetHeight(cell);
}

// Averages the cells that touch the corner: four inside the grid, two along a border, one at a
// grid corner. Neighbouring cells share the result, so the top has no cracks.
float CoinHeightfield::CornerHeight(int cx, int cz) const {
    float sum = 0.0f;
    int cells = 0;
    for (int z = cz - 1; z <= cz; ++z) {
        for (int x = cx - 1; x <= cx; ++x) {
            if (IsCell(x, z)) {
                sum += ColumnHeight(x, z);
                ++cells;
            }
        }
    }
    return cells > 0 ? sum / static_cast<float>(cells) : 0.0f;
}

// Reads what the last `RebuildSurface` stored, so it agrees with the mesh even if the shown
// heights have changed since. Gives 0 outside the grid or while no corners of this grid size are
// stored.
float CoinHeightfield::CornerSurfaceHeight(int cx, int cz) const {
    const int corners = _settings.gridSizeX + 1;
    if (cx < 0 || cx > _settings.gridSizeX || cz < 0 || cz > _settings.gridSizeZ ||
        _cornerHeights.size() != static_cast<std::size_t>(corners * (_settings.gridSizeZ + 1))) {
        return 0.0f;
    }
    return _cornerHeights[static_cast<std::size_t>(cx + cz * corners)];
}

// The fullest touching cell decides, and `BlanketCoverage` is the lower limit.
float CoinHeightfield::LocalCoverage(int cx, int cz) const {
    float coverage = BlanketCoverage();
    for (int z = cz - 1; z <= cz; ++z) {
        for (int x = cx - 1; x <= cx; ++x) {
            if (IsCell(x, z)) {
                const auto coins = static_cast<float>(RemainingAt(x, z));
                coverage = std::max(coverage, engine::Mathf::Clamp01((coins - ThinCoins) / CoverageRamp));
            }
        }
    }
    return coverage;
}

void CoinHeightfield::RebuildSurface() {
    const int sizeX = _settings.gridSizeX;
    const int sizeZ = _settings.gridSizeZ;
    const int rowCorners = sizeX + 1;
    const float cellSize = _settings.cellSize;
    const float halfCellsX = static_cast<float>(sizeX) * 0.5f;
    const float halfCellsZ = static_cast<float>(sizeZ) * 0.5f;
    HeightfieldSurfaceMesh& mesh = _surface;
    mesh.Vertices.clear();
    mesh.Uv.clear();
    mesh.Colors.clear();
    mesh.TopTriangles.clear();
    mesh.SideTriangles.clear();
    const auto corners = static_cast<std::size_t>(rowCorners * (sizeZ + 1));
    // After a change of size the old heights no longer match their corners. Starting from 0 makes
    // each corner with a nonzero height count as changed.
    if (_cornerHeights.size() != corners) {
        _cornerHeights.assign(corners, 0.0f);
    }

    // The bounds start inverted so that the first changed corner sets both; `high` stays at -1
    // when nothing changed.
    engine::Vector2Int low{sizeX + 1, sizeZ + 1};
    engine::Vector2Int high{-1, -1};
    for (int cz = 0; cz <= sizeZ; ++cz) {
        for (int cx = 0; cx <= sizeX; ++cx) {
            const float h = CornerHeight(cx, cz);
            float& stored = _cornerHeights[static_cast<std::size_t>(cx + cz * rowCorners)];
            if (h != stored) {
                low = glm::min(low, engine::Vector2Int{cx, cz});
                high = glm::max(high, engine::Vector2Int{cx, cz});
            }
            stored = h;
            mesh.Vertices.emplace_back(cellSize * (static_cast<float>(cx) - halfCellsX), h,
                                       cellSize * (static_cast<float>(cz) - halfCellsZ));
            mesh.Uv.emplace_back(static_cast<float>(cx) / static_cast<float>(sizeX) * TextureRepeats,
                                 static_cast<float>(cz) / static_cast<float>(sizeZ) * TextureRepeats);
            mesh.Colors.push_back(engine::Color{LocalCoverage(cx, cz), 0.0f, 0.0f, 1.0f});
        }
    }
    // Relies on the corner vertices coming first in the mesh, row by row. On a 32-cell-wide grid,
    // cell (1, 0) uses a = 1, b = 34, c = 35 and d = 2. The order makes both triangles face up.
    for (int z = 0; z < sizeZ; ++z) {
        for (int x = 0; x < sizeX; ++x) {
            const auto a = static_cast<std::uint32_t>(x + z * rowCorners);
            const auto b = static_cast<std::uint32_t>(x + (z + 1) * rowCorners);
            const std::uint32_t c = b + 1;
            const std::uint32_t d = a + 1;
            mesh.TopTriangles.insert(mesh.TopTriangles.end(), {a, b, c, a, c, d});
        }
    }
    // Opposite borders are walked in opposite directions so that each skirt faces away from the
    // field.
    for (int x = 0; x < sizeX; ++x) {
        AddSkirt(x, 0, x + 1, 0);
        AddSkirt(x + 1, sizeZ, x, sizeZ);
    }
    for (int z = 0; z < sizeZ; ++z) {
        AddSkirt(0, z + 1, 0, z);
        AddSkirt(sizeX, z, sizeX, z + 1);
    }
    const float halfX = HalfWidth();
    const float halfZ = HalfDepth();
    // The underside closes the mesh at local height 0; its corner order makes it face down.
    AddQuad({-halfX, 0.0f, -halfZ}, {halfX, 0.0f, -halfZ}, {halfX, 0.0f, halfZ}, {-halfX, 0.0f, halfZ},
            {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});

    // Only the top vertices have colours so far. This has to follow the last `AddQuad`, so that
    // the skirts and the underside get one each too.
    mesh.Colors.resize(mesh.Vertices.size(), CoveredColor);
    if (_totalRemaining == 0) {
        std::fill(mesh.Colors.begin(), mesh.Colors.end(), EmptyColor);
    }

    if (high.x < 0) {
        _latestSurfaceChange = engine::Rect{Nowhere, Nowhere, 0.0f, 0.0f};
    } else {
        // Moving a corner bends the surface as far as the next corners, hence one cell more on
        // each side. With 32 cells of 1 m and only corner 5 changed along x, the rectangle starts
        // at 5 - 1 - 16 = -12 and is 2 m wide.
        const float xMin = (static_cast<float>(low.x) - 1.0f - halfCellsX) * cellSize;
        const float zMin = (static_cast<float>(low.y) - 1.0f - halfCellsZ) * cellSize;
        _latestSurfaceChange =
            engine::Rect{xMin, zMin, (static_cast<float>(high.x) + 1.0f - halfCellsX) * cellSize - xMin,
                         (static_cast<float>(high.y) + 1.0f - halfCellsZ) * cellSize - zMin};
    }
    // Counts each rebuild, even one that changed only colours and left the rectangle at `Nowhere`.
    ++_surfaceRevision;
}

// A skirt quad hangs from the border edge between corners A and B down to local height 0.
void CoinHeightfield::AddSkirt(int ax, int az, int bx, int bz) {
    const float cellSize = _settings.cellSize;
    const float halfCellsX = static_cast<float>(_settings.gridSizeX) * 0.5f;
    const float halfCellsZ = static_cast<float>(_settings.gridSizeZ) * 0.5f;
    const float axLocal = cellSize * (static_cast<float>(ax) - halfCellsX);
    const float azLocal = cellSize * (static_cast<float>(az) - halfCellsZ);
    const float bxLocal = cellSize * (static_cast<float>(bx) - halfCellsX);
    const float bzLocal = cellSize * (static_cast<float>(bz) - halfCellsZ);
    // Uses the same corner average as the top, so the skirt's upper edge meets it exactly. The
    // vertices are separate because the skirt has its own texture coordinates.
    AddQuad({axLocal, CornerHeight(ax, az), azLocal}, {bxLocal, CornerHeight(bx, bz), bzLocal},
            {bxLocal, 0.0f, bzLocal}, {axLocal, 0.0f, azLocal},
            {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
}

// Appends four vertices of its own and two triangles sharing the diagonal from `a` to `c`. No
// colours are added; `RebuildSurface` fills them in afterwards.
void CoinHeightfield::AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                              const engine::Vector3& d, const engine::Vector2 (&uv)[4]) {
    const auto first = static_cast<std::uint32_t>(_surface.Vertices.size());
    _surface.Vertices.insert(_surface.Vertices.end(), {a, b, c, d});
    _surface.Uv.insert(_surface.Uv.end(), std::begin(uv), std::end(uv));
    _surface.SideTriangles.insert(_surface.SideTriangles.end(),
                                  {first, first + 1, first + 2, first, first + 2, first + 3});
}

} // namespace velmora
