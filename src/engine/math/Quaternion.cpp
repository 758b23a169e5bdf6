#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine::Quat {

namespace {

// Below this cosine of the pitch the X turn counts as ±90 degrees and Y and Z turn about the same axis.
constexpr double GimbalPoleCosine = 1e-6;

// Wraps an angle in degrees into [0, 360) after the conversion to float, which can round 359.99999 up to 360.
float WrapDegrees(double degrees) {
    const double turn = std::fmod(degrees, 360.0);
    const float wrapped = static_cast<float>(turn < 0.0 ? turn + 360.0 : turn);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Vec3::Normalize(axis);
    if (unit == Vec3::Zero) {
        return Identity;
    }
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Euler(const Vector3& eulerDegrees) {
    return AngleAxis(eulerDegrees.y, Vec3::Up) * AngleAxis(eulerDegrees.x, Vec3::Right) *
           AngleAxis(eulerDegrees.z, Vec3::Forward);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // Work in double from the quaternion's own components: near the poles the angles come from small
    // differences of matrix elements.
    const Quaternion unit = Normalize(rotation);
    const glm::dquat q{unit.w, unit.x, unit.y, unit.z};
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Images of the local axes under R = Ry * Rx * Rz: forward = (cos x sin y, -sin x, cos x cos y).
    const double forwardX = 2.0 * (x * z + w * y);
    const double forwardY = 2.0 * (y * z - w * x);
    const double forwardZ = 1.0 - 2.0 * (x * x + y * y);
    const double cosPitch = std::sqrt(forwardX * forwardX + forwardZ * forwardZ);
    const double pitch = std::atan2(-forwardY, cosPitch);

    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > GimbalPoleCosine) {
        yaw = std::atan2(forwardX, forwardZ);
        // Close to a pole the yaw above is poorly conditioned; taking the roll from what is left after undoing
        // yaw and pitch lets the roll absorb that error, so the three angles still rebuild the rotation.
        const glm::dquat rest =
            glm::angleAxis(-pitch, glm::dvec3{1, 0, 0}) * glm::angleAxis(-yaw, glm::dvec3{0, 1, 0}) * q;
        roll = 2.0 * std::atan2(rest.z, rest.w);
    } else {
        // At a pole the image of right is (cos(y -+ z), 0, -sin(y -+ z)); with z = 0 it gives y alone.
        const double rightX = 1.0 - 2.0 * (y * y + z * z);
        const double rightZ = 2.0 * (x * z - w * y);
        yaw = std::atan2(-rightZ, rightX);
    }
    constexpr double ToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * ToDegrees), WrapDegrees(yaw * ToDegrees), WrapDegrees(roll * ToDegrees)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 zAxis = Vec3::Normalize(forward);
    if (zAxis == Vec3::Zero) {
        return Identity;
    }
    const Vector3 xAxis = Vec3::Normalize(glm::cross(up, zAxis));
    if (xAxis == Vec3::Zero) {
        return FromToRotation(Vec3::Forward, zAxis);
    }
    const Vector3 yAxis = glm::cross(zAxis, xAxis);
    return Normalize(glm::quat_cast(glm::mat3(xAxis, yAxis, zAxis)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative turn from its half-angle sine and cosine stays accurate near zero.
    const Quaternion relative = Inverse(Normalize(a)) * Normalize(b);
    const float halfSine = glm::length(Vector3{relative.x, relative.y, relative.z});
    return 2.0f * std::atan2(halfSine, std::fabs(relative.w)) * Mathf::Rad2Deg;
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
    const float length = glm::length(q);
    if (!(length > 0.0f)) {
        return Identity;
    }
    return q / length;
}

} // namespace engine::Quat
