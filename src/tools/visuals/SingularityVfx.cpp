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

    // The photon ring just outside the core.
    for (int i = 0; i < RingParticles; ++i) {
        const float theta = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(RingParticles);
        Add(engine::Vector3{0.174f * c * std::cos(theta), 0.174f * c * std::sin(theta), 0.0f}, 0.026f,
            engine::Color{1.0f, 0.66f + 0.2f * drive, 0.34f + 0.35f * drive,
                          0.8f + 0.2f * std::sin(7.0f * theta - 13.0f * _time)});
    }

    // The accretion disk: bands at golden-ratio radii, the inner ones turning faster, each a short fading trail.
    for (int j = 0; j < DiskBands; ++j) {
        const float t = Fraction(0.618034f * static_cast<float>(j));
        const float r = 0.19f + (0.29f + 0.12f * drive) * t * t;
        const float phi = GoldenAngle * static_cast<float>(j) + _time * 1.1f / (r * r + 0.08f);
        const float size = 0.018f + 0.02f * t;
        for (int k = 0; k < TrailLength; ++k) {
            const float psi = phi - 0.047f * static_cast<float>(k);
            const engine::Vector3 flat{r * std::cos(psi), r * std::sin(psi),
                                       0.008f * std::sin(3.0f * psi + static_cast<float>(j))};
            const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(TrailLength);
            Add(DiskTilt * flat, size,
                engine::Color{1.0f - 0.54f * t, 0.86f - 0.73f * t, 0.54f + 0.46f * t,
                              (1.0f + 0.12f * pulse) * fade * (0.3f + 0.52f * d)});
        }
    }

    // Streaks falling inward, every third one golden.
    for (int j = 0; j < StreakCount; ++j) {
        const bool golden = j % 3 == 0;
        const float red = golden ? 1.0f : 0.56f;
        const float green = golden ? 0.68f : 0.3f;
        const float blue = golden ? 0.2f : 1.0f;
        for (int k = 0; k < TrailLength; ++k) {
            const float e =
                Fraction(0.754877f * static_cast<float>(j) + 0.48f * _time - 0.008f * static_cast<float>(k));
            const float fall = (1.0f - e) * (1.0f - e);
            const float radius = 0.17f + (0.42f + 0.38f * drive) * fall;
            const float theta = GoldenAngle * static_cast<float>(j) + 5.8f * e;
            const engine::Vector3 position{radius * std::cos(theta), radius * std::sin(theta),
                                           -(0.15f + 0.55f * drive) * (1.0f - e) +
                                               0.18f * radius * std::sin(2.0f * theta)};
            const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(TrailLength);
            Add(position, 0.015f + 0.012f * e,
                engine::Color{red, green, blue, fade * std::sin(Pi * e) * (0.16f + 0.69f * d)});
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

void SingularityVfx::Add(const engine::Vector3& position, float size, const engine::Color& color) {
    engine::Particle& particle = _particles[static_cast<std::size_t>(_count)];
    particle.position = position;
    particle.startSize = size;
    particle.startColor = engine::Color32::FromColor(color);
    ++_count;
    particle.randomSeed = static_cast<std::uint32_t>(_count);
    particle.startLifetime = Lifetime;
    particle.remainingLifetime = Lifetime;
}

float SingularityVfx::Fraction(float value) {
    return value - std::floor(value);
}

} // namespace velmora
