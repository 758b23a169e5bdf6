#pragma once

#include "engine/math/Color.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Mesh;

/// A number a particle draws when it is born: a constant, uniform between two constants, or a curve read at the
/// system's playback position (0..1 of its duration), times `multiplier` for the curve.
struct MinMaxCurve {
    enum class Mode : int { Constant = 0, TwoConstants = 1, Curve = 2 };
    Mode mode = Mode::Constant;
    float constant = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    AnimationCurve curve;
    float multiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value), min(value), max(value) {}
    static MinMaxCurve Between(float low, float high);

    /// The value at `time` (0..1) for a random draw `random01` (0..1).
    float Evaluate(float time, float random01) const;
};

/// A colour a particle takes when it is born: one colour, uniform between two, or a gradient read at the
/// system's playback position.
struct MinMaxGradient {
    enum class Mode : int { Color = 0, TwoColors = 1, Gradient = 2 };
    Mode mode = Mode::Color;
    Color color = Color::White;
    Color min = Color::White;
    Color max = Color::White;
    engine::Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& value) : color(value), min(value), max(value) {}

    Color Evaluate(float time, float random01) const;
};

enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1 };

/// What Stop does with live particles.
enum class ParticleSystemStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleMainModule {
    /// Seconds of one cycle.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    /// Seconds, metres per second, metres.
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    /// Sizes per axis for mesh particles: with `startSize3D`, `startSize` is the x size and these the y and z.
    bool startSize3D = false;
    MinMaxCurve startSizeY{1.0f};
    MinMaxCurve startSizeZ{1.0f};
    /// Rotation about the view axis in degrees; with `startRotation3D`, the x, y and z Euler angles instead.
    bool startRotation3D = false;
    MinMaxCurve startRotationX{0.0f};
    MinMaxCurve startRotationY{0.0f};
    MinMaxCurve startRotation{0.0f};
    MinMaxGradient startColor{Color::White};
    /// Multiplies the world's gravity (9.81 m/s² down).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// Emits beyond this many live particles are dropped.
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    /// Steps with the unscaled clock, so a paused game (time scale 0) still animates.
    bool useUnscaledTime = false;
};

/// `count` particles at `time` seconds into each cycle, `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second, read at the playback position.
    MinMaxCurve rateOverTime{10.0f};
    std::vector<ParticleBurst> bursts;
};

enum class ParticleSystemShapeType : int { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5 };

/// Where particles are born and which way they start: from a sphere's volume outwards, a hemisphere's (the +y
/// half), a cone's base along its axis (+z, spreading by `angle`), or a box's volume along +z.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    /// Metres (sphere, hemisphere, cone base).
    float radius = 1.0f;
    /// Cone half-angle in degrees.
    float angle = 25.0f;
    /// Scales the shape (the box's size).
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 position{0.0f, 0.0f, 0.0f};
    /// Euler angles in degrees.
    Vector3 rotation{0.0f, 0.0f, 0.0f};
};

/// Size and colour over a particle's life (0 at birth, 1 at death), multiplying its start size and colour.
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Constant(1.0f);
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
};

/// Turbulence: each particle is pushed by smooth noise of its position, drifting with time.
struct ParticleNoiseModule {
    bool enabled = false;
    /// Metres per second of push at full noise.
    float strength = 1.0f;
    /// Noise cells per metre.
    float frequency = 0.5f;
    /// How fast the noise field drifts, per second.
    float scrollSpeed = 0.0f;
    /// 0 low, 1 medium, 2 high: low samples one noise plane per axis, higher ones blend in a second octave.
    int quality = 0;
};

enum class ParticleSystemRenderMode : int {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
};

/// Which way billboards face: the camera (View) or their 3D rotation in the world (World).
enum class ParticleSystemRenderSpace : int { View = 0, World = 1 };

struct ParticleRendererModule {
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    ParticleSystemRenderSpace alignment = ParticleSystemRenderSpace::View;
    /// Stretched particles: length as a multiple of their size, plus their speed times `velocityScale`.
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    /// Largest and smallest on-screen size as a fraction of the viewport height.
    float maxParticleSize = 0.5f;
    float minParticleSize = 0.0f;
    /// The mesh of Mesh mode.
    std::shared_ptr<Mesh> mesh;
};

/// One live particle; positions in the system's simulation space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    /// Euler angles in degrees; z is the rotation about the view axis of camera-facing billboards.
    Vector3 rotation3D{0.0f};
    float startSize = 1.0f;
    /// The start size per axis as multiples of `startSize` (1 each for a uniform particle); mesh particles apply it.
    Vector3 startSizeAxes{1.0f};
    /// 8 bits per channel: channel values above 1 saturate.
    Color32 startColor{255, 255, 255, 255};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    std::uint32_t randomSeed = 0;
};

/// What Emit sets explicitly; unset fields come from the modules.
struct ParticleEmitParams {
    std::optional<Vector3> position;
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
    /// Degrees about the view axis.
    std::optional<float> rotation;
    std::optional<Vector3> rotation3D;
    /// Adds a point of the shape to the explicit position.
    bool applyShapeToPosition = false;
};

} // namespace engine
