#pragma once

#include "coins/ExposedPickupCandidate.h"
#include "coins/GranularCoinPileSettings.h"
#include "coins/GranularCoinPose.h"
#include "coins/GranularPileDrawing.h"
#include "coins/GranularPileModel.h"
#include "coins/IPileWorldCasts.h"
#include "coins/PileCollisionWorker.h"
#include "coins/PileLayerWindow.h"
#include "coins/PileSupportGeometry.h"
#include "coins/StaticBlocker.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Transform;
}

namespace velmora {

/// The scene component that owns the vault's granular coin stock: it samples the scene's static slabs into the air
/// spaces of the pile's columns, owns the `GranularPileModel`, advances its flow in fixed steps of 1/30 s, keeps the
/// walkable collision mesh of the coin surface on the object's mesh collider, and gives coins out (sphere scoops,
/// beams, wall intakes, agitation and single visible coins). The model works in the pile's local space; the component
/// converts with the pile object's transform. Everything runs on the main thread except the frame's collision
/// rebuild, which a worker makes while the frame's poses, drawing, cameras and interface go on; the collider takes
/// it when the frame is presented.
///
/// Extractions clear the caller's feedback list and append the world poses of the first coins they remove (at most
/// 24, 8 for a wall intake, 1 for a visible-coin pick); they never throw on ordinary input.
class GranularCoinPile : public engine::Component {
public:
    /// Rain coins of the ending refill.
    static constexpr int EndingRainBudget = 160;
    /// Candidates a near-point pickup checks for sight per call.
    static constexpr int ExposedCandidatesPerPickup = 24;
    /// Most poses an extraction hands back: sphere scoops and beams, wall intakes.
    static constexpr int FeedbackLimit = 24;
    static constexpr int WallFeedbackLimit = 8;

    GranularCoinPile();
    ~GranularCoinPile() override;

    // ---- Lifecycle ----

    /// Creates the model (sampling the supports first) and every buffer when there is no live model; does nothing
    /// otherwise. A pile that was shut down outside scene authoring is not refilled: refilling would hand out coins
    /// the run already counts as collected, so that is a broken invariant (asserted in debug builds; the pile then
    /// stays empty, without a model).
    void Initialize();
    /// Disposes the model and every buffer.
    void Shutdown();
    /// Authoring: the coin mesh, material, drawn scale and mesh rotation (degrees).
    void Configure(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                   const engine::Vector3& scale, const engine::Vector3& euler);
    /// Authoring: shuts the pile down, then sets the columns per side, the column pitch and the coin height
    /// (pile-local metres).
    void ConfigureVolume(int size, float spacing, float rise);
    /// Authoring: shuts the pile down, then sets the coins at creation and the first id.
    void ConfigureInventory(int count, int firstId);
    /// Authoring: whether static colliders on the given layers become supports.
    void ConfigureSupports(bool respectStaticGeometry, std::uint32_t staticGeometryLayers);
    /// Hands the pile the player's filtered casts it uses to see through fixtures and to test sight lines. Without
    /// them every static collider blocks pickups and no coin near a point counts as visible.
    void SetWorldCasts(std::unique_ptr<IPileWorldCasts> casts);

    /// One simulation step of `dt` seconds with poses and collision refreshed (a driver outside the frame loop).
    void Simulate(float dt);
    /// Rebuilds the collision mesh at once when the model's `Revision` changed since the last build (a rebuild the
    /// frame started is handed over first).
    void RefreshCollision();
    /// Brings the drawn instance and batch lists up to date with the poses and the pile's placement; every change of
    /// the pile outside the frame step calls it (loads, migrations, single coins, the final coin, the ending refill).
    void RefreshInstances();
    /// Draws the ending rain, then the current batches for `camera` (every camera when null). The pile draws itself
    /// with null once per frame after all updates unless `ManualRendering` is set.
    void Draw(engine::Camera* camera);
    /// When true the pile does not draw itself after the late refresh; its owner (a benchmark) calls `Draw`.
    bool ManualRendering() const { return _manualRendering; }
    void SetManualRendering(bool manual) { _manualRendering = manual; }
    /// Coins and batches submitted by the last `Draw`.
    int RenderedInstances() const { return _drawing.RenderedInstances(); }
    int RenderedBatches() const { return _drawing.RenderedBatches(); }
    const GranularPileDrawing& Drawing() const { return _drawing; }

    // ---- Properties ----

    const GranularCoinPileSettings& Settings() const { return _settings; }
    /// The pile; nullptr before initialisation and after shutdown.
    GranularPileModel* Model() { return _model.get(); }
    const GranularPileModel* Model() const { return _model.get(); }
    int InitialCoins() const { return _settings.initialCoins; }
    int FirstCoinId() const { return _settings.firstCoinId; }
    /// The least radius of a scoop, world metres: 1.12 pitches at the pile's larger horizontal scale.
    float MinimumPickupRadius() const;
    /// Height (pile-local metres) the benchmark camera aims at for the first landing and for the buried workshop.
    float FirstLandingHeight() const;
    float WorkshopHeight() const;
    /// Milliseconds spent by the last simulation step plus the late refresh of the same frame.
    float LastUpdateMilliseconds() const { return _lastUpdateMilliseconds; }
    /// Sight casts made by the last near-point pickup.
    int LastExposedVisibilityChecks() const { return _lastExposedVisibilityChecks; }
    /// The static colliders found by the last support sampling, in scene order.
    std::span<const engine::Weak<engine::Collider>> StaticColliders() const { return _staticColliders; }
    /// The collider the collision mesh goes to.
    engine::MeshCollider& SurfaceCollider();

    // ---- Extraction (Extraction.cpp) ----

    /// Takes up to `maximum` coins from the layers whose surface lies within `radius` (world metres) of
    /// `worldCenter`: one coin per reachable layer per pass, nearest first, so the surface sinks evenly; once 24 coins
    /// are out and far more are wanted (not `surfaceOnly`), the rest is dug in bulk from pockets below the reachable
    /// surfaces. With `surfaceOnly` at most one coin per layer. Layers below `minimumWorldY`, farther than
    /// `maximumRange` from `rangeOrigin` (when given) or behind a static collider that is no pickup fixture are
    /// passed over. Returns the coins removed.
    int Extract(const engine::Vector3& worldCenter, float radius, int maximum, std::vector<GranularCoinPose>& feedback,
                bool surfaceOnly, float minimumWorldY, std::optional<engine::Vector3> rangeOrigin, float maximumRange);
    /// Drills the layers whose surface lies in a beam of `radius` metres along `ray` up to `reach` (widening from
    /// 0.12 m at the origin with `cone`), nearest first, each until its surface sinks out of the beam. Returns the
    /// coins removed.
    int ExtractRay(const engine::Ray& ray, float reach, float radius, int maximum,
                   std::vector<GranularCoinPose>& feedback, bool cone);
    /// Takes top coins of the columns whose top lies between the world heights `floorY` (inclusive) and `ceilingY`
    /// (exclusive), nearest to `intake` horizontally first. Returns the coins removed.
    int ExtractWallCoins(const engine::Vector3& intake, float floorY, float ceilingY, int maximum,
                         std::vector<GranularCoinPose>& feedback);
    /// Shakes up to 3 coins from the layer at the world `point` into each of its four row and column neighbours.
    void Agitate(const engine::Vector3& point, int amount);

    // ---- Visible coins (Picking.cpp) ----

    /// Takes the drawn coin whose box the ray enters first within `distance` metres: 1, or 0.
    int ExtractExposedFromRay(const engine::Ray& ray, float distance, std::vector<GranularCoinPose>& feedback);
    /// Takes a drawn coin within `radius` of `focus` that `player`'s `eye` sees within `reach`: up to 24 candidates,
    /// nearest first, each with up to eight sight lines; calls that fail go on with the following candidates next
    /// time. 1, or 0.
    int ExtractExposedNearPoint(const engine::Transform& player, const engine::Vector3& eye, float reach,
                                const engine::Vector3& focus, float radius, std::vector<GranularCoinPose>& feedback);

    // ---- Queries (Queries.cpp; the pile must be initialised) ----

    /// Height (pile-local) and local normal of the collision surface at pile-local (x, z); off the surface the top of
    /// the column there with an upward normal, or 0.
    float SampleSurface(float x, float z, engine::Vector3& normal) const;
    /// True when no coin reaches into the world box; false for a box past the grid or a pile rotated by more than
    /// 0.01 degrees.
    bool IsVolumeClear(const engine::Bounds& volume) const;
    /// Coins in the columns whose top lies within `radius` (horizontally) of `point`, over their even share; 0..1.
    float DensityFraction(const engine::Vector3& point, float radius) const;
    /// Direction from `point` to the nearest layer surface holding coins; false with a zero direction when empty.
    bool TryNearestDirection(const engine::Vector3& point, engine::Vector3& direction) const;
    /// True when a body standing at `point` with its feet at world height `standingHeight` is clear of coins on a
    /// 1.2 by 0.9 metre footprint (for an unscaled, upright pile).
    bool IsLandingClear(const engine::Vector3& point, float standingHeight) const;
    /// Whether a pickup blocker of the latest scoop stands between two world points.
    bool StaticPathBlocked(const engine::Vector3& from, const engine::Vector3& to) const;
    /// Whether any of `blockers` stands between two world points: a solid blocker that holds `from`, or a cast
    /// against one that hits on the way there or back.
    static bool StaticPathBlockedBy(std::span<const StaticBlocker> blockers, const engine::Vector3& from,
                                    const engine::Vector3& to);

    // ---- Ending refill (Ending.cpp) ----

    /// Creates the presentation-only copy of this pile under `parent`, at this pile's world pose and scale, on the
    /// same air spaces and empty; it never flows and has no collision.
    GranularCoinPile& CreateEndingRefill(engine::Transform& parent);
    /// On a presentation copy: fills it to `fraction` (0..1) of its initial surface and places the rain coins for
    /// `secondsSinceRefill`. Does nothing on any other pile.
    void SetEndingFill(float fraction, float secondsSinceRefill);
    /// Rain coins placed by the last `SetEndingFill`.
    int EndingRainCount() const { return _endingRainCount; }
    /// World matrices of the rain coins; the first `EndingRainCount` are live.
    std::span<const engine::Matrix4x4> EndingRain() const { return _endingRain; }
    /// True on a copy made by `CreateEndingRefill`.
    bool IsPresentationCopy() const { return _presentationGeometry.has_value(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// A layer (or column) and its distance for an extraction's ordering; retired candidates have `cell` -1.
    struct Candidate {
        int cell;
        float distance;
    };
    struct Pocket;
    /// Every column in order of horizontal distance from a wall intake at (x, z), nearest first, then by index.
    struct WallOrder {
        float x = 0.0f;
        float z = 0.0f;
        std::vector<int> columns;
    };

    void Step(float dt, bool refresh);
    void LateRefresh();
    void RefreshPendingChanges(float poseTime);
    void RefreshPoses(float poseTime);
    bool CollisionDue() const;
    void StartCollision();
    void HandOverCollision();
    void ShutdownModel();
    void DrawEndingRain(engine::Camera* camera);
    GranularPileModel* Live();

    /// The pile's placement at the start of an operation, so that scans over thousands of layers transform points
    /// with one matrix.
    struct Frame {
        engine::Matrix4x4 localToWorld;
        engine::Matrix4x4 worldToLocal;
        engine::Quaternion rotation;
        engine::Vector3 up;

        engine::Vector3 ToWorld(const engine::Vector3& local) const;
        engine::Vector3 ToLocal(const engine::Vector3& world) const;
    };
    Frame CurrentFrame() const;
    engine::Quaternion MeshRotation() const;
    void AddFeedback(std::vector<GranularCoinPose>& feedback, const Frame& frame, const GranularCoinPose& local,
                     int limit) const;
    bool IsFixture(const engine::Collider& collider) const;
    void CollectBlockers(const engine::Vector3* near, float reach);
    void SortCandidates();
    /// The cached column order of a wall intake, made again when the pile has moved since; null while the pile's
    /// columns do not stand upright in the world, where a column's distance changes with its height.
    const std::vector<int>* WallColumnOrder(const Frame& frame, const engine::Vector3& intake);
    int DigPockets(const Pocket& pocket, int wanted);
    int EligiblePocketDepth(const Pocket& pocket, int layer, int want);
    bool InPocket(const Pocket& pocket, const engine::Vector3& point) const;

    GranularCoinPileSettings _settings;
    std::vector<engine::Matrix4x4> _endingRain;
    int _endingRainCount = 0;
    float _endingFraction = -1.0f;
    std::optional<PileSupportGeometry> _presentationGeometry;
    std::unique_ptr<GranularPileModel> _model;
    // After the model, so that a build still reading the model is waited for before the model goes.
    PileCollisionWorker _collision;
    std::unique_ptr<IPileWorldCasts> _exposedVisibility;
    std::vector<ExposedPickupCandidate> _nearbyExposed;
    // The layers under the ray or point an exposed-coin search looks at.
    PileLayerWindow _exposedWindow;
    int _exposedSearchCursor = 0;
    std::vector<engine::Weak<engine::Collider>> _staticColliders;
    std::vector<StaticBlocker> _pickupBlockers;
    std::vector<StaticBlocker> _columnBlockers;
    std::vector<Candidate> _candidates;
    std::vector<WallOrder> _wallOrders;
    std::uint64_t _wallOrderStamp = 0;
    float _accumulator = 0.0f;
    double _nextCollision = 0.0;
    int _collisionRevision = -1;
    float _lastUpdateMilliseconds = 0.0f;
    int _lastExposedVisibilityChecks = 0;
    bool _shutDownInRun = false;
    bool _manualRendering = false;
    GranularPileDrawing _drawing;
    engine::Subscription _lateRefresh;
    engine::Subscription _collisionHandOver;
};

} // namespace velmora
