#pragma once

#include "engine/math/SeededRandom.h"

namespace engine {

/// The shared uniform random source of the game (gameplay rolls draw from it). Main thread only.
/// Reset() reseeds it unpredictably at start-up; tests call InitState for a repeatable sequence.
class Random {
public:
    Random() = delete;

    /// Reseeds the shared source from the system's entropy (start-up hook).
    static void Reset();
    static void InitState(int seed);
    /// Uniform in [0, 1], both ends included.
    static float Value();
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); see SeededRandom::Range.
    static int Range(int min, int maxExclusive);
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();
};

} // namespace engine
