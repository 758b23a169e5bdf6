#include "engine/math/Mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::Mathf {

namespace {

template <typename T> T RoundHalfEvenOf(T value) {
    // std::round is exact and rounds halves away from zero; only an exact tie with an odd result needs
    // stepping back towards zero. Rounding like this does not depend on the floating-point environment.
    const T rounded = std::round(value);
    if (std::fabs(value - rounded) == T(0.5) && std::fmod(rounded, T(2)) != T(0)) {
        return rounded - std::copysign(T(1), value);
    }
    return rounded;
}

// Converting a float outside the int range is undefined behaviour in C++, so every *ToInt saturates here.
template <typename T> int SaturatingToInt(T integral) {
    if (std::isnan(integral)) {
        return 0;
    }
    if (integral >= static_cast<T>(INT_MAX)) {
        return INT_MAX;
    }
    if (integral <= static_cast<T>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(integral);
}

} // namespace

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    const float s = Clamp01(t);
    const float eased = s * s * (3.0f - 2.0f * s);
    return from + (to - from) * eased;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Critically damped spring integrated exactly for small steps (the usual Pade approximation of exp).
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * time;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // The clamp on `change` may move the goal; arriving means stopping on the original target, not past it,
    // and at rest (also for a zero step, where a velocity from the distance would divide by zero).
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t; the range is half-open.
    return wrapped >= length ? 0.0f : std::max(wrapped, 0.0f);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

float RoundHalfEven(float value) {
    return RoundHalfEvenOf(value);
}
double RoundHalfEven(double value) {
    return RoundHalfEvenOf(value);
}
int RoundToInt(float value) {
    return SaturatingToInt(RoundHalfEvenOf(value));
}
int RoundToInt(double value) {
    return SaturatingToInt(RoundHalfEvenOf(value));
}
int FloorToInt(float value) {
    return SaturatingToInt(std::floor(value));
}
int CeilToInt(float value) {
    return SaturatingToInt(std::ceil(value));
}

} // namespace engine::Mathf
