/*
 * Keeps the laid-out surface coins current and draws them after the frame's updates. A facade
 * change, new settings or a due refill only raises flags; the next draw reads them and either lays
 * everything out again or refreshes the stacks and batches, then submits the carpet and the
 * instanced coins. Committed slots wait in `_depletedSlots` until their space is outside the view,
 * and the helpers at the end derive slot keys, identities and patches from a coin's cell and slot
 * number. Subscriptions live from enable to disable.
 */
#include "coins/SurfaceCoinRenderer.h"

#include "coins/CoinFieldManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

#include <cmath>

namespace velmora {

namespace {

/// Game seconds between two looks for committed slots to refill.
constexpr double RefillInterval = 0.2;
/// A slot's space grows by this much (metres, in size) before the test against the view.
constexpr float RefillMargin = 1.0f;

} // namespace

SurfaceCoinRenderer::SurfaceCoinRenderer() = default;
SurfaceCoinRenderer::~SurfaceCoinRenderer() = default;

void SurfaceCoinRenderer::Initialize() {
    RebuildCoins();
}

// Unlike `SetSettings`, this lays the coins out before it returns. The old subscription goes
// first, so the previous facade can no longer mark this renderer dirty once `_field` points
// elsewhere.
void SurfaceCoinRenderer::Configure(CoinFieldManager& field, std::shared_ptr<engine::Mesh> mesh,
                                    std::shared_ptr<engine::Material> material, const engine::Vector3& scale,
                                    const engine::Vector3& rotation) {
    _fieldChanged.Reset();
    _field = field;
    _coinMesh = std::move(mesh);
    _coinMaterial = std::move(material);
    if (_coinMaterial) {
        _coinMaterial->SetEnableInstancing(true);
    }
    _settings.meshScale = scale;
    _settings.meshRotation = rotation;
    Subscribe();
    RebuildCoins();
}

// Nothing is laid out here. Both `_dirty` and `_layoutDirty` are needed, because `DrawForCamera`
// looks at the layout flag only when `_dirty` is set.
void SurfaceCoinRenderer::SetSettings(SurfaceCoinSettings settings) {
    _settings = std::move(settings);
    _surfaceRevision = -1;
    _layoutDirty = true;
    _dirty = true;
}

void SurfaceCoinRenderer::SetViewCamera(engine::Camera* camera) {
    _viewCamera = camera;
}

engine::Quaternion SurfaceCoinRenderer::MeshOrientation() const {
    return engine::Quat::Euler(_settings.meshRotation);
}

const std::shared_ptr<engine::Mesh>& SurfaceCoinRenderer::RestingMesh() const {
    return _restingCoinMesh ? _restingCoinMesh : _coinMesh;
}

// A facade given through `Configure` is kept; the parents are searched only while none is set.
// `_dirty` goes up so that the layout flag left by `OnDisable` is acted on at the next draw.
void SurfaceCoinRenderer::OnEnable() {
    if (!_field) {
        _field = GetGameObject().GetComponentInParent<CoinFieldManager>();
    }
    Subscribe();
    _dirty = true;
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { AfterAllUpdates(); });
}

void SurfaceCoinRenderer::OnDisable() {
    _afterUpdates.Reset();
    _fieldChanged.Reset();
    _coverageMesh.reset();
    _layoutDirty = true;
}

void SurfaceCoinRenderer::Subscribe() {
    // Replacing the subscription drops the earlier one, so the handler is never subscribed twice.
    _fieldChanged.Reset();
    if (CoinFieldManager* field = _field.Get()) {
        _fieldChanged = field->FieldChanged().Subscribe([this] { MarkDirty(); });
    }
}

// The facade's event may arrive without a new surface revision; stacks already built for the
// current revision are left alone.
void SurfaceCoinRenderer::MarkDirty() {
    const CoinFieldManager* field = _field.Get();
    if (field != nullptr && _surfaceRevision == field->SurfaceRevision()) {
        return;
    }
    _contactsDirty = true;
    _dirty = true;
}

// Refilling comes first, so a slot released in this frame is already in the matrices drawn below.
void SurfaceCoinRenderer::AfterAllUpdates() {
    RefillUnobservedSlots();
    DrawForCamera(nullptr);
}

void SurfaceCoinRenderer::DrawForCamera(engine::Camera* camera) {
    if (_dirty) {
        if (_layoutDirty) {
            RebuildCoins();
        } else {
            const CoinFieldManager* field = _field.Get();
            // `_contactsDirty` is tested as well as the revision, because a refill changes which
            // coins exist without changing the surface.
            if (field != nullptr && (_contactsDirty || _surfaceRevision != field->SurfaceRevision())) {
                RefreshStackHeights();
            }
            RebuildBatches();
        }
        _dirty = false;
    }
    if (!_coinMesh || !_coinMaterial) {
        return;
    }
    // The material is shared and its switch can be turned off elsewhere after `Configure`, so it
    // is checked again before each instanced draw.
    if (!_coinMaterial->EnableInstancing()) {
        _coinMaterial->SetEnableInstancing(true);
    }
    const int layer = GetGameObject().Layer();
    if (_coverageMesh) {
        _coverageMesh->Draw(camera, layer);
    }
    engine::RenderParams params;
    params.material = _coinMaterial;
    params.layer = layer;
    params.camera = camera;
    params.shadowCastingMode = engine::ShadowCastingMode::Off;
    params.receiveShadows = true;
    const std::shared_ptr<engine::Mesh>& mesh = RestingMesh();
    for (std::size_t i = 0; i < _batchCounts.size(); ++i) {
        if (_batchCounts[i] > 0) {
            engine::Graphics::RenderMeshInstanced(
                params, mesh, 0,
                std::span<const engine::Matrix4x4>(_batches[i]).first(static_cast<std::size_t>(_batchCounts[i])));
        }
    }
}

// Works in two passes: the first collects the keys to refill, the second erases them, since
// erasing from the set while walking it would invalidate the loop's iterator.
void SurfaceCoinRenderer::RefillUnobservedSlots() {
    engine::Camera* camera = _viewCamera.Get();
    if (camera == nullptr || _depletedSlots.empty() || engine::Time::time() < _nextRefillCheck) {
        return;
    }
    _nextRefillCheck = engine::Time::time() + RefillInterval;
    _viewPlanes = camera->CalculateFrustumPlanes();
    _refillSlots.clear();
    for (const int key : _depletedSlots) {
        const int index = _slotCoinIndices[static_cast<std::size_t>(key)];
        // A slot whose coin did not fit under the height limit has no index, hence no space to
        // test.
        if (index < 0) {
            continue;
        }
        engine::Bounds space = _coins[static_cast<std::size_t>(index)].refillBounds;
        space.Expand(RefillMargin);
        if (!engine::Frustum::TestPlanesAABB(_viewPlanes, space)) {
            _refillSlots.push_back(key);
        }
    }
    for (const int key : _refillSlots) {
        _depletedSlots.erase(key);
        const int index = _slotCoinIndices[static_cast<std::size_t>(key)];
        const VisibleCoin& coin = _coins[static_cast<std::size_t>(index)];
        // The returning coin needs a new stack height and its patch new matrices, so both are
        // flagged for the draw that follows.
        _invalidatedContacts[static_cast<std::size_t>(index)] = 1;
        MarkPatch(coin.x, coin.z);
    }
    if (!_refillSlots.empty()) {
        _dirty = true;
        _contactsDirty = true;
    }
}

// ---- Coin tests and bookkeeping ----

int SurfaceCoinRenderer::CellCount() const {
    const CoinFieldManager* field = _field.Get();
    return field != nullptr ? field->CellCount() : 0;
}

int SurfaceCoinRenderer::Cell(int x, int z) const {
    const CoinFieldManager* field = _field.Get();
    return x + z * (field != nullptr ? field->GridSizeX() : 0);
}

// Slots of one cell are adjacent. With 36 slots per cell, slot 2 of cell 5 has key 2 + 5 * 36 =
// 182.
int SurfaceCoinRenderer::SlotKey(int x, int z, int slot) const {
    return slot + Cell(x, z) * _coinsPerColumn;
}

// Each generation moves a slot's identity on by cells * slots per cell, so a reused slot never
// repeats its previous one. With 100 cells and 36 slots, slot 2 of cell 5 is 5 + 100 * 2 = 205 in
// generation 0 and 5 + 100 * 38 = 3805 in generation 1.
int SurfaceCoinRenderer::CurrentId(const VisibleCoin& coin) const {
    const auto cells = static_cast<std::uint32_t>(CellCount());
    const auto cell = static_cast<std::uint32_t>(Cell(coin.x, coin.z));
    const auto key = static_cast<std::size_t>(SlotKey(coin.x, coin.z, coin.slot));
    // A facade whose grid was changed since the layout leaves slots that no generation counts yet.
    const std::uint32_t generation = key < _slotGenerations.size() ? _slotGenerations[key] : 0u;
    // Wraps round like the 32-bit identities it stands for.
    return static_cast<int>(cell + cells * (static_cast<std::uint32_t>(coin.slot) +
                                            static_cast<std::uint32_t>(_coinsPerColumn) * generation));
}

int SurfaceCoinRenderer::RemainingCoins(const VisibleCoin& coin) const {
    const CoinFieldManager* field = _field.Get();
    return field != nullptr ? field->GetRemainingCoins(coin.x, coin.z) : 0;
}

// A cell holding 10 coins shows slots 0 to 9 at most, so taking coins empties the highest slots
// first.
bool SurfaceCoinRenderer::SlotExists(const VisibleCoin& coin) const {
    return coin.withinLayer && coin.slot < RemainingCoins(coin);
}

bool SurfaceCoinRenderer::IsDepleted(const VisibleCoin& coin) const {
    return _depletedSlots.contains(SlotKey(coin.x, coin.z, coin.slot));
}

bool SurfaceCoinRenderer::IsReserved(const VisibleCoin& coin) const {
    return _reservedIds.contains(CurrentId(coin));
}

bool SurfaceCoinRenderer::CanSupport(const VisibleCoin& coin) const {
    return SlotExists(coin) && !IsDepleted(coin) && !IsReserved(coin);
}

int SurfaceCoinRenderer::PatchOf(int x, int z) const {
    return _patchColumns * (z / CellsPerPatch) + x / CellsPerPatch;
}

// The sign tests are needed because integer division rounds towards zero: x = -1 would otherwise
// land in patch column 0.
void SurfaceCoinRenderer::MarkPatch(int x, int z) {
    const int patch = PatchOf(x, z);
    if (x >= 0 && z >= 0 && patch >= 0 && patch < static_cast<int>(_dirtyPatches.size())) {
        _dirtyPatches[static_cast<std::size_t>(patch)] = 1;
    }
}

engine::Vector3 SurfaceCoinRenderer::DrawScale() const {
    const CoinFieldManager* field = _field.Get();
    const engine::Vector3 lossy = field != nullptr ? field->GetTransform().LossyScale() : engine::Vector3{1.0f};
    return _settings.meshScale * lossy;
}

// The coin's position is where the mesh's bounds centre is drawn, so the scaled and rotated centre
// is subtracted to get the mesh origin. A centre 0.5 above the origin at scale 0.1, unrotated,
// puts the origin 0.05 below the position.
SurfaceCoinRenderer::CoinHit SurfaceCoinRenderer::HitOf(const VisibleCoin& coin) const {
    const engine::Vector3 centre = _coinMesh ? _coinMesh->GetBounds().center : engine::Vec3::Zero;
    return CoinHit(CurrentId(coin), coin.x, coin.z, coin.slot, coin.position - coin.rotation * (DrawScale() * centre),
                   coin.rotation);
}

} // namespace velmora
