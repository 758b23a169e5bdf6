#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// A half-line from `origin` along the unit vector `direction` (world units).
struct Ray {
    Vector3 origin = Vec3::Zero;
    Vector3 direction = Vec3::Forward;

    Ray() = default;
    /// `towards` is normalised into `direction`; a (nearly) zero direction leaves a zero direction, whose points all
    /// equal the origin.
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(Vec3::Normalize(towards)) {}

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
