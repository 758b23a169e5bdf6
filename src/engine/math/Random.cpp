/*
 * Forwards each static call to one process-wide SeededRandom, so callers draw from a single
 * sequence and an extra draw in one place shifts what later callers receive.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {

namespace {

// Built on first use with seed 0, so draws made before Reset or InitState repeat from run to run.
SeededRandom& Shared() {
    static SeededRandom shared;
    return shared;
}

} // namespace

void Random::Reset() {
    Shared().InitState(static_cast<int>(std::random_device{}()));
}
void Random::InitState(int seed) {
    Shared().InitState(seed);
}
float Random::Value() {
    return Shared().Value();
}
float Random::Range(float min, float max) {
    return Shared().Range(min, max);
}
int Random::Range(int min, int maxExclusive) {
    return Shared().Range(min, maxExclusive);
}
Vector3 Random::InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
Vector3 Random::OnUnitSphere() {
    return Shared().OnUnitSphere();
}
Vector2 Random::InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}
Quaternion Random::RotationUniform() {
    return Shared().RotationUniform();
}

} // namespace engine
