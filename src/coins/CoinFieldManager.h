#pragma once

#include "coins/CoinHeightfield.h"
#include "coins/CoinRemovalResult.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularCoinPose.h"
#include "coins/IFinalCoinRelease.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class Transform;
} // namespace engine

namespace velmora {

/// The scene component through which the rest of the game reaches the vault's stock of 1,000,000 coins. It runs
/// either the granular pile a scene assigns (granular mode) or, without one, its own square heightfield of per-cell
/// counts drawn as one surface mesh with a collider (heightfield mode); the mode never changes while the game runs.
/// Every change of the stock made through the facade raises `FieldChanged` once it is complete (never the pile's own
/// flow). World positions convert with the facade's transform; in granular mode the pile's operations convert with
/// the pile's own. Main thread only.
class CoinFieldManager : public engine::Component {
public:
    static constexpr int DefaultGridSize = 32;
    static constexpr float DefaultCellSize = 1.0f;
    /// Share of the coins below which the heightfield's blanket coverage thins out.
    static constexpr float FinalCoverageFraction = CoinHeightfield::FinalCoverageFraction;

    CoinFieldManager();
    ~CoinFieldManager() override;

    // ---- Lifecycle and mode ----

    /// Granular mode: switches the facade's own renderer off and initialises the pile. Heightfield mode: sets the
    /// field up with a full mound, or only re-binds its meshes when already set up for the current grid.
    void Initialize();
    /// Authoring: assigns the granular pile (granular mode from now on) and initialises it.
    void ConfigureGranular(GranularCoinPile& pile);
    /// Authoring: the heightfield's grid (at least 4 cells a side, cells at least 0.25 m) and mound (rim at least
    /// 1 m, centre height at least 0), then a fresh set-up.
    void Configure(int sizeX, int sizeZ, float sizePerCell, float pileBaseHeight, float pileMoundHeight);
    /// Authoring: the cell size and the height of a level bed under the coverage relief, then a fresh set-up.
    void ConfigureCoverage(float sizePerCell, float minimumHeight);
    /// Authoring: the areas where the player does not count himself on the coins, then a fresh set-up.
    void ConfigureClearAreas(std::span<const engine::Rect> areas, float bedHeight);
    /// Authoring: rebuilds the heightfield surface and its collider at once.
    void RebuildMesh();
    /// Hands the facade the podium's release of the final coin from the pile.
    void SetFinalCoinRelease(std::unique_ptr<IFinalCoinRelease> release);

    /// Raised after every change of the stock made through the facade; the surface coins listen to it.
    engine::Event<>& FieldChanged() { return _fieldChanged; }

    // ---- Properties ----

    /// True while a granular pile is assigned and alive.
    bool UsesGranularPile() const { return _granularPile.Get() != nullptr; }
    /// The assigned pile, initialised; nullptr in heightfield mode.
    GranularCoinPile* Granular();
    /// Coins left in the stock.
    int TotalRemaining() const;
    /// The heightfield's blanket coverage, 0..1 (0 in granular mode).
    float BlanketCoverage() const { return _heightfield.BlanketCoverage(); }
    /// Rises with every rebuild of the heightfield surface; granular mode never changes it.
    int SurfaceRevision() const { return _heightfield.SurfaceRevision(); }
    /// The facade-local X-Z area (y is local z, metres) whose corners changed in the latest surface rebuild.
    engine::Rect LatestSurfaceChange() const { return _heightfield.LatestSurfaceChange(); }
    int GridSizeX() const { return _heightfield.Settings().gridSizeX; }
    int GridSizeZ() const { return _heightfield.Settings().gridSizeZ; }
    /// Metres.
    float CellSize() const { return _heightfield.Settings().cellSize; }
    int CellCount() const { return _heightfield.CellCount(); }
    /// World position of the heightfield grid's corner (the lowest local x and z).
    engine::Vector3 Origin() const;
    /// The first shared material of the facade's renderer; nullptr when it has none.
    std::shared_ptr<engine::Material> GoldMaterial() const;
    /// The heightfield state (read-only).
    const CoinHeightfield& Heightfield() const { return _heightfield; }

    // ---- Extraction in granular mode (CoinFieldManagerExtraction.cpp) ----
    // Each forwards to the pile and returns the coins removed (the feedback list is cleared and receives their world
    // poses). In heightfield mode there is no pile: each returns 0 with the feedback list cleared.

    /// A sphere scoop, the radius raised to the pile's minimum pickup radius.
    int ExtractGranular(const engine::Vector3& point, float radius, int maximum,
                        std::vector<GranularCoinPose>& feedback, bool surfaceOnly, float minimumWorldY,
                        std::optional<engine::Vector3> rangeOrigin, float maximumRange);
    /// A beam along the ray (the radius unchanged).
    int ExtractGranularRay(const engine::Ray& ray, float reach, float radius, int maximum,
                           std::vector<GranularCoinPose>& feedback, bool cone);
    /// A wall chute's intake band.
    int ExtractWallCoins(const engine::Vector3& intake, float floorY, float ceilingY, int maximum,
                         std::vector<GranularCoinPose>& feedback);
    /// The one drawn coin the ray hits within reach: 0 or 1.
    int ExtractExposedGranular(const engine::Ray& ray, float reach, std::vector<GranularCoinPose>& feedback);
    /// A drawn coin near `focus` that the player's eye sees, the radius raised to the minimum pickup radius: 0 or 1.
    int ExtractExposedGranularNearPoint(const engine::Transform& player, const engine::Vector3& eye, float reach,
                                        const engine::Vector3& focus, float radius,
                                        std::vector<GranularCoinPose>& feedback);

    // ---- Removal in both modes ----

    /// Granular: a scoop of at most min(`strength`, `maximumCoins`) coins (`CellsChanged` 1). Heightfield: the
    /// sphere removal over the cells; the all-zero result when `radius` <= 0, `strength` < 1 or `maximumCoins` < 1.
    CoinRemovalResult RemoveSphere(const engine::Vector3& worldCenter, float radius, int strength, int maximumCoins);
    /// Takes the top coin of column or cell (x, z): 1, or 0 outside the grid or when it is empty.
    int RemoveSingleCoin(int x, int z);
    /// With exactly one coin left: releases it (granular: to the podium) and empties the stock; false otherwise.
    bool ReleaseFinalCoin();

    // ---- Queries (CoinFieldManagerQueries.cpp) ----

    /// The column or cell under a world point; `x` and `z` are set either way.
    bool TryGetColumn(const engine::Vector3& worldPoint, int& x, int& z) const;
    /// World top centre of column or cell (x, z); a column off the grid answers for the nearest one on it.
    engine::Vector3 GetColumnSurfacePosition(int x, int z) const;
    /// Coins in column or cell (x, z); 0 outside the grid.
    int GetRemainingCoins(int x, int z) const;
    /// Coins left over coins at the start around a world point, 0..1.
    float GetDensityFraction(const engine::Vector3& worldCenter, float radius);
    /// True when no coin reaches into the world box.
    bool IsExcavationVolumeClear(const engine::Bounds& worldVolume);
    /// Surface height (local y) and local normal at a facade-local point.
    float SampleLocalSurface(float localX, float localZ, engine::Vector3& normal) const;
    /// World point of the surface of column or cell (x, z) at offsets (metres, heightfield only) from its centre,
    /// with the world surface normal.
    engine::Vector3 GetSurfacePoint(int x, int z, float offsetX, float offsetZ, engine::Vector3& worldNormal);
    /// Direction from a world point to the nearest coins; false with a zero direction when there are none.
    bool TryGetNearestCoinDirection(const engine::Vector3& worldPosition, engine::Vector3& direction);
    /// True inside a clear area grown by `padding` metres, edges included (both modes).
    bool IsInClearArea(float localX, float localZ, float padding) const;
    /// Heightfield only: a corner's height in the latest rebuild and its coin coverage.
    float GetCornerSurfaceHeight(int x, int z) const { return _heightfield.CornerSurfaceHeight(x, z); }
    float GetLocalCoverage(int cornerX, int cornerZ) const { return _heightfield.LocalCoverage(cornerX, cornerZ); }

    // ---- Save strings (CoinFieldManagerSave.cpp) ----

    /// Granular: the pile string; heightfield: the density string of the remaining counts.
    std::string EncodeDensity();
    /// Restores the stock from a save string holding 1,000,000 - `expectedCollected` coins (heightfield: no total
    /// check for a negative count); false, with the stock unchanged, when it does not fit.
    bool TryDecodeDensity(std::string_view encoded, int expectedCollected);
    /// Granular only: turns a heightfield density string of a save made before the pile into the pile; false with
    /// the stock unchanged when it does not fit (and always in heightfield mode).
    bool MigrateLegacyDensity(std::string_view encoded, int collected);
    /// Granular only: re-lays a pile saved before the carpet distribution on the carpet profile. Throws
    /// std::invalid_argument("Carpet migration requires matching collected stock.") unless `collected` matches the
    /// pile; does nothing in heightfield mode.
    void MigrateToCarpet(int collected);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitializeHeightfield();
    void BindComponents();
    void BindMeshes();
    void UploadSurface(bool forceCollider);
    void RefreshCollider();
    void AfterAllUpdates();
    void RefreshPile(GranularCoinPile& pile);
    int Changed(int removed);
    FieldFrame Frame() const;

    engine::Weak<GranularCoinPile> _granularPile;
    std::vector<GranularCoinPose> _granularFeedback;
    CoinHeightfield _heightfield;
    engine::Event<> _fieldChanged;
    std::unique_ptr<IFinalCoinRelease> _finalCoinRelease;
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _colliderVertices;
    std::vector<std::uint32_t> _colliderIndices;
    engine::Weak<engine::MeshFilter> _meshFilter;
    engine::Weak<engine::MeshRenderer> _meshRenderer;
    engine::Weak<engine::MeshCollider> _meshCollider;
    double _nextColliderRefresh = 0.0;
    bool _colliderDirty = false;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
