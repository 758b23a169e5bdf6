/*
 * Lays out the surface coins from scratch and builds the tables the later refreshes use. Each slot
 * gets a position and tilt from a hash of its cell and slot number, is stacked on the overlapping
 * coins laid before it, and is dropped if it would rise above the layer limit. The contacts found
 * on the way are stored as supports, then inverted into lists of dependents. Because a coin is
 * only ever supported by coins with a lower index, a single walk through the list in either
 * direction respects the stacking order. Stack heights, refill spaces and batches follow, in that
 * order.
 */
#include "coins/SurfaceCoinRenderer.h"

#include "coins/CoinFieldManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace velmora {

namespace {

constexpr int MaximumCoinsPerColumn = 256;
/// Slots on the jittered grid sit this many coin diameters apart (a little air between neighbours).
constexpr float GridSpacingDiameters = 2.05f;
/// Layers of the jittered grid before the slots scatter freely.
constexpr int GridLayers = 4;
/// Largest tilt of a coin on the jittered grid, degrees.
constexpr float GridTilt = 2.5f;
/// Jitter of a grid coin, as a fraction of the grid pitch.
constexpr float GridJitter = 0.02f;
/// Extra half size of a coin's refill space beyond its radius, metres.
constexpr float RefillPadding = 0.1f;
/// Lowest upward component of a laid-out coin's axis, so a face never turns vertical.
constexpr float LeastAxisY = 0.1f;
// Serves both as the least slope difference and as the least distance between centres; below it a
// division by the length would give no reliable direction.
constexpr float ParallelSlopes = 0.000001f;

// Every step can be undone in 32 bits (shifts folded in by xor, odd multipliers), so different
// inputs never give the same result. Zero maps to zero.
std::uint32_t Hash(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

/// A value in [0, 1) from the low 24 bits of a hash.
float Unit(std::uint32_t h) {
    // A float holds 24-bit integers exactly, so the largest result stays below 1 and is not
    // rounded up to it.
    return static_cast<float>(h & 0xFFFFFFu) / 16'777'216.0f;
}

/// The largest value of d . p over the points p of the lens where a disc of radius `a` at the origin meets a disc of
/// radius `b` at `o`: how far the plane of slope difference d rises over the overlap of two coins' footprints.
float MaximumOverLens(const engine::Vector2& d, const engine::Vector2& o, float a, float b) {
    // The two discs must overlap. A linear function peaks on the lens's edge: at the farthest
    // point of one disc if the other contains it, else at a crossing of the circles. For d = (0.1,
    // 0), o = (0, 1) and both radii 1, the far points (1, 0) and (1, 1) each lie outside the other
    // disc, so u = 0.5, v = 0.866 and the result is 0.0866.
    const float length = glm::length(d);
    if (length < ParallelSlopes) {
        return 0.0f;
    }
    const engine::Vector2 direction = d / length;
    const engine::Vector2 farFirst = direction * a;
    if (glm::length(farFirst - o) <= b) {
        return glm::dot(d, farFirst);
    }
    const engine::Vector2 farSecond = o + direction * b;
    if (glm::length(farSecond) <= a) {
        return glm::dot(d, farSecond);
    }
    const float h = glm::length(o);
    // With the centres almost on one another the smaller disc lies inside the larger and its own
    // far point decides; this also keeps h out of the divisors below.
    if (h < ParallelSlopes) {
        return length * std::min(a, b);
    }
    // The crossing points of the two circles lie at u along o and v either side of it.
    const float u = (a * a - b * b + h * h) / (2.0f * h);
    // Rounding can push u slightly past a when the circles barely touch, and the root of a
    // negative number would be NaN.
    const float v = std::sqrt(std::max(0.0f, a * a - u * u));
    return glm::dot(d, o / h * u) + std::abs(d.y * (o.x / h) - d.x * (o.y / h)) * v;
}

} // namespace

// At a point p from the lower centre, the lower coin's top face is at below.slope . p + its
// thickness, and the upper coin's bottom face at above.slope . (p - offset) - its thickness.
// Keeping the second above the first everywhere in the overlap gives this sum. Two flat coins of
// half thickness 0.01 with a gap of 0.001 need 0.021 between centres, whatever their offset.
float SurfaceCoinRenderer::ContactHeightDifference(const VisibleCoin& below, const VisibleCoin& above) const {
    const engine::Vector2 offset{above.localPosition.x - below.localPosition.x,
                                 above.localPosition.z - below.localPosition.z};
    return _settings.contactGap + above.faceThickness + below.faceThickness +
           MaximumOverLens(below.slope - above.slope, offset, below.footprint, above.footprint) +
           glm::dot(offset, above.slope);
}

// Reserved identities survive a new layout as long as the slot count is unchanged, whereas
// committed slots are all filled again.
void SurfaceCoinRenderer::RebuildCoins() {
    _coverageMesh.reset();
    _coins.clear();
    _supports.clear();
    _depletedSlots.clear();
    CoinFieldManager* field = _field.Get();
    const engine::Bounds meshBounds = _coinMesh ? _coinMesh->GetBounds() : engine::Bounds{};
    const engine::Quaternion orientation = MeshOrientation();
    const engine::Vector3 extents = meshBounds.extents * _settings.meshScale;
    const engine::Vector3 a = orientation * engine::Vector3{extents.x, 0.0f, 0.0f};
    const engine::Vector3 b = orientation * engine::Vector3{0.0f, extents.y, 0.0f};
    const engine::Vector3 c = orientation * engine::Vector3{0.0f, 0.0f, extents.z};
    // The absolute sums give the half size of the box around the turned mesh: upwards the half
    // thickness, sideways the radius, taken from the wider of x and z.
    const float halfThickness = std::abs(a.y) + std::abs(b.y) + std::abs(c.y);
    const float radius =
        std::max(std::abs(a.x) + std::abs(b.x) + std::abs(c.x), std::abs(a.z) + std::abs(b.z) + std::abs(c.z));
    // Written as a negated comparison so that a NaN size is refused too.
    if (field == nullptr || !_coinMesh || !(radius + halfThickness > 0.0f)) {
        if (field != nullptr && _coinMesh) {
            engine::Log::Warning("Surface coins need a coin mesh of some size; none are laid out.");
        }
        _batchCounts.clear();
        _slotCoinIndices.clear();
        _patchCoins.clear();
        _dirtyPatches.clear();
        // Lowered so that the draws do not repeat the attempt, and its warning, every frame.
        _dirty = false;
        return;
    }
    field->Initialize();
    const int gridX = field->GridSizeX();
    const int gridZ = field->GridSizeZ();
    const int cells = field->CellCount();
    const float cellSize = field->CellSize();
    // Rounds to the nearest whole number, halves to the even one by default: a 0.5 m cell at 50
    // coins per square metre gives 12.5 and so 12 slots. A cell has at least one slot.
    _coinsPerColumn = std::clamp(
        static_cast<int>(std::nearbyint(cellSize * cellSize * static_cast<float>(_settings.coinsPerSquareMetre))), 1,
        MaximumCoinsPerColumn);
    const std::size_t slots = static_cast<std::size_t>(cells) * static_cast<std::size_t>(_coinsPerColumn);
    _slotCoinIndices.assign(slots, -1);
    // Generations are kept while the slot count stays the same, so new identities continue from
    // the old ones. Once it changes, a key stands for another slot, and the old reservations would
    // name the wrong coins.
    if (_slotGenerations.size() != slots) {
        _slotGenerations.assign(slots, 0);
        _reservedIds.clear();
    }
    _halfThickness = halfThickness;
    _radius = radius;
    _halfX = cellSize * static_cast<float>(gridX) * 0.5f;
    _halfZ = cellSize * static_cast<float>(gridZ) * 0.5f;
    if (_settings.coverageMaterial) {
        _coverageMesh = std::make_unique<CoinCoverageMesh>(*field, _radius, _settings.coverageMaterial);
    }

    // A spatial hash of the coins laid out so far limits the contact search to the 3 x 3 buckets around a coin.
    const float r = _radius;
    const float q = _halfThickness;
    // The pitch equals the sum of two coins' footprints, so coins that overlap are at most one
    // bucket apart.
    const float pitch = 2.0f * (r + q);
    const auto bucketColumns = static_cast<std::int64_t>(std::ceil(2.0f * _halfX / pitch)) + 1;
    const auto bucketRows = static_cast<std::int64_t>(std::ceil(2.0f * _halfZ / pitch)) + 1;
    std::unordered_map<std::int64_t, std::vector<int>> buckets;
    const auto bucketOf = [&](float x, float z) {
        return engine::Vector2Int{static_cast<int>(std::floor((x + _halfX) / pitch)),
                                  static_cast<int>(std::floor((z + _halfZ) / pitch))};
    };

    const engine::Quaternion fieldRotation = field->GetTransform().Rotation();
    // Whole coins that fit across a cell, at least one. A 0.5 m cell with radius 0.1 gives 0.5 /
    // 0.205 = 2.4, so 2 by 2 slots per layer at a pitch of 0.25, and the first 16 slots lie on the
    // grid.
    const float gridWidth = std::max(1.0f, std::floor(cellSize / (r * GridSpacingDiameters)));
    const auto gridSide = static_cast<std::int64_t>(gridWidth);
    const std::int64_t gridSlots = gridSide * gridSide;
    const float gridPitch = cellSize / gridWidth;
    std::vector<Support> candidateSupports;
    // Slot numbers are the outer loop, so every cell gets its slot 0 before any gets slot 1. Coins
    // therefore rest only on slots of the same or a lower number, which are also the last to
    // vanish as a cell empties.
    for (int i = 0; i < _coinsPerColumn; ++i) {
        for (int l = 0; l < cells; ++l) {
            // Alternate slot numbers walk the cells in opposite orders, so no corner is always laid first.
            const int cell = i % 2 == 0 ? l : cells - 1 - l;
            const int cx = cell % gridX;
            const int cz = cell / gridX;
            // The seed depends on cell and slot alone, so the same grid and settings give the same
            // layout each time. The products wrap, which is well defined for unsigned numbers.
            const std::uint32_t h1 = Hash((static_cast<std::uint32_t>(cell) * 73'856'093u) ^
                                          (static_cast<std::uint32_t>(i) * 83'492'791u) ^ 1977u);
            const std::uint32_t h2 = Hash(h1);
            const float t = Unit(h1);
            const float s = Unit(h2);
            const float cellX = cellSize * (static_cast<float>(cx) - static_cast<float>(gridX) * 0.5f);
            const float cellZ = cellSize * (static_cast<float>(cz) - static_cast<float>(gridZ) * 0.5f);
            float x = std::clamp(cellX + cellSize * t, -_halfX + r + q, _halfX - r - q);
            float z = std::clamp(cellZ + cellSize * s, -_halfZ + r + q, _halfZ - r - q);
            float tilt = _settings.maximumTilt;
            if (i < GridLayers * gridSlots) {
                const std::int64_t layer = i / gridSlots;
                const std::int64_t m = i % gridSlots;
                const auto row = static_cast<float>(m / gridSide);
                const auto column = static_cast<float>(m % gridSide);
                // Layers 0 to 3 are shifted by 0, 0.5, 0.04 and 0.54 of the pitch: odd layers sit
                // over the gaps of the layer below, and the second pair is not exactly above the
                // first.
                const float shift = static_cast<float>(layer % 2) * 0.5f + static_cast<float>(layer / 2) * 0.04f;
                x = std::clamp((t - 0.5f) * gridPitch * GridJitter + cellX + gridPitch * (column + 0.25f + shift),
                               -_halfX + r, _halfX - r);
                z = std::clamp((s - 0.5f) * gridPitch * GridJitter + gridPitch * (row + 0.25f + shift) + cellZ,
                               -_halfZ + r, _halfZ - r);
                tilt = std::min(_settings.maximumTilt, GridTilt);
            }
            const std::uint32_t h3 = Hash(h1 + 0x9E3779B9u);
            const std::uint32_t h4 = Hash(h3);
            const std::uint32_t h5 = Hash(h3 + 71u);
            const engine::Quaternion resting = engine::Quat::Euler((2.0f * Unit(h4) - 1.0f) * tilt, Unit(h3) * 360.0f,
                                                                   (2.0f * Unit(h5) - 1.0f) * tilt);
            const engine::Vector3 axis = resting * engine::Vec3::Up;
            const float axisY = std::max(axis.y, LeastAxisY);
            VisibleCoin coin;
            coin.x = cx;
            coin.z = cz;
            coin.slot = i;
            // A plane with normal n climbs by -n.x / n.y along x and -n.z / n.y along z. The lower
            // limit on the axis keeps slope and thickness finite.
            coin.slope = {-axis.x / axisY, -axis.z / axisY};
            coin.faceThickness = q / axisY;
            coin.footprint = q + r;
            // Stack height on a flat floor at height 0, then on every coin laid out so far that it overlaps.
            float y = coin.faceThickness + glm::length(coin.slope) * coin.footprint + _settings.contactGap;
            // The height is still open here; the contact test reads only x and z of this position.
            coin.localPosition = {x, 0.0f, z};
            candidateSupports.clear();
            const engine::Vector2Int home = bucketOf(x, z);
            for (int row = std::max(0, home.y - 1); row <= home.y + 1 && row < bucketRows; ++row) {
                for (int column = std::max(0, home.x - 1); column <= home.x + 1 && column < bucketColumns; ++column) {
                    const auto found = buckets.find(row * bucketColumns + column);
                    if (found == buckets.end()) {
                        continue;
                    }
                    for (const int j : found->second) {
                        const VisibleCoin& other = _coins[static_cast<std::size_t>(j)];
                        const engine::Vector2 offset{x - other.localPosition.x, z - other.localPosition.z};
                        const float reach = coin.footprint + other.footprint;
                        // Coins whose footprints merely touch do not carry each other.
                        if (glm::dot(offset, offset) >= reach * reach) {
                            continue;
                        }
                        const float difference = ContactHeightDifference(other, coin);
                        // Every overlapped coin is recorded, not just the one that sets the
                        // height, since that one may later be taken while the others remain.
                        candidateSupports.push_back(Support{j, difference});
                        y = std::max(y, other.localPosition.y + difference);
                    }
                }
            }
            // Slot 0 is exempt, so each cell has at least one coin. A coin dropped here enters
            // neither the buckets nor the index table, so nothing can rest on it.
            if (i > 0 && y > _settings.maximumLayerHeight) {
                continue;
            }
            const int index = static_cast<int>(_coins.size());
            coin.supportStart = static_cast<int>(_supports.size());
            coin.supportCount = static_cast<int>(candidateSupports.size());
            _supports.insert(_supports.end(), candidateSupports.begin(), candidateSupports.end());
            buckets[static_cast<std::int64_t>(home.y) * bucketColumns + home.x].push_back(index);
            _slotCoinIndices[static_cast<std::size_t>(SlotKey(cx, cz, i))] = index;
            // Applied from right to left: the mesh is first turned into its lying pose, then
            // tilted and yawed, then turned with the field.
            coin.rotation = fieldRotation * resting * orientation;
            coin.restingRotation = resting;
            coin.localPosition.y = y;
            coin.groundHeight = std::numeric_limits<float>::quiet_NaN();
            coin.refillBounds = engine::Bounds{};
            _coins.push_back(coin);
        }
    }
    // The refill spaces are built from `coin.position`, which the loop above leaves unset, so they
    // must come after the stack refresh.
    BuildRuntimeIndices();
    RefreshStackHeights();
    BuildRefillBounds();
    RebuildBatches();
    _layoutDirty = false;
    _dirty = false;
}

// Inverts the supports by counting: tally the dependents of each coin, sum the tallies into start
// offsets, then fill the runs. If coin 2 rests on 0 and 1 and coin 3 rests on 0, the starts are 0,
// 2, 3, 3, 3 and the dependents 2, 3, 2.
void SurfaceCoinRenderer::BuildRuntimeIndices() {
    const std::size_t count = _coins.size();
    _dependentStarts.assign(count + 1, 0);
    for (const Support& support : _supports) {
        ++_dependentStarts[static_cast<std::size_t>(support.coin) + 1];
    }
    for (std::size_t k = 0; k < count; ++k) {
        _dependentStarts[k + 1] += _dependentStarts[k];
    }
    _dependents.assign(_supports.size(), 0);
    // A separate copy serves as the write positions, so the start offsets stay intact.
    std::vector<int> next(_dependentStarts.begin(), _dependentStarts.end() - 1);
    for (std::size_t k = 0; k < count; ++k) {
        const VisibleCoin& coin = _coins[k];
        for (int s = coin.supportStart; s < coin.supportStart + coin.supportCount; ++s) {
            const auto below = static_cast<std::size_t>(_supports[static_cast<std::size_t>(s)].coin);
            _dependents[static_cast<std::size_t>(next[below]++)] = static_cast<int>(k);
        }
    }
    _supportExists.assign(count, 0);
    _invalidatedContacts.assign(count, 0);
    const CoinFieldManager& field = *_field;
    // Rounded up so that leftover cells get a patch: 10 cells make 3 patches, the last one 2 cells
    // wide.
    _patchColumns = (field.GridSizeX() + CellsPerPatch - 1) / CellsPerPatch;
    const int patchRows = (field.GridSizeZ() + CellsPerPatch - 1) / CellsPerPatch;
    _patchCoins.assign(static_cast<std::size_t>(_patchColumns * patchRows), {});
    for (std::size_t k = 0; k < count; ++k) {
        _patchCoins[static_cast<std::size_t>(PatchOf(_coins[k].x, _coins[k].z))].push_back(static_cast<int>(k));
    }
    _dirtyPatches.assign(_patchCoins.size(), 1);
    _batchCounts.clear();
}

// A committed slot may refill only while this space is out of view. It includes the coins stacked
// above because they can shift when the slot's coin returns.
void SurfaceCoinRenderer::BuildRefillBounds() {
    const engine::Transform& transform = _field->GetTransform();
    const float half = _radius + RefillPadding;
    for (VisibleCoin& coin : _coins) {
        coin.refillBounds = engine::Bounds{coin.position, engine::Vector3{half}};
        // Stretches the space down to the field's zero height beneath the coin.
        coin.refillBounds.Encapsulate(transform.TransformPoint({coin.localPosition.x, 0.0f, coin.localPosition.z}));
    }
    // Supports come before the coins they carry, so one walk from the top grows every stack's space.
    for (std::size_t k = _coins.size(); k-- > 0;) {
        const VisibleCoin& coin = _coins[k];
        for (int s = coin.supportStart; s < coin.supportStart + coin.supportCount; ++s) {
            _coins[static_cast<std::size_t>(_supports[static_cast<std::size_t>(s)].coin)].refillBounds.Encapsulate(
                coin.refillBounds);
        }
    }
}

} // namespace velmora
