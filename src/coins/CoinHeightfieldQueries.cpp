/*
 * Answers read-only questions about the heightfield: which cell lies under a point, how high and
 * steep the surface is, how full an area is, whether a box is free, and where the nearest coins
 * are. Cell-based queries use the cell centres at their shown heights, while SampleLocalSurface
 * and IsVolumeClear read the corner heights of the latest rebuild and need one to have happened.
 * World positions and local ones are converted through the caller's FieldFrame, so it must match
 * the field's current placement.
 */
#include "coins/CoinHeightfield.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// A surface this close below a box still counts as reaching into it, metres.
constexpr float ClearanceMargin = 0.015f;
// The excavation test trusts only an unrotated field: at most this many degrees off.
constexpr float RotationToleranceDegrees = 0.01f;

// A vector too short to have a direction becomes zero instead of being divided by almost nothing.
engine::Vector3 Normalized(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length <= engine::Vec3::NormalizeEpsilon ? engine::Vec3::Zero : v / length;
}

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
}

} // namespace

bool CoinHeightfield::TryGetCell(float localX, float localZ, int& x, int& z) const {
    // Flooring, unlike truncation, puts points just left of the grid in cell -1 instead of 0. With
    // 8 cells of 0.5 m, a localX of -0.1 gives 1.9 / 0.5 = 3.8, so cell 3, while the far edge at
    // 2.0 gives 8 and is off the grid.
    x = engine::Mathf::FloorToInt((localX + HalfWidth()) / _settings.cellSize);
    z = engine::Mathf::FloorToInt((localZ + HalfDepth()) / _settings.cellSize);
    return x >= 0 && x < _settings.gridSizeX && z >= 0 && z < _settings.gridSizeZ;
}

engine::Vector3 CoinHeightfield::CellSurfacePosition(int x, int z) const {
    const float cellSize = _settings.cellSize;
    // The inverse of TryGetCell for cell centres: on 8 cells of 0.5 m, cell 3 lies at 0.5 * (3.5 -
    // 4) = -0.25. Coordinates are not checked, so those off the grid continue the same spacing.
    return {cellSize * (static_cast<float>(x) + 0.5f - static_cast<float>(_settings.gridSizeX) * 0.5f),
            ColumnHeight(x, z),
            cellSize * (static_cast<float>(z) + 0.5f - static_cast<float>(_settings.gridSizeZ) * 0.5f)};
}

float CoinHeightfield::DensityFraction(const FieldFrame& frame, const engine::Vector3& worldCenter,
                                       float radius) const {
    if (!_initialized) {
        return 0.0f;
    }
    std::int64_t remaining = 0;
    std::int64_t initial = 0;
    for (int z = 0; z < _settings.gridSizeZ; ++z) {
        for (int x = 0; x < _settings.gridSizeX; ++x) {
            // Only the cell's centre counts, so a radius smaller than a cell can miss them all and
            // give 0.
            if (HorizontalDistance(frame.ToWorld(CellSurfacePosition(x, z)), worldCenter) <= radius) {
                const auto cell = static_cast<std::size_t>(x + z * _settings.gridSizeX);
                remaining += _remainingCoins[cell];
                initial += _initialCoins[cell];
            }
        }
    }
    // Coins are summed before dividing, so well-filled cells weigh more than sparse ones: 30 left
    // of 120 give 0.25. Cells that all started empty give 0 instead of a division by zero.
    return initial > 0 ? engine::Mathf::Clamp01(static_cast<float>(static_cast<double>(remaining) / initial)) : 0.0f;
}

float CoinHeightfield::SampleLocalSurface(float localX, float localZ, engine::Vector3& normal) const {
    const int sizeX = _settings.gridSizeX;
    const int sizeZ = _settings.gridSizeZ;
    if (_cornerHeights.size() != static_cast<std::size_t>((sizeX + 1) * (sizeZ + 1))) {
        normal = engine::Vec3::Up;
        return 0.0f;
    }
    const float cellSize = _settings.cellSize;
    // Position in cells from the grid's edge. Stopping just short of the far edge keeps the point
    // in the last cell, whose second corner still exists.
    const float u = engine::Mathf::Clamp(localX / cellSize + static_cast<float>(sizeX) * 0.5f, 0.0f,
                                         static_cast<float>(sizeX) - 0.0001f);
    const float w = engine::Mathf::Clamp(localZ / cellSize + static_cast<float>(sizeZ) * 0.5f, 0.0f,
                                         static_cast<float>(sizeZ) - 0.0001f);
    // On very large grids the 0.0001 above can be lost in float rounding, so the index is held in
    // range once more.
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, sizeX - 1);
    const int j = std::clamp(static_cast<int>(std::floor(w)), 0, sizeZ - 1);
    const float fu = u - static_cast<float>(i);
    const float fv = w - static_cast<float>(j);
    const float h00 = CornerSurfaceHeight(i, j);
    const float h10 = CornerSurfaceHeight(i + 1, j);
    const float h01 = CornerSurfaceHeight(i, j + 1);
    const float h11 = CornerSurfaceHeight(i + 1, j + 1);
    // The two triangles of the cell as the mesh splits it: (a, b, c) above the diagonal, (a, c, d) below.
    const bool upper = fv >= fu;
    // Each slope is taken along an edge of the chosen triangle. With h00 = 0, h10 = 1, h01 = 2 and
    // h11 = 4, the point fu = 0.25, fv = 0.75 gives 0.25 * 2 + 0.75 * 2 = 2. On the diagonal both
    // triangles give the same height, so the surface has no step there.
    const float slopeZ = upper ? h01 - h00 : h11 - h10;
    const float slopeX = upper ? h11 - h01 : h10 - h00;
    // The slopes are height differences per cell, so they are divided by the cell size to become
    // metres per metre.
    normal = Normalized({-slopeX / cellSize, 1.0f, -slopeZ / cellSize});
    return h00 + fu * slopeX + fv * slopeZ;
}

engine::Vector3 CoinHeightfield::SurfacePoint(const FieldFrame& frame, int x, int z, float offsetX, float offsetZ,
                                              engine::Vector3& worldNormal) const {
    if (!IsCell(x, z)) {
        worldNormal = Normalized(engine::Mat4::MultiplyVector(frame.LocalToWorld, engine::Vec3::Up));
        return frame.ToWorld(engine::Vec3::Zero);
    }
    const float cellSize = _settings.cellSize;
    // Offset 0 is the middle of the cell, 0.5; offsets beyond half a cell stay on its edge and do
    // not reach the neighbour.
    const float u = engine::Mathf::Clamp01(offsetX / cellSize + 0.5f);
    const float w = engine::Mathf::Clamp01(offsetZ / cellSize + 0.5f);
    const float x0 = cellSize * (static_cast<float>(x) - static_cast<float>(_settings.gridSizeX) * 0.5f);
    const float z0 = cellSize * (static_cast<float>(z) - static_cast<float>(_settings.gridSizeZ) * 0.5f);
    // These are averages of the heights shown now, not the stored corners that SampleLocalSurface
    // reads.
    const float h00 = CornerHeight(x, z);
    const float h10 = CornerHeight(x + 1, z);
    const float h01 = CornerHeight(x, z + 1);
    const float h11 = CornerHeight(x + 1, z + 1);
    const engine::Vector3 p00{x0, h00, z0};
    const engine::Vector3 p11{x0 + cellSize, h11, z0 + cellSize};
    float y = 0.0f;
    engine::Vector3 normal;
    if (u <= w) {
        y = h00 + w * (h01 - h00) + u * (h11 - h01);
        // The order of the two edges makes the normal point up in local space; the other branch
        // swaps its diagonal to keep the same side.
        normal = glm::cross(engine::Vector3{x0, h01, z0 + cellSize} - p00, p11 - p00);
    } else {
        y = h00 + u * (h10 - h00) + w * (h11 - h10);
        normal = glm::cross(p11 - p00, engine::Vector3{x0 + cellSize, h10, z0} - p00);
    }
    // Normals follow the inverse transpose, so a scaled field still gets perpendicular ones.
    const glm::mat3 normalMatrix = glm::transpose(glm::mat3(frame.WorldToLocal));
    worldNormal = Normalized(normalMatrix * normal);
    return frame.ToWorld({x0 + u * cellSize, y, z0 + w * cellSize});
}

bool CoinHeightfield::IsVolumeClear(const FieldFrame& frame, const engine::Bounds& worldVolume) const {
    // The turn angle from the quaternion's vector part: acos of a dot product this close to 1 is too coarse in
    // floats to tell 0.01 degrees from 0.1.
    const float turn = 2.0f * std::atan2(glm::length(glm::vec3(frame.Rotation.x, frame.Rotation.y, frame.Rotation.z)),
                                         std::abs(frame.Rotation.w));
    // Negated so that an angle that is not a number also counts as rotated.
    if (!(turn * engine::Mathf::Rad2Deg <= RotationToleranceDegrees)) {
        return false;
    }
    const int sizeX = _settings.gridSizeX;
    const int sizeZ = _settings.gridSizeZ;
    if (_cornerHeights.size() != static_cast<std::size_t>((sizeX + 1) * (sizeZ + 1))) {
        return false;
    }
    const engine::Vector3 a = frame.ToLocal(worldVolume.Min());
    const engine::Vector3 b = frame.ToLocal(worldVolume.Max());
    // A negative scale can swap the converted corners, so they are sorted again. Two opposite
    // corners are enough because the field is known to be unrotated.
    const engine::Vector3 low = glm::min(a, b);
    const engine::Vector3 high = glm::max(a, b);
    const float halfX = HalfWidth();
    const float halfZ = HalfDepth();
    if (!(low.x >= -halfX && high.x <= halfX && low.z >= -halfZ && high.z <= halfZ)) {
        return false;
    }
    const float cellSize = _settings.cellSize;
    const auto corner = [cellSize](float at, float half, int cells) {
        return engine::Mathf::Clamp(engine::Mathf::FloorToInt((at + half) / cellSize), 0, cells - 1);
    };
    // Covers all corners of the touched cells, since a flat triangle is nowhere higher than its
    // highest corner. With 8 cells of 0.5 m, a box from -0.3 to 0.3 touches cells 3 and 4, so
    // corners 3 to 5 are tested.
    for (int cz = corner(low.z, halfZ, sizeZ); cz <= corner(high.z, halfZ, sizeZ) + 1; ++cz) {
        for (int cx = corner(low.x, halfX, sizeX); cx <= corner(high.x, halfX, sizeX) + 1; ++cx) {
            // Only the underside of the box matters, so a box buried entirely below the surface is
            // not clear either. For an underside at 1.0 m, a corner at 0.99 m blocks and one at
            // 0.98 m does not.
            if (CornerSurfaceHeight(cx, cz) + ClearanceMargin > low.y) {
                return false;
            }
        }
    }
    return true;
}

bool CoinHeightfield::TryNearestCoinDirection(const FieldFrame& frame, const engine::Vector3& worldPosition,
                                              engine::Vector3& direction) const {
    direction = engine::Vec3::Zero;
    float nearest = std::numeric_limits<float>::infinity();
    engine::Vector3 found{0.0f};
    bool any = false;
    for (int z = 0; z < _settings.gridSizeZ; ++z) {
        for (int x = 0; x < _settings.gridSizeX; ++x) {
            if (RemainingAt(x, z) <= 0) {
                continue;
            }
            const engine::Vector3 surface = frame.ToWorld(CellSurfacePosition(x, z));
            const engine::Vector3 offset = surface - worldPosition;
            // Squared distances sort the same way as real ones and save a root per cell. Height
            // counts here, unlike in DensityFraction.
            const float distance = glm::dot(offset, offset);
            // On equal distances the cell met first, in row order, is kept.
            if (!any || distance < nearest) {
                nearest = distance;
                found = offset;
                any = true;
            }
        }
    }
    if (any) {
        // A position exactly on a cell's surface point still returns true, but with a zero
        // direction.
        direction = Normalized(found);
    }
    return any;
}

bool CoinHeightfield::IsInClearArea(float localX, float localZ, float padding) const {
    return std::any_of(_settings.clearAreas.begin(), _settings.clearAreas.end(), [&](const engine::Rect& area) {
        // The edges are sorted first, so an area with a negative size works too: x edges 4 and 2
        // with a padding of 0.5 cover 1.5 to 4.5. The rectangle's y stands for local z.
        const float xMin = std::min(area.XMin(), area.XMax()) - padding;
        const float xMax = std::max(area.XMin(), area.XMax()) + padding;
        const float zMin = std::min(area.YMin(), area.YMax()) - padding;
        const float zMax = std::max(area.YMin(), area.YMax()) + padding;
        return localX >= xMin && localX <= xMax && localZ >= zMin && localZ <= zMax;
    });
}

} // namespace velmora
