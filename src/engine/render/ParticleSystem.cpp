// Particle life: playing, emission by rate and bursts, and the per-step simulation.
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {
namespace {

constexpr float Gravity = 9.81f;

// Smooth noise in -1..1 for each axis, from three offset planes of the 2-D gradient noise.
Vector3 Turbulence(const Vector3& p, float frequency, float scroll, int quality) {
    // Maps noise from 0..1 to -1..1, so 0.75 becomes 0.5. The fixed offsets keep the axes from
    // reading matching noise, and the scroll slides each plane along its first coordinate.
    const auto sample = [](const Vector3& q, float s) {
        return Vector3{Mathf::PerlinNoise(q.y + s, q.z), Mathf::PerlinNoise(q.z + s + 31.4f, q.x),
                       Mathf::PerlinNoise(q.x + s + 71.3f, q.y)} *
                   2.0f -
               Vector3{1.0f};
    };
    Vector3 noise = sample(p * frequency, scroll);
    if (quality > 0) {
        // The weights add up to 1, so the finer octave adds detail without widening the range. Any
        // quality above 0 takes this path.
        noise = noise * 0.67f + sample(p * (frequency * 2.0f), scroll * 2.0f) * 0.33f;
    }
    return noise;
}

} // namespace

// Only the input that the mode needs is used: Between(2, 6) with a draw of 0.25 gives 3 whatever
// the time. Constant leaves the switch for the final return, and so would a mode value outside the
// enum.
float MinMaxCurve::Evaluate(float time, float random01) const {
    switch (mode) {
    case Mode::TwoConstants:
        return min + (max - min) * random01;
    case Mode::Curve:
        return curve.Evaluate(time) * multiplier;
    case Mode::Constant:
        break;
    }
    return constant;
}

MinMaxCurve MinMaxCurve::Between(float low, float high) {
    MinMaxCurve curve;
    curve.mode = Mode::TwoConstants;
    curve.min = low;
    curve.max = high;
    // Keeps `constant` meaningful, so switching the mode to Constant later yields the low end.
    curve.constant = low;
    return curve;
}

Color MinMaxGradient::Evaluate(float time, float random01) const {
    switch (mode) {
    case Mode::TwoColors:
        return Color::Lerp(min, max, random01);
    case Mode::Gradient:
        return gradient.Evaluate(time);
    case Mode::Color:
        break;
    }
    return color;
}

ParticleSystem::ParticleSystem() {
    SetShadowCasting(ShadowCastingMode::Off);
}

// Reseeds the generator at once and keeps the seed for later plays. While automatic seeding is on,
// the next Play from a stopped state replaces it.
void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _seed = seed;
    _random.InitState(static_cast<int>(seed));
}

void ParticleSystem::Play() {
    // Only a stopped system rewinds and reseeds. Resuming from a pause keeps the playback
    // position, the fractional particle and the place in the random sequence.
    if (IsStopped()) {
        _playbackTime = 0.0f;
        _rateCarry = 0.0f;
        if (_autoSeed) {
            _seed = std::random_device{}();
        }
        _random.InitState(static_cast<int>(_seed));
    }
    _playing = true;
    _paused = false;
    _stoppedEmitting = false;
}

// With StopEmitting the live particles stay, and PrepareFrame keeps stepping them until they have
// aged out.
void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    _playing = false;
    _paused = false;
    _stoppedEmitting = true;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        Clear();
    }
}

void ParticleSystem::Pause() {
    // An idle, empty system ignores the call. Setting the flag there would make IsStopped false,
    // and the next Play would skip its rewind and reseed.
    if (_playing || !_particles.empty()) {
        _paused = true;
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Start() {
    if (_main.playOnAwake) {
        Play();
    }
}

void ParticleSystem::PrepareFrame() {
    // Live particles keep the system stepping after Stop, so they finish their lives instead of
    // freezing.
    if (_paused || (!_playing && _particles.empty())) {
        return;
    }
    Step(_main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

Vector3 ParticleSystem::ToWorld(const Vector3& simulated) const {
    return _main.simulationSpace == ParticleSystemSimulationSpace::World ? simulated
                                                                         : GetTransform().TransformPoint(simulated);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne(nullptr);
    }
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne(&params);
    }
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    // At the limit the particle is dropped before MakeParticle runs, so it consumes no random
    // numbers. A limit of 0 or less admits none.
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) {
        return;
    }
    _particles.push_back(MakeParticle(params));
}

// Builds one particle in simulation space, taking explicit values from `params` where set and the
// rest from the modules. The order and number of random draws are part of the result: adding,
// removing or moving one changes all later particles of a fixed seed. An explicit value skips its
// draw, while a constant curve still uses one.
Particle ParticleSystem::MakeParticle(const ParticleEmitParams* params) {
    const float t = _main.duration > 0.0f ? std::clamp(_playbackTime / _main.duration, 0.0f, 1.0f) : 0.0f;
    // The shape's point and direction in the system's own space.
    Vector3 point{0.0f};
    Vector3 direction = Vec3::Forward;
    const bool explicitPosition = params != nullptr && params->position.has_value();
    // An explicit position without applyShapeToPosition bypasses the shape, including its
    // rotation, so the direction stays the system's forward axis.
    if (_shape.enabled && (!explicitPosition || params->applyShapeToPosition)) {
        switch (_shape.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere:
            point = _random.InsideUnitSphere() * _shape.radius;
            if (_shape.shapeType == ParticleSystemShapeType::Hemisphere) {
                // Folds the lower half of the sphere onto the upper one, which needs no second
                // draw.
                point.y = std::abs(point.y);
            }
            direction = Vec3::Normalize(point);
            if (direction == Vec3::Zero) {
                direction = _random.OnUnitSphere();
            }
            break;
        case ParticleSystemShapeType::Cone: {
            const Vector2 disc = _random.InsideUnitCircle();
            point = Vector3{disc.x, disc.y, 0.0f} * _shape.radius;
            // Lean grows with distance from the axis: at 45 degrees spread is 1, so a particle on
            // the rim leaves at 45 degrees, one halfway out at about 27, and one in the centre
            // straight ahead. The limit of 89 keeps the tangent from running away near 90.
            const float spread = std::tan(std::clamp(_shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            direction = Vec3::Normalize(Vector3{disc.x * spread, disc.y * spread, 1.0f});
            break;
        }
        case ParticleSystemShapeType::Box:
            // A unit cube around the origin, which the scale below turns into the box's size.
            // Braces fix the draws to x, y, z order.
            point = Vector3{_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)};
            break;
        }
        // Scale comes first, then rotation, then offset, so the scale acts along the shape's own
        // axes. The direction is only rotated.
        const Quaternion rotation = Quat::Euler(_shape.rotation);
        point = rotation * Vec3::Scale(point, _shape.scale) + _shape.position;
        direction = rotation * direction;
    }
    const bool world = _main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform& transform = GetTransform();
    Vector3 position;
    if (explicitPosition) {
        // Explicit positions are in simulation space; the shape only adds its offset from the emitter.
        const bool shaped = _shape.enabled && params->applyShapeToPosition;
        position = *params->position + (shaped ? (world ? transform.TransformVector(point) : point) : Vec3::Zero);
    } else {
        position = world ? transform.TransformPoint(point) : point;
    }
    // Velocity is stored in simulation space, so a shape direction must be turned into the world
    // here. An explicit velocity is taken as already being in that space.
    if (world) {
        direction = transform.TransformDirection(direction);
    }

    Particle particle;
    particle.position = position;
    particle.velocity = params != nullptr && params->velocity
                            ? *params->velocity
                            : direction * _main.startSpeed.Evaluate(t, _random.Value());
    particle.startSize =
        params != nullptr && params->startSize ? *params->startSize : _main.startSize.Evaluate(t, _random.Value());
    // Stores y and z as ratios of the x size: sizes 2 and 3 give a y ratio of 1.5. A zero start
    // size would divide by zero, so its axes stay at 1.
    if (_main.startSize3D && particle.startSize != 0.0f) {
        particle.startSizeAxes.y = _main.startSizeY.Evaluate(t, _random.Value()) / particle.startSize;
        particle.startSizeAxes.z = _main.startSizeZ.Evaluate(t, _random.Value()) / particle.startSize;
    }
    // The floor keeps the age fraction computed for drawing from dividing by zero.
    particle.startLifetime =
        std::max(params != nullptr && params->startLifetime ? *params->startLifetime
                                                            : _main.startLifetime.Evaluate(t, _random.Value()),
                 1e-4f);
    particle.remainingLifetime = particle.startLifetime;
    particle.startColor = Color32::FromColor(
        params != nullptr && params->startColor ? *params->startColor : _main.startColor.Evaluate(t, _random.Value()));
    if (params != nullptr && params->rotation3D) {
        particle.rotation3D = *params->rotation3D;
    } else if (_main.startRotation3D) {
        particle.rotation3D = Vector3{_main.startRotationX.Evaluate(t, _random.Value()),
                                      _main.startRotationY.Evaluate(t, _random.Value()),
                                      _main.startRotation.Evaluate(t, _random.Value())};
    } else {
        particle.rotation3D.z = _main.startRotation.Evaluate(t, _random.Value());
    }
    // Applied last, so an explicit `rotation` replaces only z, whether the angles came from
    // `rotation3D` or the modules.
    if (params != nullptr && params->rotation) {
        particle.rotation3D.z = *params->rotation;
    }
    particle.randomSeed = _random.NextUInt();
    return particle;
}

// Emits what falls due between two playback times within one cycle. Step calls it before advancing
// the playback time, so the particles read their start curves at `from`.
void ParticleSystem::EmitDue(float from, float to) {
    if (!_emission.enabled) {
        return;
    }
    const float t = _main.duration > 0.0f ? std::clamp(from / _main.duration, 0.0f, 1.0f) : 0.0f;
    // Carries the fraction of a particle over to later steps. At 10 per second and 60 steps per
    // second each step adds about 0.17, so a particle appears roughly every sixth step instead of
    // being rounded away.
    _rateCarry += std::max(_emission.rateOverTime.Evaluate(t, _random.Value()), 0.0f) * (to - from);
    const int byRate = static_cast<int>(std::floor(_rateCarry));
    _rateCarry -= static_cast<float>(byRate);
    Emit(byRate);
    for (const ParticleBurst& burst : _emission.bursts) {
        // A cycle count below 1 still fires once. Time 1, interval 0.5 and 3 cycles give bursts at
        // 1, 1.5 and 2.
        for (int cycle = 0; cycle < std::max(burst.cycles, 1); ++cycle) {
            const float at = burst.time + static_cast<float>(cycle) * burst.interval;
            // A burst at the very start of a cycle fires on the step that begins there.
            if ((at > from || (from == 0.0f && at == 0.0f)) && at <= to) {
                Emit(burst.count);
            }
        }
    }
}

// Emits first, then moves and ages the particles, then removes the dead. Negative time counts as
// zero.
void ParticleSystem::Step(float seconds) {
    const float dt = std::max(seconds, 0.0f) * _main.simulationSpeed;
    if (_playing && !_paused && !_stoppedEmitting) {
        float remaining = dt;
        // Each cycle boundary crossed in one step emits the rest of the old cycle, then starts the next one.
        while (remaining > 0.0f) {
            // Cuts the step at the end of the cycle. With a duration of 5, position 4.9 and a step
            // of 0.3, it emits for 4.9 to 5 and then for 0 to 0.2.
            const float step = _main.duration > 0.0f ? std::min(remaining, _main.duration - _playbackTime) : remaining;
            EmitDue(_playbackTime, _playbackTime + step);
            _playbackTime += step;
            remaining -= step;
            if (_main.duration > 0.0f && _playbackTime >= _main.duration) {
                if (!_main.loop) {
                    // Ends emission only; `_playing` stays set until the last particle has died,
                    // at the end of this method.
                    _stoppedEmitting = true;
                    break;
                }
                _playbackTime = 0.0f;
            }
            if (_main.duration <= 0.0f) {
                break;
            }
        }
    }
    Vector3 gravity = Vec3::Down * (Gravity * _main.gravityModifier);
    if (_main.simulationSpace == ParticleSystemSimulationSpace::Local) {
        // Turned into the system's space so that particles still fall down in the world under a
        // rotated emitter.
        gravity = GetTransform().InverseTransformDirection(gravity);
    }
    _noiseTime += dt * _noise.scrollSpeed;
    for (Particle& particle : _particles) {
        // Velocity is updated before position, so this step's gravity already affects the
        // movement. Noise shifts the position alone and does not build up as speed.
        particle.velocity += gravity * dt;
        if (_noise.enabled) {
            particle.position +=
                Turbulence(particle.position, _noise.frequency, _noiseTime, _noise.quality) * (_noise.strength * dt);
        }
        particle.position += particle.velocity * dt;
        particle.remainingLifetime -= dt;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0.0f; });
    if (_stoppedEmitting && _particles.empty()) {
        _playing = false;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t count = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), count, out.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned count.
    const std::size_t count = std::min(particles.size(), static_cast<std::size_t>(std::max(_main.maxParticles, 0)));
    // The span must not view this system's own particles, since assign does not allow a range from
    // the vector being replaced.
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace engine
