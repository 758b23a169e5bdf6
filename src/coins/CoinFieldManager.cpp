#include "coins/CoinFieldManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::size_t FeedbackCapacity = 24;
constexpr int MinimumGridSize = 4;
constexpr float MinimumCellSize = 0.25f;
constexpr float MinimumBaseHeight = 1.0f;

template <class T> T& FindOrAdd(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>()) {
        return *found;
    }
    return object.AddComponent<T>();
}

} // namespace

CoinFieldManager::CoinFieldManager() {
    _granularFeedback.reserve(FeedbackCapacity);
}

CoinFieldManager::~CoinFieldManager() = default;

void CoinFieldManager::Awake() {
    BindComponents();
}

void CoinFieldManager::OnEnable() {
    Initialize();
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { AfterAllUpdates(); });
}

void CoinFieldManager::OnDisable() {
    _afterUpdates.Reset();
}

void CoinFieldManager::BindComponents() {
    engine::GameObject& object = GetGameObject();
    _meshFilter = &FindOrAdd<engine::MeshFilter>(object);
    _meshRenderer = &FindOrAdd<engine::MeshRenderer>(object);
    _meshCollider = &FindOrAdd<engine::MeshCollider>(object);
}

GranularCoinPile* CoinFieldManager::Granular() {
    GranularCoinPile* pile = _granularPile.Get();
    if (pile != nullptr) {
        pile->Initialize();
    }
    return pile;
}

void CoinFieldManager::Initialize() {
    BindComponents();
    if (UsesGranularPile()) {
        _meshRenderer->SetEnabled(false);
        Granular();
        return;
    }
    InitializeHeightfield();
}

void CoinFieldManager::InitializeHeightfield() {
    if (_heightfield.IsSetUp()) {
        BindMeshes();
        return;
    }
    _heightfield.SetUp();
    UploadSurface(true);
}

void CoinFieldManager::ConfigureGranular(GranularCoinPile& pile) {
    _granularPile = &pile;
    BindComponents();
    _meshRenderer->SetEnabled(false);
    pile.Initialize();
}

void CoinFieldManager::Configure(int sizeX, int sizeZ, float sizePerCell, float pileBaseHeight, float pileMoundHeight) {
    CoinHeightfieldSettings settings = _heightfield.Settings();
    settings.gridSizeX = std::max(MinimumGridSize, sizeX);
    settings.gridSizeZ = std::max(MinimumGridSize, sizeZ);
    settings.cellSize = std::max(MinimumCellSize, sizePerCell);
    settings.baseHeight = std::max(MinimumBaseHeight, pileBaseHeight);
    settings.moundHeight = std::max(0.0f, pileMoundHeight);
    _heightfield.SetSettings(std::move(settings));
    Initialize();
}

void CoinFieldManager::ConfigureCoverage(float sizePerCell, float minimumHeight) {
    CoinHeightfieldSettings settings = _heightfield.Settings();
    settings.cellSize = std::max(MinimumCellSize, sizePerCell);
    settings.minimumInitialSurfaceHeight = std::max(0.0f, minimumHeight);
    _heightfield.SetSettings(std::move(settings));
    Initialize();
}

void CoinFieldManager::ConfigureClearAreas(std::span<const engine::Rect> areas, float bedHeight) {
    CoinHeightfieldSettings settings = _heightfield.Settings();
    settings.clearAreas.assign(areas.begin(), areas.end());
    settings.clearAreaBedHeight = std::max(0.0f, bedHeight);
    _heightfield.SetSettings(std::move(settings));
    Initialize();
}

void CoinFieldManager::RebuildMesh() {
    if (!_heightfield.IsSetUp()) {
        return;
    }
    _heightfield.RebuildSurface();
    UploadSurface(true);
}

void CoinFieldManager::SetFinalCoinRelease(std::unique_ptr<IFinalCoinRelease> release) {
    _finalCoinRelease = std::move(release);
}

int CoinFieldManager::TotalRemaining() const {
    if (const GranularCoinPile* pile = _granularPile.Get()) {
        return pile->Model() != nullptr ? pile->Model()->Remaining() : 0;
    }
    return _heightfield.TotalRemaining();
}

engine::Vector3 CoinFieldManager::Origin() const {
    const float halfX = CellSize() * static_cast<float>(GridSizeX()) * 0.5f;
    const float halfZ = CellSize() * static_cast<float>(GridSizeZ()) * 0.5f;
    return GetTransform().TransformPoint({-halfX, 0.0f, -halfZ});
}

std::shared_ptr<engine::Material> CoinFieldManager::GoldMaterial() const {
    const engine::MeshRenderer* renderer = _meshRenderer.Get();
    return renderer != nullptr && !renderer->SharedMaterials().empty() ? renderer->SharedMaterials().front() : nullptr;
}

FieldFrame CoinFieldManager::Frame() const {
    return FieldFrame::Of(GetTransform());
}

int CoinFieldManager::Changed(int removed) {
    if (removed > 0) {
        _fieldChanged.Raise();
    }
    return removed;
}

void CoinFieldManager::RefreshPile(GranularCoinPile& pile) {
    pile.RefreshCollision();
    pile.RefreshInstances();
}

// The drawn mesh goes to the filter; the collider keeps its own copy, refreshed at most every collider interval.
void CoinFieldManager::UploadSurface(bool forceCollider) {
    const HeightfieldSurfaceMesh& surface = _heightfield.Surface();
    if (!_mesh) {
        _mesh = std::make_shared<engine::Mesh>("Continuous Coin Pile Surface");
        _mesh->MarkDynamic();
    }
    _mesh->SetVertices(surface.Vertices);
    _mesh->SetUVs(surface.Uv);
    _mesh->SetColors(surface.Colors);
    _mesh->SetSubMeshCount(2);
    _mesh->SetTriangles(surface.TopTriangles, 0, false);
    _mesh->SetTriangles(surface.SideTriangles, 1, false);
    _mesh->RecalculateNormals();
    _mesh->RecalculateBounds();
    BindMeshes();
    _colliderDirty = true;
    if (forceCollider || engine::Time::unscaledTime() >= _nextColliderRefresh) {
        RefreshCollider();
    }
}

void CoinFieldManager::BindMeshes() {
    engine::MeshFilter* filter = _meshFilter.Get();
    if (filter != nullptr && _mesh && filter->SharedMesh() != _mesh) {
        filter->SetSharedMesh(_mesh);
    }
}

void CoinFieldManager::RefreshCollider() {
    engine::MeshCollider* collider = _meshCollider.Get();
    if (collider == nullptr) {
        return;
    }
    const HeightfieldSurfaceMesh& surface = _heightfield.Surface();
    _colliderVertices = surface.Vertices;
    _colliderIndices.assign(surface.TopTriangles.begin(), surface.TopTriangles.end());
    _colliderIndices.insert(_colliderIndices.end(), surface.SideTriangles.begin(), surface.SideTriangles.end());
    collider->SetMesh(_colliderVertices, _colliderIndices);
    _colliderDirty = false;
    _nextColliderRefresh = engine::Time::unscaledTime() + _heightfield.Settings().colliderRefreshInterval;
}

void CoinFieldManager::AfterAllUpdates() {
    if (UsesGranularPile() || !_heightfield.IsSetUp()) {
        return;
    }
    BindMeshes();
    if (_colliderDirty && engine::Time::unscaledTime() >= _nextColliderRefresh) {
        RefreshCollider();
    }
    if (_heightfield.Settle(engine::Time::deltaTime())) {
        UploadSurface(false);
        _fieldChanged.Raise();
    }
}

} // namespace velmora
