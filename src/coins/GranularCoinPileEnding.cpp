/*
 * Builds a copy of the pile for show and animates it filling up while coins rain into it.
 * CreateEndingRefill prepares the copy, and SetEndingFill then drives it, returning at once on a
 * pile that is not such a copy. The rain is worked out afresh from coin index, elapsed time and
 * fill, so no coin carries state between calls.
 */
#include "coins/GranularCoinPile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace velmora {

namespace {

// The rain: each coin falls again every 0.72 s, staggered by the golden ratio; it eases down from 7 m above the pile
// towards 2 m above the full surface over 4 s, starts 3 m per second of its cycle lower and accelerates, and drops
// out once it has fallen into the fill. Positions and spins are spread by fixed irrational steps.
constexpr float RainCycle = 0.72f;
constexpr float RainStagger = 0.618034f;
constexpr float RainEaseSeconds = 3.9999998f;
constexpr float RainStartHeight = 7.0f;
constexpr float RainAboveSurface = 2.0f;
constexpr float RainDropSpeed = 3.0f;
constexpr float RainDropAcceleration = 14.0f;
constexpr float RainFootprint = 0.94f;
constexpr float RainSpreadX = 0.7548777f;
constexpr float RainSpreadZ = 0.5698403f;
constexpr float FillLift = 0.1f;

float Fraction(float value) {
    return value - std::floor(value);
}

} // namespace

GranularCoinPile& GranularCoinPile::CreateEndingRefill(engine::Transform& parent) {
    Initialize();
    engine::GameObject& object = parent.GetGameObject().CreateChild("Curse refill — presentation only");
    // The copy stays inactive until its pose, settings and geometry are in place and its collider
    // is off.
    object.SetActive(false);
    const engine::Transform& source = GetTransform();
    engine::Transform& transform = object.GetTransform();
    transform.SetPositionAndRotation(source.Position(), source.Rotation());
    transform.SetLocalScale(source.LossyScale());

    GranularCoinPile& copy = object.AddComponent<GranularCoinPile>();
    copy._settings = _settings;
    if (_model) {
        copy._presentationGeometry = _model->Geometry();
    } else {
        copy._presentationGeometry = PileSupportGeometry::SingleSurface(_settings.gridSize * _settings.gridSize);
    }
    copy.Initialize();
    copy.SurfaceCollider().SetEnabled(false);
    object.SetActive(true);
    return copy;
}

void GranularCoinPile::SetEndingFill(float fraction, float secondsSinceRefill) {
    if (!IsPresentationCopy() || !_model) {
        return;
    }
    fraction = engine::Mathf::Clamp01(fraction);
    if (fraction != _endingFraction) {
        _model->SetEndingFill(fraction);
        RefreshInstances();
        _endingFraction = fraction;
    }
    // Cleared before the early return, so an empty or a full pile shows no rain left over from the
    // previous call.
    _endingRainCount = 0;
    if (fraction <= 0.0f || fraction >= 1.0f) {
        return;
    }
    _endingRain.resize(EndingRainBudget);
    const float height = _model->InitialSurfaceHeight();
    const float fill = fraction * height + FillLift;
    const float t = secondsSinceRefill;
    const engine::Transform& transform = GetTransform();
    const engine::Quaternion meshRotation = MeshRotation();
    for (int i = 0; i < EndingRainBudget; ++i) {
        const float index = static_cast<float>(i);
        // Seconds since this coin's latest launch, which makes t - cycle its launch time. Coin 1
        // at t = 0.05 gives 0.668, a launch before the refill began, so it is skipped; at t = 0.2
        // it gives 0.098 and is drawn.
        const float cycle = std::clamp(engine::Mathf::Repeat(index * RainStagger + t, RainCycle), 0.0f, RainCycle);
        if (t - cycle < 0.0f) {
            continue;
        }
        // Eased by launch time rather than current time, so a coin's starting height stays fixed
        // during its fall.
        const float g = engine::Mathf::Clamp01((t - cycle) / RainEaseSeconds);
        const float s = 3.0f * g * g - 2.0f * g * g * g;
        // For a height of 10 the start climbs from 7 to the cap of 12; for 5 or less the cap
        // applies throughout. A full cycle drops a coin by about 9.4.
        const float y = std::min(height + RainAboveSurface, RainStartHeight + height * s) - RainDropSpeed * cycle -
                        RainDropAcceleration * cycle * cycle;
        if (y <= fill) {
            continue;
        }
        const float u = engine::Mathf::Clamp01(Fraction(index * RainSpreadX));
        const float w = engine::Mathf::Clamp01(Fraction(index * RainSpreadZ));
        const engine::Vector3 local{(u - 0.5f) * _model->Width() * RainFootprint, y,
                                    (w - 0.5f) * _model->Depth() * RainFootprint};
        const engine::Quaternion spin =
            engine::Quat::Euler(370.0f * cycle + 71.0f * index, 260.0f * cycle + 29.0f * index, 190.0f * cycle);
        // The count grows just for coins that are drawn, which keeps the used matrices packed at
        // the front.
        _endingRain[static_cast<std::size_t>(_endingRainCount++)] = engine::Mat4::TRS(
            transform.TransformPoint(local), transform.Rotation() * spin * meshRotation, _settings.coinScale);
    }
}

} // namespace velmora
