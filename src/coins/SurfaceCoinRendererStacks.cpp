/*
 * Rests coins on the surface and on one another, then writes the draw matrices of the patches that
 * changed. RefreshStackHeights first realigns coins whose ground may have moved, through
 * AlignToSurface and then GroundSupport, and afterwards settles heights in list order, passing
 * changes on to the coins above. The patches it marks are the ones RebuildBatches refills, so
 * heights need refreshing before batches are rebuilt.
 */
#include "coins/SurfaceCoinRenderer.h"

#include "coins/CoinFieldManager.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

/// A coin whose axis leans further than this from the vertical is turned back to it (75 degrees, in radians), so
/// no coin stands on its edge on a steep slope.
constexpr float SteepestLean = 1.3089969f;
// The turn-back starts when the axis's y falls below this, at a lean of about 75.5 degrees. A coin
// turned back to SteepestLean has a y of about 0.259, so dividing by it enlarges a value less than
// fourfold.
constexpr float SteepAxisY = 0.25f;
// Compared with a squared length, so slopes that differ by up to 0.00001 count as the same.
constexpr float SameSlopeSquared = 1e-10f;
/// Coins reach this far above the layer's height before they stop showing, metres.
constexpr float LayerSlack = 0.1f;
/// A hidden coin's space grows by this much (metres, in size) before it is tested against the view.
constexpr float ViewMargin = 1.0f;

} // namespace

// Takes the slope from surface heights one radius to either side of the coin. With a radius of
// 0.1, a rise of 0.1 across x gives 0.1 / 0.2 = 0.5 and a normal along (-0.5, 1, 0).
void SurfaceCoinRenderer::AlignToSurface(VisibleCoin& coin) const {
    const CoinFieldManager& field = *_field;
    engine::Vector3 ignored;
    const float x = coin.localPosition.x;
    const float z = coin.localPosition.z;
    const float r = _radius;
    const float stepX = field.SampleLocalSurface(x + r, z, ignored) - field.SampleLocalSurface(x - r, z, ignored);
    const float stepZ = field.SampleLocalSurface(x, z + r, ignored) - field.SampleLocalSurface(x, z - r, ignored);
    const engine::Vector3 normal = engine::Vec3::Normalize({-stepX / (2.0f * r), 1.0f, -stepZ / (2.0f * r)});
    engine::Quaternion local = engine::Quat::FromToRotation(engine::Vec3::Up, normal) * coin.restingRotation;
    engine::Vector3 up = local * engine::Vec3::Up;
    if (up.y < SteepAxisY) {
        const engine::Vector3 limited = engine::Quat::RotateTowards(engine::Vec3::Up, up, SteepestLean, 0.0f);
        local = engine::Quat::FromToRotation(up, limited) * local;
        up = limited;
    }
    coin.rotation = field.GetTransform().Rotation() * local * MeshOrientation();
    // The coin's plane rises by slope.x per metre of x and slope.y per metre of z. An axis of
    // (0.6, 0.8, 0) gives a slope of -0.75 in x, and the face then lies _halfThickness / 0.8 from
    // the centre, measured vertically.
    coin.slope = {-up.x / up.y, -up.z / up.y};
    coin.faceThickness = _halfThickness / up.y;
    // Bounds the sideways reach at any tilt, since a leaning coin extends by no more than its
    // radius plus half its thickness.
    coin.footprint = _halfThickness + _radius;
}

// Returns the local height of the coin's centre at which its lower face just clears the surface.
// It reads slope, faceThickness and footprint, so AlignToSurface must have run for this coin
// first.
float SurfaceCoinRenderer::GroundSupport(const VisibleCoin& coin) const {
    // The surface and the coin's plane are both linear on each piece of a cell cut by its diagonal, so the largest
    // gap between them lies on the corners of those pieces within the coin's square.
    const CoinFieldManager& field = *_field;
    const float cellSize = field.CellSize();
    const float x = coin.localPosition.x;
    const float z = coin.localPosition.z;
    const float reach = coin.footprint;
    float highest = -std::numeric_limits<float>::infinity();
    engine::Vector3 ignored;
    const auto sample = [&](float px, float pz) {
        const float gap =
            field.SampleLocalSurface(px, pz, ignored) - (coin.slope.x * (px - x) + coin.slope.y * (pz - z));
        highest = std::max(highest, gap);
    };
    // Local coordinates are centred on the grid, so half its size is added before dividing. With
    // _halfX 1, cells of 0.25, x 0.1 and a reach of 0.05, both column bounds come to 4 (from 4.2
    // and 4.6).
    const int rowLow = static_cast<int>(std::floor((z - reach + _halfZ) / cellSize));
    const int rowHigh = static_cast<int>(std::floor((z + reach + _halfZ) / cellSize));
    const int columnLow = static_cast<int>(std::floor((x - reach + _halfX) / cellSize));
    const int columnHigh = static_cast<int>(std::floor((x + reach + _halfX) / cellSize));
    for (int row = rowLow; row <= rowHigh; ++row) {
        for (int column = columnLow; column <= columnHigh; ++column) {
            const float ox = cellSize * static_cast<float>(column) - _halfX;
            const float oz = cellSize * static_cast<float>(row) - _halfZ;
            const float xLow = std::max(x - reach, ox);
            const float xHigh = std::min(x + reach, ox + cellSize);
            const float zLow = std::max(z - reach, oz);
            const float zHigh = std::min(z + reach, oz + cellSize);
            sample(xLow, zLow);
            sample(xHigh, zLow);
            sample(xLow, zHigh);
            sample(xHigh, zHigh);
            // The diagonal runs where both offsets into the cell are equal. An overlap of 0.1 to
            // 0.3 in x and 0.2 to 0.5 in z holds it from 0.2 to 0.3; when m exceeds n, the
            // diagonal misses the overlap.
            const float m = std::max(xLow - ox, zLow - oz);
            const float n = std::min(xHigh - ox, zHigh - oz);
            if (m <= n) {
                sample(ox + m, oz + m);
                sample(ox + n, oz + n);
            }
        }
    }
    const float seating = _coverageMesh ? CoinCoverageMesh::SeatingHeight : 0.0f;
    return highest + coin.faceThickness + _settings.contactGap + seating;
}

// The dependents of coin k lie between two neighbouring starts, so _dependentStarts needs one
// entry more than there are coins. Starts of 0, 2, 2, 5 give coin 0 two dependents, coin 1 none
// and coin 2 three.
void SurfaceCoinRenderer::MarkDependents(int coin) {
    const auto k = static_cast<std::size_t>(coin);
    for (int d = _dependentStarts[k]; d < _dependentStarts[k + 1]; ++d) {
        _poseChanged[static_cast<std::size_t>(_dependents[static_cast<std::size_t>(d)])] = 1;
    }
}

void SurfaceCoinRenderer::RefreshStackHeights() {
    const CoinFieldManager& field = *_field;
    const int before = _surfaceRevision;
    const int now = field.SurfaceRevision();
    const engine::Rect change = field.LatestSurfaceChange();
    _lastUpdatedContactCount = 0;
    engine::Camera* camera = _viewCamera.Get();
    // While the layout is dirty or there is no camera, coins may appear at once, even in view.
    const bool cull = !_layoutDirty && camera != nullptr;
    if (cull) {
        _viewPlanes = camera->CalculateFrustumPlanes();
    }
    const std::size_t count = _coins.size();
    _poseChanged.assign(count, 0);
    _orientationChanged.assign(count, 0);

    // AlignToSurface and GroundSupport sample beyond the coin's centre, so a change beside the
    // coin must count as well.
    const float grow = 2.0f * _radius;
    for (std::size_t k = 0; k < count; ++k) {
        VisibleCoin& coin = _coins[k];
        const float x = coin.localPosition.x;
        const float z = coin.localPosition.z;
        const bool nearChange = x >= change.x - grow && x <= change.x + change.width + grow && z >= change.y - grow &&
                                z <= change.y + change.height + grow;
        // LatestSurfaceChange describes one change only. If the revision went from 4 to 6, an
        // earlier change may lie elsewhere, so all coins are realigned, as they are on the first
        // pass.
        const bool realign =
            before < 0 || now - before > 1 || std::isnan(coin.groundHeight) || (before != now && nearChange);
        _poseChanged[k] = realign || _invalidatedContacts[k] != 0 || CanSupport(coin) != (_supportExists[k] != 0);
        _invalidatedContacts[k] = 0;
        if (realign) {
            const bool hadGround = !std::isnan(coin.groundHeight);
            // Kept before AlignToSurface overwrites them, to tell a real turn from an unchanged
            // pose.
            const engine::Vector2 slope = coin.slope;
            const float faceThickness = coin.faceThickness;
            AlignToSurface(coin);
            const engine::Vector2 turn = coin.slope - slope;
            _orientationChanged[k] =
                !(hadGround && glm::dot(turn, turn) <= SameSlopeSquared && coin.faceThickness == faceThickness);
            coin.groundHeight = GroundSupport(coin);
        }
    }

    // Supporting coins come before the coins they carry, so one pass in order settles whole stacks.
    for (std::size_t k = 0; k < count; ++k) {
        if (_poseChanged[k] == 0) {
            continue;
        }
        VisibleCoin& coin = _coins[k];
        // A slot beyond the remaining coins gets no new height; its dependents are told only if it
        // was supporting them until now.
        if (coin.slot >= RemainingCoins(coin)) {
            if (_supportExists[k] != 0) {
                MarkDependents(static_cast<int>(k));
            }
            _supportExists[k] = 0;
            MarkPatch(coin.x, coin.z);
            continue;
        }
        ++_lastUpdatedContactCount;
        float y = coin.groundHeight;
        for (int s = coin.supportStart; s < coin.supportStart + coin.supportCount; ++s) {
            Support& support = _supports[static_cast<std::size_t>(s)];
            const VisibleCoin& below = _coins[static_cast<std::size_t>(support.coin)];
            // The stored difference depends on how both coins lie, so it is worked out again only
            // when one of them has turned.
            if (_orientationChanged[k] != 0 || _orientationChanged[static_cast<std::size_t>(support.coin)] != 0) {
                support.heightDifference = ContactHeightDifference(below, coin);
            }
            if (CanSupport(below)) {
                y = std::max(y, below.localPosition.y + support.heightDifference);
            }
        }
        const float oldHeight = coin.localPosition.y;
        const bool wasWithin = coin.withinLayer;
        coin.localPosition.y = y;
        coin.position = field.GetTransform().TransformPoint(coin.localPosition);

        // The coin's axis in the facade's frame follows from its slope.
        const float axisY = 1.0f / std::sqrt(1.0f + glm::dot(coin.slope, coin.slope));
        // Highest point of the tilted disc. With an axisY of 0.8 it lies 0.8 half thicknesses plus
        // 0.6 radii above the centre; the clamp keeps rounding from putting a negative number
        // under the root.
        const float top = y + _halfThickness * axisY + _radius * std::sqrt(std::max(0.0f, 1.0f - axisY * axisY));
        engine::Vector3 ignored;
        const bool candidate =
            coin.slot == 0 || top <= field.SampleLocalSurface(coin.localPosition.x, coin.localPosition.z, ignored) +
                                         _settings.maximumLayerHeight + LayerSlack;
        // A coin above the layer leaves it at once, while one already within stays without a view
        // test. Slot 0 is exempt from the height limit.
        if (!candidate) {
            coin.withinLayer = false;
        } else if (!wasWithin) {
            // Coins come into view only where the camera does not look.
            const engine::Bounds space{coin.position, engine::Vector3{_radius + ViewMargin * 0.5f}};
            coin.withinLayer = !cull || !engine::Frustum::TestPlanesAABB(_viewPlanes, space);
        }
        const bool supports = CanSupport(coin);
        // A turn counts even at an unchanged height, because the coins above must renew their
        // height differences.
        if (y != oldHeight || _orientationChanged[k] != 0 || coin.withinLayer != wasWithin ||
            supports != (_supportExists[k] != 0)) {
            MarkDependents(static_cast<int>(k));
            MarkPatch(coin.x, coin.z);
        }
        _supportExists[k] = supports ? 1 : 0;
    }
    _contactsDirty = false;
    _surfaceRevision = now;
}

void SurfaceCoinRenderer::RebuildBatches() {
    _lastRebuiltPatchCount = 0;
    const engine::Vector3 scale = DrawScale();
    const engine::Vector3 centre = _coinMesh ? _coinMesh->GetBounds().center : engine::Vec3::Zero;
    // Rounds up so that a full patch fits: 160 slots in batches of 100 need (160 + 99) / 100 = 2
    // arrays. Patch p owns the arrays from perPatch * p on.
    const std::size_t perPatch =
        (static_cast<std::size_t>(_coinsPerColumn) * CellsPerPatch * CellsPerPatch + BatchSize - 1) / BatchSize;
    const std::size_t arrays = _patchCoins.size() * perPatch;
    if (_batchCounts.size() < arrays) {
        _batchCounts.resize(arrays, 0);
    }
    if (_batches.size() < arrays) {
        _batches.resize(arrays);
    }
    for (std::size_t p = 0; p < _patchCoins.size(); ++p) {
        if (_dirtyPatches[p] == 0) {
            continue;
        }
        _dirtyPatches[p] = 0;
        ++_lastRebuiltPatchCount;
        // Only the counts are reset. Old matrices stay in the arrays, so entries at or beyond a
        // batch's count are not valid to draw.
        std::fill_n(_batchCounts.begin() + static_cast<std::ptrdiff_t>(perPatch * p), perPatch, 0);
        std::size_t n = 0;
        for (const int index : _patchCoins[p]) {
            const VisibleCoin& coin = _coins[static_cast<std::size_t>(index)];
            if (IsReserved(coin) || IsDepleted(coin) || !SlotExists(coin)) {
                continue;
            }
            const std::size_t array = perPatch * p + n / BatchSize;
            std::vector<engine::Matrix4x4>& matrices = _batches[array];
            if (matrices.empty()) {
                matrices.resize(BatchSize);
            }
            // Shifts the mesh so that the centre of its bounds, not its origin, lands on the
            // coin's position.
            matrices[n % BatchSize] =
                engine::Mat4::TRS(coin.position - coin.rotation * (scale * centre), coin.rotation, scale);
            ++_batchCounts[array];
            ++n;
        }
    }
}

} // namespace velmora
