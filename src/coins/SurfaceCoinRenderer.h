#pragma once

#include "coins/CoinCoverageMesh.h"
#include "coins/SurfaceCoinSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

namespace engine {
class Camera;
}

namespace velmora {

class CoinFieldManager;

/// Heightfield mode's individually posed coins on the gold surface. Every heightfield cell has a fixed set of
/// numbered slots, each a coin with its own jittered position, tilt and yaw, stacked on the coins below it and
/// resting on the surface; a slot shows its coin only while the cell holds more coins than the slot's number. Tools
/// reserve coins (they vanish from the drawing and fly as cosmetic coins), take the coins from the cell through the
/// facade, then commit as many reservations as coins were taken and release the rest. A committed slot stays empty
/// until the view camera no longer sees it, then shows a coin again with a new identity. Owns the coverage carpet
/// when a carpet material is set, and draws the carpet and the coins for every camera after all per-frame updates.
/// Main thread only.
class SurfaceCoinRenderer : public engine::Component {
public:
    /// Instances per draw call.
    static constexpr int BatchSize = 1023;
    /// A patch is `CellsPerPatch` x `CellsPerPatch` heightfield cells.
    static constexpr int CellsPerPatch = 4;

    /// A reserved surface coin, held by a tool from reservation until commit or release. Fields in order.
    struct CoinHit {
        int Id = 0;
        int ColumnX = 0;
        int ColumnZ = 0;
        int Slot = 0;
        /// World point where the coin mesh's origin goes so that the mesh's bounds centre sits on the coin.
        engine::Vector3 Position{0.0f, 0.0f, 0.0f};
        /// World rotation of the drawn coin.
        engine::Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};

        CoinHit() = default;
        CoinHit(int id, int columnX, int columnZ, int slot, const engine::Vector3& position,
                const engine::Quaternion& rotation)
            : Id(id), ColumnX(columnX), ColumnZ(columnZ), Slot(slot), Position(position), Rotation(rotation) {}
    };

    SurfaceCoinRenderer();
    ~SurfaceCoinRenderer() override;

    /// Lays out every coin now.
    void Initialize();
    /// Authoring: the facade, the coin mesh and material (instancing switched on), the mesh scale and rotation
    /// (degrees); re-subscribes to the facade and lays out again.
    void Configure(CoinFieldManager& field, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material, const engine::Vector3& scale,
                   const engine::Vector3& rotation);
    /// Scene data; changing it lays the coins out again at the next draw.
    const SurfaceCoinSettings& Settings() const { return _settings; }
    void SetSettings(SurfaceCoinSettings settings);
    /// The mesh drawn in place of the coin mesh when set.
    void SetRestingMesh(std::shared_ptr<engine::Mesh> mesh) { _restingCoinMesh = std::move(mesh); }
    /// The player camera: refills happen only where it does not look, and coins come into view only out of it.
    void SetViewCamera(engine::Camera* camera);

    // ---- Reservations ----

    /// Reserves the available coin nearest along `ray` (unit direction) within `maxDistance` metres whose centre lies
    /// within max(1, `radiusMultiplier`) x the pickup radius of the ray; on equal distances the later coin in the
    /// list. False with `hit` all zero when there is none.
    bool TryReserveCoin(const engine::Ray& ray, float maxDistance, CoinHit& hit, float radiusMultiplier);
    /// Clears `results` and reserves up to `maximum` available coins within `radius` metres of `center` (inclusive),
    /// the highest slots first; returns how many.
    int ReserveCoinsInRadius(const engine::Vector3& center, float radius, int maximum, std::vector<CoinHit>& results);
    /// Consumes a reserved coin: its slot stays empty until refilled out of sight, with a new identity. Nothing for
    /// an identity that is not reserved. The caller takes the coin from the cell through the facade itself.
    void CommitCoin(const CoinHit& hit);
    /// `CommitCoin` for each of the first `count` hits (never past the end of `hits`).
    void CommitCoins(std::span<const CoinHit> hits, int count);
    /// Drops a reservation; the coin shows again.
    void ReleaseCoin(const CoinHit& hit);
    /// Drops the first `count` reservations (never past the end of `hits`); nothing when `count` <= 0.
    void ReleaseCoins(std::span<const CoinHit> hits, int count);

    // ---- Properties ----

    /// The rotation of the Euler angles `meshRotation`.
    engine::Quaternion MeshOrientation() const;
    /// The resting mesh when set, else the coin mesh.
    const std::shared_ptr<engine::Mesh>& RestingMesh() const;
    /// Horizontal radius and half thickness of one coin, metres.
    float CoinRadius() const { return _radius; }
    float CoinHalfThickness() const { return _halfThickness; }
    /// Laid-out coins.
    int VisibleCoinCount() const { return static_cast<int>(_coins.size()); }
    /// Slots per cell of the current layout.
    int CoinsPerColumn() const { return _coinsPerColumn; }
    const std::shared_ptr<engine::Mesh>& CoinMesh() const { return _coinMesh; }
    const std::shared_ptr<engine::Material>& CoinMaterial() const { return _coinMaterial; }
    const engine::Vector3& CoinScale() const { return _settings.meshScale; }
    /// The carpet's counts; 0 without a carpet.
    int CoverageCoinCount() const { return _coverageMesh ? _coverageMesh->CoinCount() : 0; }
    int CoverageTriangleCount() const { return _coverageMesh ? _coverageMesh->TriangleCount() : 0; }
    int CoveragePatchCount() const { return _coverageMesh ? _coverageMesh->PatchCount() : 0; }
    /// The carpet, or nullptr.
    const CoinCoverageMesh* Coverage() const { return _coverageMesh.get(); }
    /// Coins re-stacked by the last stack refresh; patches rebuilt by the last batch rebuild.
    int LastUpdatedContactCount() const { return _lastUpdatedContactCount; }
    int LastRebuiltPatchCount() const { return _lastRebuiltPatchCount; }
    /// The matrices drawn: arrays of `BatchSize`, each with its used count.
    std::span<const std::vector<engine::Matrix4x4>> BatchMatrices() const { return _batches; }
    std::span<const int> BatchCounts() const { return _batchCounts; }

    /// Brings the layout, stacks and matrices up to date, then draws the carpet and the coins for `camera` (every
    /// camera when null) on the object's layer. Called after all per-frame updates with no camera.
    void DrawForCamera(engine::Camera* camera);
    /// Shows committed slots again whose space the view camera cannot see (at most every 0.2 s of game time).
    void RefillUnobservedSlots();

    void OnEnable() override;
    void OnDisable() override;

private:
    /// One laid-out coin.
    struct VisibleCoin {
        int x = 0;
        int z = 0;
        int slot = 0;
        /// World point where the centre of the coin mesh's bounds is drawn.
        engine::Vector3 position{0.0f};
        /// Drawn world rotation.
        engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// Own tilt and yaw relative to the surface under it.
        engine::Quaternion restingRotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// Facade-local; y is the stack height of the coin's centre.
        engine::Vector3 localPosition{0.0f};
        /// Gradient (along x, along z) of the coin's mid-plane.
        engine::Vector2 slope{0.0f};
        /// Vertical half thickness of the tilted coin.
        float faceThickness = 0.0f;
        /// Horizontal reach: half thickness + radius.
        float footprint = 0.0f;
        int supportStart = 0;
        int supportCount = 0;
        /// Lowest stack height at which it clears the surface; NaN until first computed.
        float groundHeight = 0.0f;
        bool withinLayer = false;
        /// Space of the coin and of every coin resting on it.
        engine::Bounds refillBounds;
    };

    /// One contact: the coin underneath and how far above its stack height this coin's centre must be.
    struct Support {
        int coin = 0;
        float heightDifference = 0.0f;
    };

    // Layout (SurfaceCoinRendererLayout.cpp)
    void RebuildCoins();
    void BuildRuntimeIndices();
    void BuildRefillBounds();
    float ContactHeightDifference(const VisibleCoin& below, const VisibleCoin& above) const;

    // Stacks and matrices (SurfaceCoinRendererStacks.cpp)
    void AlignToSurface(VisibleCoin& coin) const;
    float GroundSupport(const VisibleCoin& coin) const;
    void RefreshStackHeights();
    void RebuildBatches();
    void MarkDependents(int coin);

    // Coin tests and bookkeeping
    int CellCount() const;
    int Cell(int x, int z) const;
    int SlotKey(int x, int z, int slot) const;
    int CurrentId(const VisibleCoin& coin) const;
    int RemainingCoins(const VisibleCoin& coin) const;
    bool SlotExists(const VisibleCoin& coin) const;
    bool IsDepleted(const VisibleCoin& coin) const;
    bool IsReserved(const VisibleCoin& coin) const;
    bool CanSupport(const VisibleCoin& coin) const;
    int PatchOf(int x, int z) const;
    void MarkPatch(int x, int z);
    void Reserve(int index);
    CoinHit HitOf(const VisibleCoin& coin) const;
    engine::Vector3 DrawScale() const;
    void MarkDirty();
    void Subscribe();
    void AfterAllUpdates();

    int _coinsPerColumn = 36;
    engine::Weak<CoinFieldManager> _field;
    std::shared_ptr<engine::Mesh> _coinMesh;
    std::shared_ptr<engine::Material> _coinMaterial;
    SurfaceCoinSettings _settings;
    std::shared_ptr<engine::Mesh> _restingCoinMesh;
    std::unique_ptr<CoinCoverageMesh> _coverageMesh;
    std::vector<VisibleCoin> _coins;
    std::unordered_set<int> _reservedIds;
    std::unordered_set<int> _depletedSlots;
    std::vector<int> _refillSlots;
    engine::FrustumPlanes _viewPlanes{};
    std::vector<int> _slotCoinIndices;
    engine::Weak<engine::Camera> _viewCamera;
    double _nextRefillCheck = 0.0;
    std::vector<std::vector<engine::Matrix4x4>> _batches;
    std::vector<int> _batchCounts;
    int _patchColumns = 0;
    std::vector<std::vector<int>> _patchCoins;
    std::vector<std::uint8_t> _dirtyPatches;
    std::vector<int> _dependentStarts;
    std::vector<int> _dependents;
    std::vector<std::uint8_t> _supportExists;
    std::vector<std::uint8_t> _invalidatedContacts;
    std::vector<std::uint32_t> _slotGenerations;
    bool _dirty = true;
    int _surfaceRevision = -1;
    bool _layoutDirty = true;
    bool _contactsDirty = false;
    std::vector<Support> _supports;
    std::vector<std::uint8_t> _poseChanged;
    std::vector<std::uint8_t> _orientationChanged;
    float _halfX = 0.0f;
    float _halfZ = 0.0f;
    float _radius = 0.0f;
    float _halfThickness = 0.0f;
    int _lastUpdatedContactCount = 0;
    int _lastRebuiltPatchCount = 0;
    engine::Subscription _fieldChanged;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
