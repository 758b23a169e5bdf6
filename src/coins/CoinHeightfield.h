#pragma once

#include "coins/CoinHeightfieldSettings.h"
#include "coins/CoinRemovalResult.h"
#include "coins/FieldFrame.h"
#include "coins/HeightfieldSurfaceMesh.h"

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The coin field's heightfield mode as plain data: the vault's 1,000,000 coins as counts in a grid of square cells
/// over the field's local X-Z plane (centred on the local origin, cell (x, z) at index x + z * gridSizeX, corner
/// (cx, cz) at index cx + cz * (gridSizeX + 1)), the visible surface that sinks in whole visual layers of coins and
/// settles smoothly towards the counts, and the surface mesh built from it. Heights are local metres. The owner (the
/// coin-field facade) uploads the mesh, keeps the collider and raises the change events; operations that compare
/// positions in the world take the field's `FieldFrame`.
class CoinHeightfield {
public:
    /// The coins of a full field.
    static constexpr int TotalCoins = 1'000'000;
    /// Share of the coins below which the blanket coverage starts to thin out (20,000 coins).
    static constexpr float FinalCoverageFraction = 0.02f;

    /// Keeps `settings`, raising the grid to at least 4 cells per side, cells to at least 0.25 m and the collider
    /// interval to at least 0.05 s. The field is not set up yet.
    explicit CoinHeightfield(CoinHeightfieldSettings settings = {});

    const CoinHeightfieldSettings& Settings() const { return _settings; }
    /// Replaces the settings (raised as in the constructor); the field must be set up again.
    void SetSettings(CoinHeightfieldSettings settings);

    /// Fills every cell from the initial mound (1,000,000 coins exactly), shows the full surface and builds the mesh.
    void SetUp();
    /// True once set up for the current settings.
    bool IsSetUp() const { return _initialized; }

    // ---- Counts ----

    int CellCount() const { return _settings.CellCount(); }
    /// Coins left in the field.
    int TotalRemaining() const { return _totalRemaining; }
    /// Coins left per cell.
    std::span<const int> RemainingCoins() const { return _remainingCoins; }
    /// Coins each cell started with.
    std::span<const int> InitialCoins() const { return _initialCoins; }
    /// Each cell's visible height when full, metres.
    std::span<const float> InitialHeights() const { return _initialHeights; }
    /// Each cell's visible height now, metres.
    std::span<const float> VisualHeights() const { return _visualHeights; }
    /// Coins in cell (x, z); 0 outside the grid.
    int RemainingAt(int x, int z) const;
    /// 1 while 20,000 coins or more remain, falling linearly to 0 with the last of them.
    float BlanketCoverage() const;

    // ---- Removal (the visible surface follows at the next settle steps) ----

    /// Takes one coin from cell (x, z): 1, or 0 outside the grid or on an empty cell.
    int RemoveSingleCoin(int x, int z);
    /// Takes coins from the cells whose surface lies within the radius plus half a cell of `worldCenter`
    /// (horizontally, world metres): the full `strength` at the centre down to a quarter at the edge, at least one per
    /// cell, rows then columns in ascending order, at most `maximumCoins` in all. The all-zero result, with nothing
    /// changed, when `radius` <= 0, `strength` < 1 or `maximumCoins` < 1.
    CoinRemovalResult RemoveSphere(const FieldFrame& frame, const engine::Vector3& worldCenter, float radius,
                                   int strength, int maximumCoins);
    /// With exactly one coin left: empties the field, snaps the surface and rebuilds the mesh; true. False, with
    /// nothing changed, otherwise.
    bool ReleaseFinalCoin();

    // ---- Visible surface ----

    /// The height cell `cell` should show for its count, metres: its initial height lowered one step per
    /// `coinsPerVisualLayer` coins taken, never below the floor 0.12 * `BlanketCoverage`; 0 outside the grid or for a
    /// cell that started empty.
    float VisualTargetHeight(int cell) const;
    /// Every cell shows its target height at once.
    void SnapVisualSurfaceToLogicalState();
    /// Advances the settling by `deltaTime` scaled seconds. Every `settleInterval` the shown heights move towards
    /// their targets (faster for larger differences); when any moved, or the coverage changed since the last step,
    /// the mesh is rebuilt and the result is true.
    bool Settle(float deltaTime);
    /// Rebuilds the mesh from the shown heights, records which corners changed (`LatestSurfaceChange`) and raises
    /// `SurfaceRevision`.
    void RebuildSurface();
    /// The mesh of the latest rebuild.
    const HeightfieldSurfaceMesh& Surface() const { return _surface; }
    /// Rises by 1 with every rebuild.
    int SurfaceRevision() const { return _surfaceRevision; }
    /// The local X-Z area (y is local z, metres) of the corners that changed in the latest rebuild, grown by one
    /// corner on every side; far away and empty when none changed.
    const engine::Rect& LatestSurfaceChange() const { return _latestSurfaceChange; }

    /// Shown height of cell (x, z); its target height before the surface exists; 0 outside the grid.
    float ColumnHeight(int x, int z) const;
    /// Mean shown height of the cells around corner (cx, cz); 0 when none exists.
    float CornerHeight(int cx, int cz) const;
    /// Height of corner (cx, cz) in the latest rebuild; 0 outside the grid or before the first rebuild.
    float CornerSurfaceHeight(int cx, int cz) const;
    /// Coin coverage at corner (cx, cz), 0 .. 1: full next to a cell of 64 coins or more, nothing (beyond the
    /// blanket) when every cell around holds 8 or fewer.
    float LocalCoverage(int cx, int cz) const;

    // ---- Queries ----

    /// The cell under local point (localX, localZ); `x` and `z` are set either way, the result tells whether they
    /// lie on the grid.
    bool TryGetCell(float localX, float localZ, int& x, int& z) const;
    /// Local centre of cell (x, z) at its shown height.
    engine::Vector3 CellSurfacePosition(int x, int z) const;
    /// Coins left over coins at the start in the cells whose surface lies within `radius` (world metres,
    /// horizontally, inclusive) of `worldCenter`; 0 when no cell qualifies.
    float DensityFraction(const FieldFrame& frame, const engine::Vector3& worldCenter, float radius) const;
    /// Height (local y) and local normal of the latest rebuilt surface at a local point, clamped to the grid; 0 with
    /// an upward normal before the first rebuild.
    float SampleLocalSurface(float localX, float localZ, engine::Vector3& normal) const;
    /// World point of cell (x, z)'s surface at offsets (metres) from its centre, with the world surface normal;
    /// outside the grid the field's world position and up direction.
    engine::Vector3 SurfacePoint(const FieldFrame& frame, int x, int z, float offsetX, float offsetZ,
                                 engine::Vector3& worldNormal) const;
    /// True when no coin surface reaches into the world box. Fails closed (false) when the field is rotated by
    /// more than 0.01 degrees or the box reaches past the grid.
    bool IsVolumeClear(const FieldFrame& frame, const engine::Bounds& worldVolume) const;
    /// Direction from `worldPosition` to the nearest surface of a cell with coins; false with a zero direction when
    /// the field is empty.
    bool TryNearestCoinDirection(const FieldFrame& frame, const engine::Vector3& worldPosition,
                                 engine::Vector3& direction) const;
    /// True inside any clear area grown by `padding` metres on every side, edges included.
    bool IsInClearArea(float localX, float localZ, float padding) const;

    // ---- Save string ----

    /// The density string of the current counts.
    std::string EncodeDensity() const;
    /// Replaces the counts by those of a density string when every count lies between 0 and its cell's initial
    /// count and, unless `expectedCollected` is negative, they add up to 1,000,000 - `expectedCollected`; the
    /// surface snaps to them and the mesh is rebuilt. False (and a warning), with nothing changed, otherwise or
    /// before set-up.
    bool TryDecodeDensity(std::string_view encoded, int expectedCollected);

private:
    void GenerateInitialPile();
    void ApplyInitialRelief();
    void MarkCoverage();
    bool IsCell(int x, int z) const;
    float HalfWidth() const;
    float HalfDepth() const;
    void AddSkirt(int ax, int az, int bx, int bz);
    void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
                 const engine::Vector2 (&uv)[4]);

    CoinHeightfieldSettings _settings;
    std::vector<int> _remainingCoins;
    std::vector<int> _initialCoins;
    std::vector<float> _initialHeights;
    std::vector<float> _visualHeights;
    std::vector<float> _cornerHeights;
    HeightfieldSurfaceMesh _surface;
    bool _initialized = false;
    float _settleAccumulator = 0.0f;
    int _totalRemaining = 0;
    bool _coverageDirty = false;
    int _surfaceRevision = 0;
    engine::Rect _latestSurfaceChange;
};

} // namespace velmora
