/*
 * Builds placement, camera view and perspective matrices on glm and applies them to points and
 * directions, normalising each rotation first so that a non-unit quaternion adds no scale.
 */
#include "engine/math/Matrix.h"

#include "engine/math/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace engine::Mat4 {

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(Quat::Normalize(rotation));
    // Scaling the rotation's columns equals R * S, so scale acts along the local axes before the
    // turn.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4{position, 1.0f};
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point) {
    const Vector4 p = m * Vector4{point, 1.0f};
    if (p.w == 0.0f) {
        return Vector3{p};
    }
    return Vector3{p} / p.w;
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction) {
    return Vector3{m * Vector4{direction, 0.0f}};
}

Matrix4x4 Inverse(const Matrix4x4& m) {
    return glm::inverse(m);
}

Matrix4x4 Perspective(float fovDegrees, float aspect, float nearDistance, float farDistance) {
    // Written as negated comparisons so that NaN arguments are rejected too.
    if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || !(aspect > 0.0f) || !(nearDistance > 0.0f) ||
        !(farDistance > nearDistance)) {
        throw std::invalid_argument("Perspective needs 0 < fov < 180 degrees, a positive aspect and 0 < near < far.");
    }
    // Left-handed view space (+Z into the screen) maps onto OpenGL's clip volume without a flip.
    return glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, nearDistance, farDistance);
}

Matrix4x4 LookAtView(const Vector3& position, const Quaternion& rotation) {
    const Matrix4x4 inverseRotation = glm::mat4_cast(Quat::Inverse(Quat::Normalize(rotation)));
    // The camera is moved to the origin before its turn is undone: seen from (0, 0, -10)
    // unrotated, the world origin lands at view z 10.
    return inverseRotation * glm::translate(Identity, -position);
}

} // namespace engine::Mat4
