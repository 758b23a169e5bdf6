#include "engine/math/Frustum.h"

namespace engine::Frustum {

FrustumPlanes CalculateFrustumPlanes(const Matrix4x4& worldToClip) {
    // A point is visible when -w <= x, y, z <= w in clip space; each inequality, written with the matrix rows,
    // is a world-space half-space (row3 + row_i) . p >= 0 or (row3 - row_i) . p >= 0 (Gribb and Hartmann).
    const glm::mat4 rows = glm::transpose(worldToClip);
    const auto plane = [](const Vector4& coefficients) { return Plane(Vector3{coefficients}, coefficients.w); };
    return {
        plane(rows[3] + rows[0]), plane(rows[3] - rows[0]), plane(rows[3] + rows[1]),
        plane(rows[3] - rows[1]), plane(rows[3] + rows[2]), plane(rows[3] - rows[2]),
    };
}

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box's corner farthest along the normal decides: if even it is behind the plane, all are.
        const float reach = glm::dot(bounds.extents, glm::abs(plane.normal));
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace engine::Frustum
