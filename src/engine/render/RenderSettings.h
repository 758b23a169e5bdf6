#pragma once

#include "engine/math/Color.h"

namespace engine {

/// How fog thickens with distance; the numbers are stable.
enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Scene-wide lighting and fog.
class RenderSettings {
public:
    /// Light every surface receives from all around (gamma space).
    static const Color& AmbientLight();
    static void SetAmbientLight(const Color& color);

    static bool Fog();
    static void SetFog(bool on);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static const Color& FogColor();
    static void SetFogColor(const Color& color);
    /// Density of the exponential modes, per metre.
    static float FogDensity();
    static void SetFogDensity(float density);
    /// Distances in metres where linear fog starts and where it is complete.
    static float FogStartDistance();
    static void SetFogStartDistance(float metres);
    static float FogEndDistance();
    static void SetFogEndDistance(float metres);

    /// Ambient (0.2, 0.2, 0.2), no fog (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
