#pragma once

#include "engine/math/Quaternion.h"

#include <array>
#include <cstdint>

namespace engine {

/// A xorshift128 pseudo-random generator. The same seed gives the same sequence of integers, Value and
/// Range results on every platform; the geometric helpers add only standard float functions (sqrt, sin, cos,
/// cbrt) on top. Not thread-safe: give each thread its own.
class SeededRandom {
public:
    /// Seeded with 0.
    SeededRandom();
    explicit SeededRandom(int seed);

    /// Restarts the sequence from `seed`.
    void InitState(int seed);

    /// Next raw 32-bit output.
    std::uint32_t NextUInt();
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform in [min, max], both ends included (the arguments may come in either order).
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the two are equal. When maxExclusive < min the result
    /// lies in (maxExclusive, min].
    int Range(int min, int maxExclusive);
    /// Uniform point inside the ball of radius 1.
    Vector3 InsideUnitSphere();
    /// Uniform point on the sphere of radius 1.
    Vector3 OnUnitSphere();
    /// Uniform point inside the disc of radius 1.
    Vector2 InsideUnitCircle();
    /// Uniformly distributed rotation.
    Quaternion RotationUniform();

private:
    std::array<std::uint32_t, 4> _state{};
};

} // namespace engine
