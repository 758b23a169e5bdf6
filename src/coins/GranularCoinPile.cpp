/*
 * Runs the pile through each frame. `Update` ticks the coin counts; the late hook starts a
 * collision build, refreshes poses and instances and draws; the present hook passes the finished
 * mesh to the collider. `Simulate` does the ticking and refreshing in one call, without drawing.
 * The model's `Revision` links the stages: a collision build is due when it differs from the
 * revision last built. `Initialize` creates the model from the settings, also on demand through
 * `Live`, and `ShutdownModel` takes it down again.
 */
#include "coins/GranularCoinPile.h"

#include "coins/PileSupportSampler.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Profiler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {

constexpr float TickSeconds = 1.0f / 30.0f;
// Three ticks use up 0.1 s, as much as one frame can add, so less than about one tick is carried
// over to the next frame.
constexpr int MaximumTicksPerFrame = 3;
// A slow frame adds at most this much simulation time, so it never starts a spiral of catch-up ticks.
constexpr float MaximumFrameSeconds = 0.1f;
// Poses catch up with extractions at this step while scaled time stands still.
constexpr float PausedPoseStep = 1.0f / 60.0f;
// Least unscaled seconds between collision rebuilds from the frame loop.
constexpr double CollisionInterval = 0.08;
constexpr float MillisecondsPerSecond = 1000.0f;
constexpr float MinimumPickupFactor = 1.12f;
// The benchmark aims at the first landing just below, and at the buried workshop just above, the even height of a
// full vault pile.
constexpr float VaultCoins = 1'000'000.0f;
constexpr float LandingBelowEvenHeight = 0.9f;
constexpr float WorkshopAboveEvenHeight = 0.7f;

using Clock = std::chrono::steady_clock;

float MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<float>(Clock::now() - start).count() * MillisecondsPerSecond;
}

} // namespace

GranularCoinPile::GranularCoinPile() = default;
GranularCoinPile::~GranularCoinPile() = default;

void GranularCoinPile::Awake() {
    Initialize();
}

void GranularCoinPile::OnEnable() {
    _lateRefresh = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { LateRefresh(); });
    _collisionHandOver = engine::PlayerLoop::AddHook(engine::FramePhase::Present, [this] { HandOverCollision(); });
}

// A running build is collected before the hooks go, because the present hook that would have taken
// it is removed here.
void GranularCoinPile::OnDisable() {
    HandOverCollision();
    _lateRefresh.Reset();
    _collisionHandOver.Reset();
}

void GranularCoinPile::OnDestroy() {
    ShutdownModel();
}

engine::MeshCollider& GranularCoinPile::SurfaceCollider() {
    if (auto* collider = GetGameObject().GetComponent<engine::MeshCollider>()) {
        return *collider;
    }
    return GetGameObject().AddComponent<engine::MeshCollider>();
}

// Safe to repeat: a created model is kept, while one that exists but is no longer created is torn
// down and built again.
void GranularCoinPile::Initialize() {
    if (_model) {
        if (_model->IsCreated()) {
            return;
        }
        ShutdownModel();
    }
    // The flag is set in `Shutdown` alone. `ConfigureVolume` and `ConfigureInventory` call
    // `ShutdownModel` directly, so a pile they reset can still be filled again.
    if (_shutDownInRun) {
        VELMORA_ASSERT(false, "A pile shut down during a run must not be refilled");
        engine::Log::Error("A pile shut down during a run is not refilled.");
        return;
    }
    engine::MeshCollider& collider = SurfaceCollider();
    // Copied rather than moved, because `IsPresentationCopy` tells a copy by this member still
    // holding a value. A copy therefore also skips the sampling and reuses the air spaces it was
    // given.
    std::optional<PileSupportGeometry> geometry = _presentationGeometry;
    if (!geometry && _settings.respectStaticGeometry) {
        PileSupportSampler::Result sampled = PileSupportSampler::Sample(GetGameObject(), _settings);
        geometry = std::move(sampled.geometry);
        _staticColliders = std::move(sampled.staticColliders);
    }
    _model = std::make_unique<GranularPileModel>(_settings.gridSize, _settings.pitch, _settings.coinRise,
                                                 _settings.initialCoins, _settings.firstCoinId, std::nullopt,
                                                 std::move(geometry));
    // The model has just been built with `initialCoins`; a presentation copy has to start without
    // them.
    if (IsPresentationCopy()) {
        _model->SetEndingFill(0.0f);
    }
    if (_settings.coinMaterial) {
        _settings.coinMaterial->SetEnableInstancing(true);
    }
    _nearbyExposed.reserve(64);
    _columnBlockers.reserve(8);
    _candidates.reserve(2048);
    _drawing.Allocate();
    if (!IsPresentationCopy()) {
        RefreshCollision();
    } else {
        collider.ClearMesh();
    }
    RefreshInstances();
}

void GranularCoinPile::Shutdown() {
    if (_model) {
        _shutDownInRun = true;
    }
    ShutdownModel();
}

// The worker is cancelled first because a running build may still read the model. The collider is
// looked up with `GetComponent`, not `SurfaceCollider`, which would add one to an object that may
// be on its way out.
void GranularCoinPile::ShutdownModel() {
    _collision.Cancel();
    if (_model) {
        _model->Dispose();
        _model.reset();
    }
    if (auto* collider = GetGameObject().GetComponent<engine::MeshCollider>()) {
        collider->ClearMesh();
    }
    _drawing.Release();
    _wallOrders.clear();
    _nearbyExposed = {};
    _staticColliders.clear();
    _pickupBlockers.clear();
    _exposedSearchCursor = 0;
    _lastExposedVisibilityChecks = 0;
    _accumulator = 0.0f;
    _nextCollision = 0.0;
    _endingRainCount = 0;
    // Resetting to -1 keeps a new model from being taken as already built when its revision
    // happens to equal the old model's.
    _collisionRevision = -1;
    _endingFraction = -1.0f;
}

void GranularCoinPile::Configure(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                                 const engine::Vector3& scale, const engine::Vector3& euler) {
    _settings.coinMesh = std::move(mesh);
    _settings.coinMaterial = std::move(material);
    _settings.coinScale = scale;
    _settings.meshEuler = euler;
}

// The model is built from these values, so it must go before they change; the next `Initialize`
// creates one with the new dimensions.
void GranularCoinPile::ConfigureVolume(int size, float spacing, float rise) {
    ShutdownModel();
    _settings.gridSize = size;
    _settings.pitch = spacing;
    _settings.coinRise = rise;
}

void GranularCoinPile::ConfigureInventory(int count, int firstId) {
    ShutdownModel();
    _settings.initialCoins = count;
    _settings.firstCoinId = firstId;
}

// Supports are sampled in `Initialize`, so a change here leaves a live model as it is.
void GranularCoinPile::ConfigureSupports(bool respectStaticGeometry, std::uint32_t staticGeometryLayers) {
    _settings.respectStaticGeometry = respectStaticGeometry;
    _settings.staticGeometryLayers = staticGeometryLayers;
}

void GranularCoinPile::SetWorldCasts(std::unique_ptr<IPileWorldCasts> casts) {
    _exposedVisibility = std::move(casts);
}

// Returns null when `Initialize` refuses to refill a pile shut down during the run, so callers
// must check.
GranularPileModel* GranularCoinPile::Live() {
    Initialize();
    return _model.get();
}

float GranularCoinPile::MinimumPickupRadius() const {
    const engine::Vector3 scale = GetTransform().LossyScale();
    return _settings.pitch * std::max(scale.x, scale.z) * MinimumPickupFactor;
}

// Uses the fixed vault count, not `initialCoins`. With 100 columns per side and a rise of 0.01, a
// million coins stand 100 deep, 1.0 high, which gives 0.1 here and 1.7 for the workshop.
float GranularCoinPile::FirstLandingHeight() const {
    return _settings.coinRise * VaultCoins / static_cast<float>(_settings.gridSize * _settings.gridSize) -
           LandingBelowEvenHeight;
}

float GranularCoinPile::WorkshopHeight() const {
    return _settings.coinRise * VaultCoins / static_cast<float>(_settings.gridSize * _settings.gridSize) +
           WorkshopAboveEvenHeight;
}

void GranularCoinPile::Update() {
    const float dt = engine::Time::deltaTime();
    // Written as a negated comparison so that a NaN time step is turned away along with zero and
    // negative ones.
    if (IsPresentationCopy() || !_model || !(dt > 0.0f)) {
        return;
    }
    Step(dt, false);
}

void GranularCoinPile::Simulate(float dt) {
    Step(dt, true);
}

// `refresh` separates the two drivers: the frame loop ticks the inventory alone and leaves the
// rest to `LateRefresh`, while `Simulate` has everything brought up to date before it returns.
void GranularCoinPile::Step(float dt, bool refresh) {
    VELMORA_PROFILE("Velmora.Pile.Simulate");
    GranularPileModel* model = Live();
    if (model == nullptr) {
        return;
    }
    const Clock::time_point start = Clock::now();
    // Time short of a full tick is kept: a 0.04 s frame runs one tick and leaves about 0.007 s for
    // the next.
    _accumulator += std::min(dt, MaximumFrameSeconds);
    int ticks = 0;
    while (_accumulator >= TickSeconds && ticks < MaximumTicksPerFrame) {
        if (refresh) {
            model->Tick(TickSeconds);
        } else {
            model->TickInventory();
        }
        _accumulator -= TickSeconds;
        ++ticks;
    }
    if (refresh) {
        // Without a due tick the poses still advance by `dt`. The refresh below passes 0, so it
        // updates them again only if they lag behind the inventory.
        if (ticks == 0) {
            model->UpdatePoses(dt);
        }
        RefreshPendingChanges(0.0f);
    }
    // Assigned here and added to in `LateRefresh`, so the sum covers both halves of the frame.
    _lastUpdateMilliseconds = MillisecondsSince(start);
}

void GranularCoinPile::LateRefresh() {
    if (!_model) {
        return;
    }
    const Clock::time_point start = Clock::now();
    // The collision surface needs only the coin counts, so its build starts first and runs beside the poses, the
    // drawing, the cameras and the interface; the collider takes it when the frame is presented.
    if (CollisionDue()) {
        StartCollision();
    }
    RefreshPoses(engine::Time::deltaTime());
    RefreshInstances();
    _lastUpdateMilliseconds += MillisecondsSince(start);
    if (!_manualRendering) {
        Draw(nullptr);
    }
}

void GranularCoinPile::RefreshPendingChanges(float poseTime) {
    RefreshPoses(poseTime);
    if (CollisionDue()) {
        RefreshCollision();
    }
    RefreshInstances();
}

// With no time passing, poses move only while their revision lags. Coins taken during a pause
// therefore still show, and a pile at rest costs nothing.
void GranularCoinPile::RefreshPoses(float poseTime) {
    if (poseTime > 0.0f) {
        _model->UpdatePoses(poseTime);
    } else if (_model->PosedInventoryRevision() != _model->Revision()) {
        _model->UpdatePoses(PausedPoseStep);
    }
}

// Unscaled time lets rebuilds go on while the game is paused. A running build blocks a new one, so
// at most one is in progress.
bool GranularCoinPile::CollisionDue() const {
    return !IsPresentationCopy() && _model->Revision() != _collisionRevision && !_collision.Running() &&
           engine::Time::unscaledTime() >= _nextCollision;
}

// The first hand-over collects a build that may stem from an older revision; the second finishes
// the one just started, so the collider is current on return. The rebuild interval is not
// consulted.
void GranularCoinPile::RefreshCollision() {
    HandOverCollision();
    if (!_model || _collisionRevision == _model->Revision()) {
        return;
    }
    StartCollision();
    HandOverCollision();
}

void GranularCoinPile::StartCollision() {
    VELMORA_PROFILE("Velmora.Pile.Collision");
    _collision.Start(*_model, GetTransform().LossyScale());
    // Recorded at the start rather than at hand-over, so a change made while the build runs leaves
    // the revisions different and another build falls due.
    _collisionRevision = _model->Revision();
    _nextCollision = engine::Time::unscaledTime() + CollisionInterval;
}

void GranularCoinPile::HandOverCollision() {
    if (!_collision.Running()) {
        return;
    }
    VELMORA_PROFILE("Velmora.Pile.Collision");
    std::optional<engine::PreparedTriangleMesh> mesh = _collision.Finish();
    // The collider was made with the pile; when it is already gone (the object is being destroyed), the build is
    // dropped rather than a new collider added to a dying object.
    auto* collider = GetGameObject().GetComponent<engine::MeshCollider>();
    if (collider == nullptr) {
        return;
    }
    // No mesh from the worker means the collider is emptied, so that the previous surface does not
    // linger.
    if (mesh) {
        collider->SetMesh(std::move(*mesh));
    } else {
        collider->ClearMesh();
    }
}

engine::Vector3 GranularCoinPile::Frame::ToWorld(const engine::Vector3& local) const {
    return engine::Mat4::MultiplyPoint(localToWorld, local);
}

engine::Vector3 GranularCoinPile::Frame::ToLocal(const engine::Vector3& world) const {
    return engine::Mat4::MultiplyPoint(worldToLocal, world);
}

GranularCoinPile::Frame GranularCoinPile::CurrentFrame() const {
    const engine::Transform& transform = GetTransform();
    return Frame{.localToWorld = transform.LocalToWorldMatrix(),
                 .worldToLocal = transform.WorldToLocalMatrix(),
                 .rotation = transform.Rotation(),
                 .up = engine::Vec3::Normalize(transform.Up())};
}

engine::Quaternion GranularCoinPile::MeshRotation() const {
    return engine::Quat::Euler(_settings.meshEuler);
}

// `limit` applies to the size of the whole list, including poses already in it, and further coins
// are dropped silently.
void GranularCoinPile::AddFeedback(std::vector<GranularCoinPose>& feedback, const Frame& frame,
                                   const GranularCoinPose& local, int limit) const {
    if (static_cast<int>(feedback.size()) >= limit) {
        return;
    }
    GranularCoinPose world;
    world.Id = local.Id;
    world.Position = frame.ToWorld(local.Position);
    // The rightmost rotation applies first: mesh to coin, coin to pile, pile to world. Changing
    // the order would tilt the coins wrongly.
    world.Rotation = frame.rotation * local.Rotation * MeshRotation();
    feedback.push_back(world);
}

bool GranularCoinPile::IsFixture(const engine::Collider& collider) const {
    return _exposedVisibility != nullptr && _exposedVisibility->IsFixture(collider);
}

// Rebuilds the list for one operation. A null `near` keeps colliders at any distance; otherwise
// the box must come within `reach`. Colliders that are gone or disabled are passed over, and
// fixtures are left out so that they do not block.
void GranularCoinPile::CollectBlockers(const engine::Vector3* near, float reach) {
    _pickupBlockers.clear();
    for (const engine::Weak<engine::Collider>& weak : _staticColliders) {
        engine::Collider* collider = weak.Get();
        if (collider == nullptr || !collider->IsActiveAndEnabled()) {
            continue;
        }
        const engine::Bounds bounds = collider->WorldBounds();
        // Squared distances avoid a root: with a reach of 2, a box 2.5 away gives 6.25 against 4
        // and is skipped.
        if (near != nullptr && bounds.SqrDistance(*near) > reach * reach) {
            continue;
        }
        if (!IsFixture(*collider)) {
            _pickupBlockers.push_back(StaticBlocker{weak, bounds});
        }
    }
}

void GranularCoinPile::SortCandidates() {
    // Stable, so that candidates at the same distance keep layer order and every run takes the same coins.
    std::stable_sort(_candidates.begin(), _candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
}

} // namespace velmora
