/*
 * Finds where rays enter boxes, spheres, capsules and convex hulls, and which point of a shape
 * lies closest to a given one. Everything is computed in the shape's own space, with boxes,
 * spheres and capsules centred on the origin and capsules standing along y. A ray that starts
 * inside a shape has no entry. The capsule test reuses the sphere test for its caps, and the hull
 * test first asks `InsideConvex`. The functions share no state.
 */
#include "engine/physics/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Below this a divisor counts as zero: a ray runs parallel to a face or axis, or a triangle has no
// area.
constexpr float ParallelEpsilon = 1e-12f;

} // namespace

// Intersects the ray with the three pairs of parallel faces and keeps the overlap of the
// distances. From (-5, 0, 0) along +x with half extents of 1, x gives 4 to 6 while y and z set no
// limit, so the entry is 4 with normal (-1, 0, 0).
std::optional<RayEntry> RayBox(const Vector3& origin, const Vector3& direction, const Vector3& halfExtents,
                               float maxDistance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 normal = Vec3::Zero;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        const float h = halfExtents[axis];
        // A parallel ray never crosses these two faces: it misses if it starts outside them, and
        // otherwise they do not limit it.
        if (std::fabs(d) < ParallelEpsilon) {
            if (std::fabs(o) > h) {
                return std::nullopt;
            }
            continue;
        }
        const float t1 = (-h - o) / d;
        const float t2 = (h - o) / d;
        const float nearT = std::min(t1, t2);
        const float farT = std::max(t1, t2);
        // The last face crossed on the way in is the one hit. On a tie, as at an edge, the earlier
        // axis keeps the normal.
        if (nearT > enter) {
            enter = nearT;
            normal = Vec3::Zero;
            normal[axis] = d > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, farT);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    // A negative entry means that the box is behind the origin or around it.
    if (enter < 0.0f || enter > maxDistance) {
        return std::nullopt;
    }
    return RayEntry{enter, normal};
}

// Solves t² + 2bt + c = 0, which holds only for a direction of length 1. From (0, 0, -5) along +z
// with radius 1, c is 24, b is -5 and the discriminant is 1, so t is 4.
std::optional<RayEntry> RaySphere(const Vector3& origin, const Vector3& direction, float radius, float maxDistance) {
    const float c = glm::dot(origin, origin) - radius * radius;
    if (c < 0.0f) {
        return std::nullopt;
    }
    const float b = glm::dot(origin, direction);
    const float discriminant = b * b - c;
    // From outside, a positive b means that the ray is heading away.
    if (b > 0.0f || discriminant < 0.0f) {
        return std::nullopt;
    }
    // Rounding can push a start on the surface slightly below zero.
    const float t = std::max(0.0f, -b - std::sqrt(discriminant));
    if (t > maxDistance) {
        return std::nullopt;
    }
    return RayEntry{t, Vec3::Normalize(origin + direction * t)};
}

std::optional<RayEntry> RayCapsule(const Vector3& origin, const Vector3& direction, float radius, float halfSegment,
                                   float maxDistance) {
    // Subtracts the nearest point of the axis segment, so one length check covers both the wall
    // and the caps.
    const Vector3 fromAxis = origin - Vector3{0.0f, std::clamp(origin.y, -halfSegment, halfSegment), 0.0f};
    if (glm::dot(fromAxis, fromAxis) < radius * radius) {
        return std::nullopt;
    }
    std::optional<RayEntry> best;
    const auto keep = [&](std::optional<RayEntry> candidate) {
        if (candidate && (!best || candidate->distance < best->distance)) {
            best = candidate;
        }
    };
    // The side wall between the two end caps.
    const float a = direction.x * direction.x + direction.z * direction.z;
    // A ray along y cannot cross the side wall, so only the caps are tested.
    if (a > ParallelEpsilon) {
        const float b = origin.x * direction.x + origin.z * direction.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const Vector3 point = origin + direction * t;
            // The equation describes an endless cylinder. Hits above or below the segment are
            // dropped here and left to the caps.
            if (t >= 0.0f && t <= maxDistance && std::fabs(point.y) <= halfSegment) {
                keep(RayEntry{t, Vec3::Normalize(Vector3{point.x, 0.0f, point.z})});
            }
        }
    }
    // With the origin outside the capsule, any ray that enters through a cap region meets its half sphere first.
    for (const float end : {-halfSegment, halfSegment}) {
        const Vector3 offset{0.0f, end, 0.0f};
        keep(RaySphere(origin - offset, direction, radius, maxDistance));
    }
    return best;
}

// Narrows the range from 0 to `maxDistance` plane by plane: planes facing the ray raise the entry,
// the others lower the exit, and the ray misses once they cross. A start exactly on the hull's
// surface counts as inside and gives no entry.
std::optional<RayEntry> RayConvex(const Vector3& origin, const Vector3& direction, std::span<const HullPlane> planes,
                                  float maxDistance) {
    if (planes.empty() || InsideConvex(origin, planes)) {
        return std::nullopt;
    }
    float enter = 0.0f;
    float exit = maxDistance;
    Vector3 normal = Vec3::Zero;
    for (const HullPlane& plane : planes) {
        const float denominator = glm::dot(plane.normal, direction);
        const float height = glm::dot(plane.normal, origin) - plane.distance;
        if (std::fabs(denominator) < ParallelEpsilon) {
            if (height > 0.0f) {
                return std::nullopt;
            }
            continue;
        }
        // A start 3 above the plane with a denominator of -0.5 reaches it at 6.
        const float t = -height / denominator;
        if (denominator < 0.0f) {
            if (t >= enter) {
                enter = t;
                normal = plane.normal;
            }
        } else {
            exit = std::min(exit, t);
        }
        if (enter > exit) {
            return std::nullopt;
        }
    }
    if (normal == Vec3::Zero) {
        return std::nullopt;
    }
    return RayEntry{enter, normal};
}

Vector3 ClosestPointOnBox(const Vector3& point, const Vector3& halfExtents) {
    return glm::clamp(point, -halfExtents, halfExtents);
}

Vector3 ClosestPointOnSphere(const Vector3& point, float radius) {
    const float length = glm::length(point);
    // The inside case also covers a point at the centre, where the length to divide by is zero.
    return length <= radius ? point : point * (radius / length);
}

// Treated as a sphere around the nearest axis point. With radius 1 and half segment 2, (3, 5, 0)
// has the axis point (0, 2, 0) and gives about (0.71, 2.71, 0).
Vector3 ClosestPointOnCapsule(const Vector3& point, float radius, float halfSegment) {
    const Vector3 axisPoint{0.0f, std::clamp(point.y, -halfSegment, halfSegment), 0.0f};
    const Vector3 away = point - axisPoint;
    const float length = glm::length(away);
    return length <= radius ? point : axisPoint + away * (radius / length);
}

// Points on a face count as inside. Without planes the answer is false, so an empty hull contains
// nothing.
bool InsideConvex(const Vector3& point, std::span<const HullPlane> planes) {
    for (const HullPlane& plane : planes) {
        if (glm::dot(plane.normal, point) > plane.distance) {
            return false;
        }
    }
    return !planes.empty();
}

// Region-by-region test over the triangle's vertices, edges and face (after Ericson, Real-Time Collision
// Detection, 5.1.5).
Vector3 ClosestPointOnTriangle(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = point - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    // The point lies behind `a` along both edges, so the corner is nearest. The later tests rely
    // on the earlier regions having been ruled out.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const Vector3 bp = point - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    // `vc`, `vb` and `va` are unscaled weights of the corners `c`, `b` and `a`. One that is not
    // positive puts the point on or beyond the opposite edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // For an edge of length 4 and a point projecting 1 along it, d1 is 4 and d3 is -12, giving
        // 4 / 16 = 0.25 of the edge.
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = point - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denominator = va + vb + vc;
    if (std::fabs(denominator) < ParallelEpsilon) {
        return a; // a zero-area triangle
    }
    // Dividing by the sum makes the weights add up to 1; the share of `a` is what the other two
    // leave.
    return a + ab * (vb / denominator) + ac * (vc / denominator);
}

} // namespace engine::physics_detail
