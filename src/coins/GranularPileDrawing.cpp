/*
 * Keeps the pile's instance data in step with its model and submits it as instanced draws.
 * `Refresh` has to run before `Draw`: it compares model and placement with the record of the last
 * build, rebuilds patches and batches if they differ, and uploads the patches. `Draw` then only
 * chooses a mesh for each batch and points at the uploaded matrices, so a still pile costs no
 * rebuild. Batches and the slots' batch starts come from the same refresh and are paired by index.
 */
#include "coins/GranularPileDrawing.h"

#include "coins/BuildPileInstances.h"
#include "coins/CoinDetail.h"
#include "coins/GranularPileModel.h"
#include "coins/MobileCoinGeometry.h"

#include "engine/core/Application.h"
#include "engine/core/Profiler.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

#include <algorithm>

namespace velmora {

namespace {

/// Squared distance below which two matrix columns or two vectors count as unchanged.
constexpr float SameSquared = 1e-10f;
// Room reserved up front to spare early reallocations; it is no limit, since the list can grow.
constexpr int InitialBatchRoom = 256;
constexpr int HighestQuality = 2;

float DistanceSquared(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return glm::dot(d, d);
}

/// The phone quality level the pile draws at: the highest off the phones or without a viewing camera.
int DrawQuality(bool hasViewCamera) {
    if (!engine::Application::IsMobilePlatform() || !hasViewCamera) {
        return HighestQuality;
    }
    // A preference edited outside the game may hold anything; the levels are 0 .. 2.
    return std::clamp(engine::PlayerPrefs::GetInt(GranularPileDrawing::QualityPreference, 0), 0, HighestQuality);
}

} // namespace

void GranularPileDrawing::Allocate() {
    _batches.reserve(InitialBatchRoom);
}

void GranularPileDrawing::Release() {
    _joined = {};
    _joinedCurrent = false;
    _batches = {};
    _patches = {};
    _changedColumns = {};
    _slots.Release();
    _renderModel = nullptr;
    // The same mark as before the first build. The recorded transform, scale and angles may stay,
    // because the cleared patches leave nothing that was built with them.
    _renderRevision = -1;
    _renderMesh.reset();
    _renderedInstances = 0;
    _renderedBatches = 0;
}

// Compares against the last build, not the last call, so slow drift adds up until it passes the
// tolerance and causes a rebuild.
bool GranularPileDrawing::IsCurrent(const GranularPileModel& model, const engine::Matrix4x4& localToWorld,
                                    const GranularCoinPileSettings& settings) const {
    if (_renderRevision != model.PoseRevision() || settings.coinMesh != _renderMesh) {
        return false;
    }
    // Each column may differ by a length of up to 1e-5, the root of 1e-10, so float noise in a
    // resting pile's matrix does not rebuild it. Rotation needs no test of its own here because it
    // shows in these columns.
    for (int column = 0; column < 4; ++column) {
        const engine::Vector4 d = localToWorld[column] - _renderTransform[column];
        if (glm::dot(d, d) > SameSquared) {
            return false;
        }
    }
    return DistanceSquared(settings.coinScale, _renderScale) < SameSquared &&
           DistanceSquared(settings.meshEuler, _renderEuler) < SameSquared;
}

bool GranularPileDrawing::Refresh(GranularPileModel& model, const engine::Matrix4x4& localToWorld,
                                  const engine::Quaternion& worldRotation, const GranularCoinPileSettings& settings) {
    // Comes before the currency check, which reads the pose revision: checked first, poses that
    // lag behind the inventory could pass as current.
    if (model.PosedInventoryRevision() != model.Revision()) {
        model.UpdatePoses(0.0f);
    }
    if (IsCurrent(model, localToWorld, settings)) {
        return false;
    }
    VELMORA_PROFILE("Velmora.Pile.Instances");
    // Exact, unlike the tolerant check above. Once a rebuild is due, even a tiny change of
    // placement drops the kept patches, so that old and new patches never mix two matrices.
    if (localToWorld != _renderTransform || worldRotation != _renderRotation || settings.coinScale != _renderScale ||
        settings.meshEuler != _renderEuler || settings.coinMesh != _renderMesh) {
        // Kept patches hold world matrices: any change of placement, scale or mesh places every coin again.
        _patches.clear();
    }
    // Kept patches of this model need gathering again only where it posed columns since they were built.
    std::span<const std::uint8_t> changed;
    // The recorded revision means something only for the model it was read from. For another
    // model, or with no patches kept, `changed` stays empty and vouches for no column.
    if (&model == _renderModel && !_patches.empty()) {
        const int columns = model.Size() * model.Size();
        _changedColumns.resize(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            // Has to read `_renderRevision` before the end of this method overwrites it, or
            // changes since the last build would be missed.
            _changedColumns[static_cast<std::size_t>(column)] = model.ColumnPosedSince(column, _renderRevision) ? 1 : 0;
        }
        changed = _changedColumns;
    }
    // The fallback lets the lists be built without a coin mesh; `Draw` submits nothing in that
    // case.
    const engine::Bounds meshBounds =
        settings.coinMesh ? settings.coinMesh->GetBounds() : engine::Bounds{engine::Vec3::Zero, engine::Vector3{0.5f}};
    BuildPileInstances job{.Poses = model.Poses(),
                           .Sides = model.SidePoses(),
                           .Columns = model.LayerColumns(),
                           .SideStarts = model.SideStarts(),
                           .Starts = model.ColumnLayerStarts(),
                           .Counts = model.LayerCounts(),
                           .Bases = model.LayerBases(),
                           .Ceilings = model.LayerCeilings(),
                           .Instances = nullptr,
                           .Batches = &_batches,
                           .Patches = &_patches,
                           .ChangedColumns = changed,
                           .World = localToWorld,
                           .WorldRotation = worldRotation,
                           .MeshRotation = engine::Quat::Euler(settings.meshEuler),
                           .Scale = settings.coinScale,
                           .MeshCenter = meshBounds.center,
                           .MeshExtents = meshBounds.extents,
                           .Size = model.Size(),
                           .Rise = model.PackedRise()};
    job.Execute();
    // Runs after the job because it uploads the patches the job has just brought up to date.
    _slots.Upload(_patches);
    // The joined list is only marked stale, so a rebuild does not pay for a list that may not be
    // asked for.
    _joinedCurrent = false;
    _renderModel = &model;
    // The record is written once the build is done, and from the same values the job was given, so
    // it describes what the patches now hold.
    _renderRevision = model.PoseRevision();
    _renderTransform = localToWorld;
    _renderRotation = worldRotation;
    _renderScale = settings.coinScale;
    _renderEuler = settings.meshEuler;
    _renderMesh = settings.coinMesh;
    return true;
}

// Joins on the first call after a rebuild and returns the same list until the next one. The span
// views a member that a later join refills, so callers should not keep it across a refresh.
std::span<const PileRenderInstance> GranularPileDrawing::Instances() const {
    if (!_joinedCurrent) {
        BuildPileInstances::JoinInstances(_patches, _joined);
        _joinedCurrent = true;
    }
    return _joined;
}

void GranularPileDrawing::Draw(engine::Camera* camera, int layer, const GranularCoinPileSettings& settings) {
    // Reset before the early return, so a draw without mesh or material reports 0 rather than the
    // previous figures.
    _renderedInstances = 0;
    _renderedBatches = 0;
    if (!settings.coinMesh || !settings.coinMaterial) {
        return;
    }
    VELMORA_PROFILE("Velmora.Pile.Draw");
    // The main camera stands in only for choosing detail and culling. `params.camera` keeps the
    // null, so the coins are still drawn for every camera.
    engine::Camera* view = camera != nullptr ? camera : engine::Camera::Main();
    const int quality = DrawQuality(view != nullptr);
    // Off the phones a viewing camera picks each batch's detail by distance; the phones keep their quality levels.
    const bool byDistance = view != nullptr && !engine::Application::IsMobilePlatform();
    const float coinRadius = CoinDetail::Radius(*settings.coinMesh, settings.coinScale);
    const engine::Vector3 viewPosition = view != nullptr ? view->GetTransform().Position() : engine::Vec3::Zero;
    // With several cameras and none named, one camera's view must not hide coins from the others.
    const bool cull = quality == 0 && view != nullptr && (camera != nullptr || engine::Camera::AllCamerasCount() == 1);
    // Off the phones the quality is 2, so culling here happens on phones at level 0 only. The
    // planes are taken once and serve all batches of this draw.
    if (cull) {
        _frustum = view->CalculateFrustumPlanes();
    }
    engine::RenderParams params;
    params.material = settings.coinMaterial;
    params.layer = layer;
    params.camera = camera;
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    const std::span<const int> starts = _slots.BatchStarts();
    for (std::size_t b = 0; b < _batches.size(); ++b) {
        const PileRenderBatch& batch = _batches[b];
        // A skipped batch still uses up its index, which keeps `starts[b]` matched to
        // `_batches[b]`, and it is left out of the rendered counts.
        if (cull && !engine::Frustum::TestPlanesAABB(_frustum, batch.Bounds)) {
            continue;
        }
        params.worldBounds = batch.Bounds;
        // Chosen per batch, so near and far parts of one pile can use different meshes. All coins
        // of a batch share one mesh, since they go out in a single draw.
        const std::shared_ptr<engine::Mesh> mesh =
            byDistance ? CoinDetail::ForBatch(settings.coinMesh, batch.Bounds, viewPosition, coinRadius)
                       : MobileCoinGeometry::ForBatch(settings.coinMesh, batch.Bounds, viewPosition, quality);
        // Draws submesh 0 for the `batch.Count` matrices from `starts[b]` on, all out of one
        // shared buffer.
        engine::Graphics::RenderMeshInstanced(params, mesh, 0, _slots.Matrices(), starts[b], batch.Count);
        _renderedInstances += batch.Count;
        _renderedBatches += 1;
    }
}

} // namespace velmora
