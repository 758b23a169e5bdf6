#include "tools/visuals/SingularityVfx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <numbers>
#include <span>
#include <string>

namespace velmora {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float GoldenAngle = 2.39996f;
constexpr int RingParticles = 160;
constexpr int DiskBands = 96;
constexpr int StreakCount = 48;
constexpr int TrailLength = 5;
constexpr float Lifetime = 10.0f;
constexpr float CoreScale = 0.33f;
/// Radians a disk trail steps back per particle (its wobble runs three times as fast).
constexpr float TrailStep = 0.047f;
/// Progress inward a streak steps back per particle.
constexpr float StreakStep = 0.008f;

/// The cosine and sine of an angle, so that a fixed step can be added without new sines.
struct Turn {
    float cos = 1.0f;
    float sin = 0.0f;

    static Turn Of(float radians) { return Turn{std::cos(radians), std::sin(radians)}; }
    /// Adds the angle of `step`.
    void Add(const Turn& step) {
        const float turned = cos * step.cos - sin * step.sin;
        sin = sin * step.cos + cos * step.sin;
        cos = turned;
    }
};

/// The steps back along a disk trail (its wobble runs three times as fast) and along a streak.
const Turn TrailBack = Turn::Of(-TrailStep);
const Turn WaveBack = Turn::Of(-3.0f * TrailStep);
const Turn StreakBack = Turn::Of(-5.8f * StreakStep);
const Turn GlowBack = Turn::Of(-Pi * StreakStep);

/// Alpha along a trail of five: 1, 0.8, ... 0.2.
float Fade(int k) {
    return 1.0f - static_cast<float>(k) / static_cast<float>(TrailLength);
}

std::shared_ptr<engine::Material> NamedMaterial(const std::string& shader, const std::string& name) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    material->SetName(name);
    return material;
}

engine::GameObject& Shape(engine::GameObject& root, const std::string& name, engine::PrimitiveType type,
                          const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& shape = root.CreateChild(name);
    shape.SetLayer(root.Layer());
    shape.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(type));
    auto& renderer = shape.AddComponent<engine::MeshRenderer>(material);
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    return shape;
}

} // namespace

const engine::Quaternion SingularityVfx::DiskTilt = engine::Quat::Euler(64.0f, 0.0f, -18.0f);

SingularityVfx::SingularityVfx(engine::GameObject& anchor) : _particles(Capacity) {
    for (int i = 0; i < RingParticles; ++i) {
        const float theta = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(RingParticles);
        _ring[static_cast<std::size_t>(i)] =
            RingAngle{std::cos(theta), std::sin(theta), std::cos(7.0f * theta), std::sin(7.0f * theta)};
    }
    for (engine::Renderer* renderer : anchor.GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetForcedOff(true);
        _oldCore.emplace_back(renderer);
    }
    engine::GameObject& root = anchor.CreateChild("Singularity • event horizon");
    root.SetLayer(anchor.Layer());
    _root = root;

    _plasma = NamedMaterial("VFX/SingularityPlasma", "Singularity plasma (instance)");
    _dark = NamedMaterial("Velmora/Unlit/Color", "Singularity void (instance)");
    _dark->SetColor("_BaseColor", engine::Color{0.001f, 0.0005f, 0.003f, 1.0f});
    _diskMaterial = NamedMaterial("VFX/SingularityDisk", "Singularity accretion (instance)");

    engine::GameObject& disk = Shape(root, "Shearing accretion disk", engine::PrimitiveType::Quad, _diskMaterial);
    disk.GetTransform().SetLocalRotation(DiskTilt);
    _disk = disk;
    engine::GameObject& core = Shape(root, "Lightless core", engine::PrimitiveType::Sphere, _dark);
    core.GetTransform().SetLocalScale(engine::Vector3{CoreScale});
    _core = core;

    auto& system = root.AddComponent<engine::ParticleSystem>();
    system.Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    engine::ParticleMainModule& main = system.Main();
    main.playOnAwake = false;
    main.loop = false;
    main.maxParticles = Capacity;
    main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    system.Emission().enabled = false;
    system.Shape().enabled = false;
    system.RendererSettings().renderMode = engine::ParticleSystemRenderMode::Billboard;
    system.RendererSettings().alignment = engine::ParticleSystemRenderSpace::View;
    system.SetSharedMaterial(_plasma);
    system.SetShadowCasting(engine::ShadowCastingMode::Off);
    system.SetReceiveShadows(false);
    _system = system;

    Step(0.001f, 0.0f, 0.0f);
}

SingularityVfx::~SingularityVfx() {
    Dispose();
}

void SingularityVfx::Step(float dt, float drive, float pulse) {
    engine::ParticleSystem* system = _system.Get();
    if (dt <= 0.0f || system == nullptr || !_root) {
        return;
    }
    const float d = engine::Mathf::Clamp01(drive);
    _count = 0;
    // Positions are carried into the world by the root's transform, sizes are not: they are scaled here, so the
    // effect keeps its look in a model held at any size.
    const engine::Vector3 lossy = _root->GetTransform().LossyScale();
    _sizeScale = (std::abs(lossy.x) + std::abs(lossy.y) + std::abs(lossy.z)) / 3.0f;
    _time += (0.35f + 0.95f * d) * dt;

    const float c = 1.0f + 0.045f * drive + 0.018f * pulse;
    if (engine::GameObject* core = _core.Get()) {
        core->GetTransform().SetLocalScale(engine::Vector3{CoreScale * c});
    }
    if (engine::GameObject* disk = _disk.Get()) {
        disk->GetTransform().SetLocalScale(engine::Vector3{1.02f + 0.28f * d});
    }
    _diskMaterial->SetFloat("_FlowTime", _time);
    _diskMaterial->SetFloat("_Drive", drive);

    // The photon ring just outside the core; its angles are fixed, so their sines come from a table.
    const engine::Color32 ringColor =
        engine::Color32::FromColor(engine::Color{1.0f, 0.66f + 0.2f * drive, 0.34f + 0.35f * drive, 1.0f});
    const float flicker = 13.0f * _time;
    const float flickerCos = std::cos(flicker);
    const float flickerSin = std::sin(flicker);
    for (const RingAngle& angle : _ring) {
        // sin(7 theta - 13 t) by the angle difference.
        const float wave = angle.sin7 * flickerCos - angle.cos7 * flickerSin;
        Add(engine::Vector3{0.174f * c * angle.cos, 0.174f * c * angle.sin, 0.0f}, 0.026f, ringColor,
            0.8f + 0.2f * wave);
    }

    // The accretion disk: bands at golden-ratio radii, the inner ones turning faster, each a short fading trail.
    // Along a trail the angle steps back by a fixed amount, so each band's sines are stepped by rotation.
    const float trailHead = (1.0f + 0.12f * pulse) * (0.3f + 0.52f * d);
    for (int j = 0; j < DiskBands; ++j) {
        const float t = Fraction(0.618034f * static_cast<float>(j));
        const float r = 0.19f + (0.29f + 0.12f * drive) * t * t;
        const float phi = GoldenAngle * static_cast<float>(j) + _time * 1.1f / (r * r + 0.08f);
        const engine::Color32 color =
            engine::Color32::FromColor(engine::Color{1.0f - 0.54f * t, 0.86f - 0.73f * t, 0.54f + 0.46f * t, 1.0f});
        const float size = 0.018f + 0.02f * t;
        Turn turn = Turn::Of(phi);
        Turn wave = Turn::Of(3.0f * phi + static_cast<float>(j));
        for (int k = 0; k < TrailLength; ++k) {
            const engine::Vector3 flat{r * turn.cos, r * turn.sin, 0.008f * wave.sin};
            Add(DiskTilt * flat, size, color, trailHead * Fade(k));
            turn.Add(TrailBack);
            wave.Add(WaveBack);
        }
    }

    // Streaks falling inward, every third one golden; along a streak its progress steps back by a fixed amount
    // until it wraps round.
    const engine::Color32 goldenStreak = engine::Color32::FromColor(engine::Color{1.0f, 0.68f, 0.2f, 1.0f});
    const engine::Color32 violetStreak = engine::Color32::FromColor(engine::Color{0.56f, 0.3f, 1.0f, 1.0f});
    const float streakLight = 0.16f + 0.69f * d;
    for (int j = 0; j < StreakCount; ++j) {
        const engine::Color32& color = j % 3 == 0 ? goldenStreak : violetStreak;
        const float head = Fraction(0.754877f * static_cast<float>(j) + 0.48f * _time);
        Turn turn;
        Turn glow;
        for (int k = 0; k < TrailLength; ++k) {
            const float stepped = head - StreakStep * static_cast<float>(k);
            const float e = Fraction(stepped);
            const float theta = GoldenAngle * static_cast<float>(j) + 5.8f * e;
            if (k == 0 || stepped < 0.0f) {
                turn = Turn::Of(theta);
                glow = Turn::Of(Pi * e);
            }
            const float fall = (1.0f - e) * (1.0f - e);
            const float radius = 0.17f + (0.42f + 0.38f * drive) * fall;
            // sin 2 theta = 2 sin theta cos theta.
            const engine::Vector3 position{radius * turn.cos, radius * turn.sin,
                                           -(0.15f + 0.55f * drive) * (1.0f - e) +
                                               0.18f * radius * 2.0f * turn.sin * turn.cos};
            Add(position, 0.015f + 0.012f * e, color, Fade(k) * glow.sin * streakLight);
            turn.Add(StreakBack);
            glow.Add(GlowBack);
        }
    }

    system->SetParticles(std::span<const engine::Particle>(_particles.data(), static_cast<std::size_t>(_count)));
    system->Pause();
}

void SingularityVfx::Dispose() {
    for (engine::Weak<engine::Renderer>& renderer : _oldCore) {
        if (renderer) {
            renderer->SetForcedOff(false);
        }
    }
    _oldCore.clear();
    if (engine::GameObject* root = _root.Get()) {
        engine::Object::Destroy(*root);
    }
    _root.Reset();
    _system.Reset();
    _core.Reset();
    _disk.Reset();
    _plasma.reset();
    _dark.reset();
    _diskMaterial.reset();
}

void SingularityVfx::Add(const engine::Vector3& position, float size, engine::Color32 color, float alpha) {
    engine::Particle& particle = _particles[static_cast<std::size_t>(_count)];
    particle.position = position;
    particle.startSize = size * _sizeScale;
    color.a = static_cast<std::uint8_t>(engine::Mathf::Clamp01(alpha) * 255.0f + 0.5f);
    particle.startColor = color;
    ++_count;
    particle.randomSeed = static_cast<std::uint32_t>(_count);
    particle.startLifetime = Lifetime;
    particle.remainingLifetime = Lifetime;
}

float SingularityVfx::Fraction(float value) {
    return value - std::floor(value);
}

} // namespace velmora
