#pragma once

#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive float (a denormal): `x > Epsilon` reads as "x is positive".
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
/// a + (b - a) * t with `t` clamped to [0, 1].
float Lerp(float a, float b, float t);
/// a + (b - a) * t for any `t`.
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies between `a` and `b` as a fraction clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Hermite ease from `from` to `to`: t is clamped to [0, 1] and shaped as 3t^2 - 2t^3.
float SmoothStep(float from, float to, float t);
/// Critically damped spring from `current` towards `target` that takes about `smoothTime` seconds (at least
/// 0.0001) to arrive, never faster than `maxSpeed` units per second and never overshooting. `currentVelocity`
/// (units per second) is carried between calls by the caller; `deltaTime` is the step in seconds.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// Moves `current` towards `target` by at most `maxDelta`, never past it (a negative delta moves away).
float MoveTowards(float current, float target, float maxDelta);
/// MoveTowards for angles in degrees, taking the shorter way round; arrives exactly at `target`.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Wraps `t` into [0, length): Repeat(-1, 3) == 2. A `length` of zero or less gives 0.
float Repeat(float t, float length);
/// Bounces `t` between 0 and `length`: PingPong(4, 3) == 2, PingPong(-1, 3) == 1; a `length` of zero or less
/// gives 0.
float PingPong(float t, float length);
/// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerp for angles in degrees along the shorter way round; `t` is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
/// True when a and b differ by less than a millionth of the larger magnitude (or by a few denormals).
bool Approximately(float a, float b);
/// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

/// Nearest integer value, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2.
float RoundHalfEven(float value);
double RoundHalfEven(double value);
/// RoundHalfEven as an int, saturated to the int range; NaN gives 0.
int RoundToInt(float value);
int RoundToInt(double value);
/// Largest int not above `value`, saturated to the int range; NaN gives 0.
int FloorToInt(float value);
/// Smallest int not below `value`, saturated to the int range; NaN gives 0.
int CeilToInt(float value);

/// Smooth 2-D gradient noise (improved Perlin permutation), repeating every 256 units on each axis.
/// Values lie in [0, 1] and centre on 0.5 (exactly 0.5 at integer coordinates); most samples fall within
/// about 0.2 to 0.8, the extremes are reached only at rare gradient arrangements. Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

} // namespace engine::Mathf
