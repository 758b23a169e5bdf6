/*
 * Answers read-only spatial questions about the coin pile: whether static colliders block a path,
 * how high the surface is, whether a box or a landing spot is free, how full an area is and where
 * the nearest coins lie. The path tests read only the blocker list; the other queries read the
 * model, whose layers lie in the pile's local frame, so world points are first taken into that
 * frame or layer centres brought out of it. Without a model the queries give their cautious
 * answer: not clear, not found, or 0.
 */
#include "coins/GranularCoinPile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// Paths shorter than this are free, metres.
constexpr float ShortestPath = 0.01f;
// Casts stop this short of the far end, so the surface that the path ends on does not count.
constexpr float PathEndClearance = 0.005f;
// Squared metres: a closest point within 1 mm of the start counts as the start itself, which
// absorbs float error in the collider's answer.
constexpr float InsideSquared = 1e-6f;
// Surface samples start this high above the pile and cast twice as far down, pile-local metres.
constexpr float SampleHeight = 1000.0f;
// A coin surface this close below a box still reaches into it, metres.
constexpr float ClearanceMargin = 0.015f;
constexpr float RotationToleranceDegrees = 0.01f;
// A landing is tested on a 1.2 by 0.9 metre footprint: coins up to 0.12 m above the feet are allowed, and only
// layers whose base lies below head height (2 m) count.
constexpr float LandingOffsetsX[] = {-0.6f, 0.0f, 0.6f};
constexpr float LandingOffsetsZ[] = {-0.45f, 0.0f, 0.45f};
constexpr float LandingHeadroom = 2.0f;
constexpr float LandingTolerance = 0.12f;

// Tells the shapes with an interior that can be tested by closest point from the rest. Other kinds
// give false, so a path that starts within their bounds is judged by the casts alone.
bool IsSolid(const engine::Collider& collider) {
    switch (collider.Kind()) {
    case engine::ColliderKind::Box:
    case engine::ColliderKind::Sphere:
    case engine::ColliderKind::Capsule:
    case engine::ColliderKind::ConvexMesh:
        return true;
    default:
        return false;
    }
}

// The turn of `rotation` from the identity, degrees. From the vector part, because the acos of a dot product this
// close to 1 cannot tell 0.01 degrees from 0.1 in floats.
float TurnDegrees(const engine::Quaternion& rotation) {
    // For a unit quaternion this length is the sine of half the angle and w its cosine. The
    // absolute value of w makes q and -q, which are the same rotation, give the same turn of 0 to
    // 180 degrees.
    const float vector = glm::length(engine::Vector3(rotation.x, rotation.y, rotation.z));
    return 2.0f * std::atan2(vector, std::abs(rotation.w)) * engine::Mathf::Rad2Deg;
}

} // namespace

bool GranularCoinPile::StaticPathBlocked(const engine::Vector3& from, const engine::Vector3& to) const {
    return StaticPathBlockedBy(_pickupBlockers, from, to);
}

// Tests each blocker cheaply by its bounds first and asks the collider itself only when the path
// reaches them. The first blocker hit ends the search, so the order of the list affects cost but
// not the result.
bool GranularCoinPile::StaticPathBlockedBy(std::span<const StaticBlocker> blockers, const engine::Vector3& from,
                                           const engine::Vector3& to) {
    const float distance = glm::length(to - from);
    if (distance < ShortestPath) {
        return false;
    }
    const engine::Vector3 direction = engine::Vec3::Normalize((to - from) / distance);
    const engine::Bounds path = engine::Bounds::FromMinMax(from, to);
    // The path is at least 0.01 m long here, so at least 0.005 m is left to cast; a 1 m path is
    // cast over 0.995 m.
    const float castLength = std::max(distance - PathEndClearance, 0.0f);
    for (const StaticBlocker& blocker : blockers) {
        float entry = 0.0f;
        // The box around a slanted path covers far more than the path, so the ray test follows it.
        // The ray has no end, hence the check that it enters the bounds before `distance` runs
        // out.
        if (!blocker.bounds.Intersects(path) || !blocker.bounds.IntersectRay(engine::Ray(from, direction), entry) ||
            entry > distance) {
            continue;
        }
        // The blocker holds a handle, not the collider; one that no longer resolves is skipped and
        // the remaining blockers still count.
        engine::Collider* collider = blocker.collider.Get();
        if (collider == nullptr) {
            continue;
        }
        // Casts do not hit a solid they start in, so a path that starts inside one is blocked outright.
        if (IsSolid(*collider) && blocker.bounds.Contains(from)) {
            // The bounds may contain the start while the shape does not, as at the corner of a
            // sphere's box. The closest point settles it, because for a point inside a solid it is
            // that point.
            const engine::Vector3 closest = collider->ClosestPoint(from);
            if (glm::dot(closest - from, closest - from) <= InsideSquared) {
                return true;
            }
        }
        engine::RaycastHit hit;
        // Casting from both ends also finds a surface that registers a hit only from the far side.
        // Either hit blocks the path.
        if (collider->Raycast(engine::Ray(from, direction), castLength, hit) ||
            collider->Raycast(engine::Ray(to, -direction), castLength, hit)) {
            return true;
        }
    }
    return false;
}

// Takes x and z in the pile's local frame and returns the local height there, with the local
// surface normal in `normal`. The mesh collider gives the exact surface; the model's column height
// is the fallback.
float GranularCoinPile::SampleSurface(float x, float z, engine::Vector3& normal) const {
    normal = engine::Vec3::Up;
    if (!_model) {
        return 0.0f;
    }
    const engine::Transform& transform = GetTransform();
    auto* collider = GetGameObject().GetComponent<engine::MeshCollider>();
    engine::RaycastHit hit;
    // The cast runs in world space along the pile's own down axis, so a tilted pile is still
    // sampled straight down its columns. Point and normal are then brought back to local space.
    if (collider != nullptr &&
        collider->Raycast(engine::Ray(transform.TransformPoint({x, SampleHeight, z}), -transform.Up()),
                          2.0f * SampleHeight, hit)) {
        normal = transform.InverseTransformDirection(hit.normal);
        return transform.InverseTransformPoint(hit.point).y;
    }
    int column = 0;
    // The column's height carries no slope, so the normal stays up. Outside the grid the height is
    // 0.
    return _model->TryCell({x, 0.0f, z}, column) ? _model->Center(column).y : 0.0f;
}

// True only for a box that lies wholly over the grid and has no coins reaching into it. A box that
// cannot be judged, for want of a model or because the pile is turned, counts as not clear.
bool GranularCoinPile::IsVolumeClear(const engine::Bounds& volume) const {
    if (!_model) {
        return false;
    }
    const Frame frame = CurrentFrame();
    const engine::Vector3 low = frame.ToLocal(volume.Min());
    const engine::Vector3 high = frame.ToLocal(volume.Max());
    // Converting just two corners gives a correct local box only while the axes line up, so a
    // turned pile is refused. The negated comparison also refuses a NaN angle, which would pass a
    // plain `>` test.
    if (!(TurnDegrees(frame.rotation) <= RotationToleranceDegrees)) {
        return false;
    }
    const float halfWidth = _model->Width() * 0.5f;
    const float halfDepth = _model->Depth() * 0.5f;
    // Negated for the same reason: NaN coordinates fail the range test and end as not clear.
    if (!(low.x >= -halfWidth && high.x <= halfWidth && low.z >= -halfDepth && high.z <= halfDepth)) {
        return false;
    }
    const float pitch = _model->Pitch();
    const float rowPitch = _model->RowPitch();
    for (int layer = 0; layer < _model->LayerCount(); ++layer) {
        // Empty layers and layers that start at or above the top of the box cannot reach into it.
        // This lets a box fit below a shelf that carries coins.
        if (_model->LayerCounts()[static_cast<std::size_t>(layer)] == 0 || !(_model->LayerBase(layer) < high.y)) {
            continue;
        }
        const engine::Vector3 c = _model->LayerCenter(layer);
        // The box is widened by a whole column on each side, since coins extend beyond their
        // column's centre. With a pitch of 0.245, a box from x = 1.0 also tests columns from
        // 0.755. A bottom 0.01 m above the surface is refused, one 0.02 m above passes.
        if (low.x - pitch <= c.x && c.x <= high.x + pitch && low.z - rowPitch <= c.z && c.z <= high.z + rowPitch &&
            low.y < c.y + ClearanceMargin) {
            return false;
        }
    }
    return true;
}

// Compares the coins now in the columns around `point` with the average number such columns held
// at creation, clamped to 0..1. Distance is measured horizontally in world space, so the height of
// `point` plays no part.
float GranularCoinPile::DensityFraction(const engine::Vector3& point, float radius) const {
    if (!_model) {
        return 0.0f;
    }
    const Frame frame = CurrentFrame();
    const int columns = _model->Size() * _model->Size();
    std::int64_t coins = 0;
    int counted = 0;
    for (int column = 0; column < columns; ++column) {
        const engine::Vector3 top = frame.ToWorld(_model->Center(column));
        const float dx = top.x - point.x;
        const float dz = top.z - point.z;
        if (dx * dx + dz * dz <= radius * radius) {
            coins += _model->Counts()[static_cast<std::size_t>(column)];
            ++counted;
        }
    }
    if (counted == 0) {
        return 0.0f;
    }
    // With 1,000,000 coins on 56 by 56 columns the average is about 319 per column. Ten columns
    // then have a share of about 3189, and 1594 coins in them give about 0.5.
    const double share = static_cast<double>(_settings.initialCoins) / columns * counted;
    return engine::Mathf::Clamp01(static_cast<float>(static_cast<double>(coins) / share));
}

// Gives the unit world direction from `point` to the nearest layer centre that has coins. On
// false, `direction` is zero.
bool GranularCoinPile::TryNearestDirection(const engine::Vector3& point, engine::Vector3& direction) const {
    direction = engine::Vec3::Zero;
    if (!_model) {
        return false;
    }
    const Frame frame = CurrentFrame();
    bool found = false;
    float nearest = 0.0f;
    engine::Vector3 offset;
    for (int layer = 0; layer < _model->LayerCount(); ++layer) {
        if (_model->LayerCounts()[static_cast<std::size_t>(layer)] == 0) {
            continue;
        }
        const engine::Vector3 toSurface = frame.ToWorld(_model->LayerCenter(layer)) - point;
        const float distance = glm::dot(toSurface, toSurface);
        // Squared distances order the same way as distances, so no root is needed. On a tie the
        // earlier layer stays.
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            offset = toSurface;
        }
    }
    if (found) {
        direction = engine::Vec3::Normalize(offset);
    }
    return found;
}

// Tests nine points of the footprint, laid out along the pile's local axes, and fails at the first
// one that is off the grid or has coins in the way.
bool GranularCoinPile::IsLandingClear(const engine::Vector3& point, float standingHeight) const {
    if (!_model) {
        return false;
    }
    const engine::Vector3 local = CurrentFrame().ToLocal(point);
    // `standingHeight` is a world height; subtracting the pile's own height makes it comparable
    // with layer heights, which takes the pile to be upright and unscaled.
    const float feet = standingHeight - GetTransform().Position().y;
    for (const float dx : LandingOffsetsX) {
        for (const float dz : LandingOffsetsZ) {
            int column = 0;
            if (!_model->TryCell({local.x + dx, local.y, local.z + dz}, column)) {
                return false;
            }
            // With feet at 1.0, a layer from 0.5 up to 1.15 blocks because it tops 1.12, while one
            // that starts at 3.0 or higher is overhead and ignored.
            for (int layer = _model->LayerStart(column); layer < _model->LayerEnd(column); ++layer) {
                if (_model->LayerCounts()[static_cast<std::size_t>(layer)] > 0 &&
                    _model->LayerBase(layer) < feet + LandingHeadroom &&
                    _model->LayerCenter(layer).y > feet + LandingTolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace velmora
