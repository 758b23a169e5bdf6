#include "tools/visuals/ProficiencyParticles.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {

namespace {

constexpr int SplintersMajor = 110;
constexpr int SplintersMinor = 64;
constexpr int DustPuffs = 32;
/// Texels a side of the ring's picture, and the band it draws: radii as shares of the half side.
constexpr int RingTexels = 64;
constexpr float RingInner = 0.62f;
constexpr float RingPeak = 0.84f;
constexpr float RingOuter = 0.98f;

int Live(const engine::Weak<engine::ParticleSystem>& emitter) {
    return emitter ? emitter->ParticleCount() : 0;
}

engine::Vector3 Around(float angle) {
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

/// A white band round the middle of a clear square, soft on both edges: each ring particle is a flat quad, and this
/// is what makes it read as a ring instead of a filled square.
std::shared_ptr<engine::Texture2D> RingPicture() {
    auto picture = std::make_shared<engine::Texture2D>(RingTexels, RingTexels);
    std::vector<engine::Color> texels;
    texels.reserve(RingTexels * RingTexels);
    for (int y = 0; y < RingTexels; ++y) {
        for (int x = 0; x < RingTexels; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / RingTexels * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / RingTexels * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            const float rise = engine::Mathf::Clamp01((r - RingInner) / (RingPeak - RingInner));
            const float fall = engine::Mathf::Clamp01((RingOuter - r) / (RingOuter - RingPeak));
            texels.push_back(engine::Color{1.0f, 1.0f, 1.0f, std::min(rise, fall)});
        }
    }
    picture->SetPixels(texels);
    picture->Apply();
    return picture;
}

} // namespace

void ProficiencyParticles::WarmUp() {
    Ensure();
}

void ProficiencyParticles::Ensure() {
    if (_shards) {
        return;
    }
    // Additive glow reads as light; the dust blends ordinarily; the rings are soft amber bands on a clear ground.
    _glow = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Unlit/HDR"));
    _glow->SetName("Proficiency additive glow");
    _smoke = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Unlit/Transparent"));
    _smoke->SetName("Proficiency soft dust");
    _smoke->SetFloat("_DstBlend", 10.0f);
    _ringMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Unlit/Transparent"));
    _ringMaterial->SetName("Excavation amber pressure rings");
    _ringMaterial->SetMainTexture(RingPicture());
    _shards = MakeEmitter("Excavation gold splinters", 448, _glow, true, 1.5f);
    _dust = MakeEmitter("Excavation dust crown", 128, _smoke, false, -0.08f);
    _ions = MakeEmitter("Magnetic ion trails", 768, _glow, true, 0.0f);
    _cores = MakeEmitter("Magnetic contact glow", 64, _glow, false, 0.0f);
    engine::ParticleSystem& rings = MakeEmitter("Excavation expanding ground rings", 16, _ringMaterial, false, 0.0f);
    rings.Main().startRotation3D = true;
    rings.RendererSettings().alignment = engine::ParticleSystemRenderSpace::World;
    rings.RendererSettings().maxParticleSize = 1.0f;
    rings.SizeOverLifetime().size = engine::AnimationCurve{{0.0f, 0.08f}, {0.35f, 0.78f}, {0.65f, 1.0f}, {1.0f, 1.0f}};
    rings.ColorOverLifetime().color = engine::Gradient({}, {{0.0f, 0.0f}, {1.0f, 0.06f}, {0.8f, 0.65f}, {0.0f, 1.0f}});
    _rings = rings;
}

engine::ParticleSystem& ProficiencyParticles::MakeEmitter(const std::string& name, int maximum,
                                                          const std::shared_ptr<engine::Material>& material,
                                                          bool stretched, float gravity) {
    engine::GameObject& object = GetGameObject().CreateChild(name);
    auto& emitter = object.AddComponent<engine::ParticleSystem>();
    emitter.Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    engine::ParticleMainModule& main = emitter.Main();
    main.loop = false;
    main.playOnAwake = false;
    main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    main.maxParticles = maximum;
    main.startLifetime = 1.0f;
    main.startSize = 0.1f;
    main.startSpeed = 0.0f;
    main.gravityModifier = gravity;
    emitter.Emission().enabled = false;
    emitter.Shape().enabled = false;
    emitter.SizeOverLifetime().enabled = true;
    emitter.SizeOverLifetime().size = engine::AnimationCurve{{0.0f, 0.4f}, {0.12f, 1.0f}, {1.0f, 0.0f}};
    emitter.ColorOverLifetime().enabled = true;
    emitter.ColorOverLifetime().color = engine::Gradient({}, {{1.0f, 0.0f}, {0.7f, 0.3f}, {0.0f, 1.0f}});
    emitter.SetSharedMaterial(material);
    engine::ParticleRendererModule& look = emitter.RendererSettings();
    look.renderMode =
        stretched ? engine::ParticleSystemRenderMode::Stretch : engine::ParticleSystemRenderMode::Billboard;
    look.lengthScale = 1.4f;
    look.velocityScale = 0.08f;
    look.maxParticleSize = 0.12f;
    emitter.SetShadowCasting(engine::ShadowCastingMode::Off);
    emitter.SetReceiveShadows(false);
    emitter.Clear();
    emitter.Play();
    return emitter;
}

float ProficiencyParticles::Range(float low, float high) {
    return low + (high - low) * engine::Mathf::Clamp01(_random.Value());
}

void ProficiencyParticles::Emit(engine::ParticleSystem& emitter, const engine::Vector3& point,
                                const engine::Vector3& velocity, float size, float life, const engine::Color& color) {
    engine::ParticleEmitParams particle;
    particle.position = point;
    particle.velocity = velocity;
    particle.startSize = size;
    particle.startLifetime = life;
    particle.startColor = color;
    particle.rotation = Range(0.0f, 360.0f);
    if (!emitter.IsPlaying()) {
        emitter.Play();
    }
    emitter.Emit(particle, 1);
}

void ProficiencyParticles::Excavation(const engine::Vector3& point, float radius, bool major) {
    Ensure();
    const engine::Vector3 up = engine::Vec3::Up;
    engine::ParticleEmitParams ring;
    ring.position = point + up * 0.07f;
    ring.velocity = engine::Vec3::Zero;
    ring.startSize = 2.0f * std::max(radius, 0.05f);
    ring.startLifetime = major ? 0.64f : 0.48f;
    ring.startColor = engine::Color{2.2f, 1.25f, 0.28f, 0.85f};
    ring.rotation3D = engine::Vector3{90.0f, 0.0f, 0.0f};
    if (!_rings->IsPlaying()) {
        _rings->Play();
    }
    _rings->Emit(ring, 1);
    for (int splinter = 0, count = major ? SplintersMajor : SplintersMinor; splinter < count; ++splinter) {
        const float angle = Range(0.0f, 2.0f * engine::Mathf::PI);
        const float reach = Range(0.12f, 0.72f);
        const float spread = Range(0.4f, 0.9f);
        const float lift = Range(1.5f, major ? 6.0f : 3.5f);
        const float size = Range(0.035f, 0.095f);
        const float life = Range(0.35f, 0.85f);
        const float tint = engine::Mathf::Clamp01(Range(0.0f, 1.0f));
        Emit(*_shards, point + Around(angle) * radius * reach + up * 0.1f,
             Around(angle) * std::min(radius, 4.0f) * spread + up * lift, size, life,
             {1.0f + tint, 0.28f + 1.22f * tint, 0.025f + 0.475f * tint, 1.0f});
    }
    for (int puff = 0; puff < DustPuffs; ++puff) {
        const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(puff) / DustPuffs + Range(-0.04f, 0.04f);
        const engine::Vector3 velocity = Around(angle) * radius * 0.3f + up * Range(0.15f, 0.4f);
        const float size = std::clamp(0.24f * radius, 0.15f, 0.85f) * Range(0.7f, 1.3f);
        Emit(*_dust, point + Around(angle) * radius * 0.65f + up * 0.1f, velocity, size, Range(0.4f, 0.7f),
             {0.68f, 0.43f, 0.18f, 0.3f});
    }
    Emit(*_cores, point + up * 0.18f, engine::Vec3::Zero, major ? 0.9f : 0.5f, 0.16f, {2.0f, 1.1f, 0.15f, 0.65f});
}

void ProficiencyParticles::LightningContact(const engine::Vector3& point, bool empowered) {
    Ensure();
    const int count = empowered ? 6 : 3;
    const float speed = empowered ? 2.0f : 1.0f;
    for (int ion = 0; ion < count; ++ion) {
        const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(ion) / static_cast<float>(count);
        Emit(*_ions, point + engine::Vec3::Up * 0.1f, Around(angle) * speed + engine::Vec3::Up * 0.8f * speed,
             empowered ? 0.08f : 0.035f, 0.25f,
             empowered ? engine::Color{1.4f, 0.3f, 2.0f, 0.85f} : engine::Color{0.2f, 1.2f, 1.7f, 0.8f});
    }
}

void ProficiencyParticles::Charge(const engine::Vector3& muzzle, float strength) {
    Ensure();
    for (int splinter = 0; splinter < 2; ++splinter) {
        const engine::Vector3 offset{Range(-0.18f, 0.18f), Range(-0.08f, 0.12f), Range(-0.18f, 0.18f)};
        Emit(*_shards, muzzle + offset, engine::Vec3::Up * 0.35f - offset * 3.0f, 0.02f + 0.02f * strength, 0.16f,
             {1.8f, 0.7f + 0.5f * strength, 0.12f, 0.7f});
    }
}

void ProficiencyParticles::ClearEffects() {
    for (auto* emitter : {&_shards, &_dust, &_ions, &_cores, &_rings}) {
        if (*emitter) {
            (*emitter)->Clear();
        }
    }
}

int ProficiencyParticles::Splinters() const {
    return Live(_shards);
}
int ProficiencyParticles::Dust() const {
    return Live(_dust);
}
int ProficiencyParticles::Ions() const {
    return Live(_ions);
}
int ProficiencyParticles::Glows() const {
    return Live(_cores);
}
int ProficiencyParticles::Rings() const {
    return Live(_rings);
}

void ProficiencyParticles::OnDestroy() {
    _glow.reset();
    _smoke.reset();
    _ringMaterial.reset();
}

} // namespace velmora
