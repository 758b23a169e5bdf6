#include "engine/math/SeededRandom.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Spreads the seed over the four state words (the multiplier of the Mersenne Twister's initialisation), so
// that neighbouring seeds start far apart and the state is never all zero.
constexpr std::uint32_t SeedMultiplier = 1812433253u;

// 23 bits give every float in [0, 1] at an even spacing, with both ends reachable.
constexpr std::uint32_t ValueMask = 0x7FFFFFu;

constexpr float TwoPi = 2.0f * Mathf::PI;

} // namespace

SeededRandom::SeededRandom() : SeededRandom(0) {}

SeededRandom::SeededRandom(int seed) {
    InitState(seed);
}

void SeededRandom::InitState(int seed) {
    _state[0] = static_cast<std::uint32_t>(seed);
    for (std::size_t i = 1; i < _state.size(); ++i) {
        _state[i] = _state[i - 1] * SeedMultiplier + 1u;
    }
}

std::uint32_t SeededRandom::NextUInt() {
    const std::uint32_t t = _state[0] ^ (_state[0] << 11);
    _state[0] = _state[1];
    _state[1] = _state[2];
    _state[2] = _state[3];
    _state[3] = _state[3] ^ (_state[3] >> 19) ^ t ^ (t >> 8);
    return _state[3];
}

float SeededRandom::Value() {
    return static_cast<float>(NextUInt() & ValueMask) / static_cast<float>(ValueMask);
}

float SeededRandom::Range(float min, float max) {
    const float t = Value();
    // Weighted this way the ends come out exactly at t = 0 and t = 1.
    return min * (1.0f - t) + max * t;
}

int SeededRandom::Range(int min, int maxExclusive) {
    if (min == maxExclusive) {
        return min;
    }
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(maxExclusive) - min);
    const auto offset = static_cast<std::int64_t>(NextUInt() % static_cast<std::uint64_t>(span));
    return static_cast<int>(maxExclusive > min ? min + offset : min - offset);
}

Vector3 SeededRandom::OnUnitSphere() {
    // Uniform height and longitude give a uniform sphere (Archimedes' hat-box theorem).
    const float z = Range(-1.0f, 1.0f);
    const float longitude = Value() * TwoPi;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(longitude), ring * std::sin(longitude), z};
}

Vector3 SeededRandom::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vector2 SeededRandom::InsideUnitCircle() {
    const float angle = Value() * TwoPi;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quaternion SeededRandom::RotationUniform() {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = Value();
    const float a = Value() * TwoPi;
    const float b = Value() * TwoPi;
    const float lower = std::sqrt(1.0f - u1);
    const float upper = std::sqrt(u1);
    return Quat::Normalize(
        Quaternion{upper * std::cos(b), lower * std::sin(a), lower * std::cos(a), upper * std::sin(b)});
}

} // namespace engine
