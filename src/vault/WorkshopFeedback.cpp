#include "vault/WorkshopFeedback.h"

#include "presentation/PresentationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"

#include <string>

namespace velmora {

namespace {

constexpr float DustDrop = 0.6f;

engine::Gradient FadeInAndOut() {
    return engine::Gradient({{engine::Color::White, 0.0f}, {engine::Color::White, 1.0f}},
                            {{0.0f, 0.0f}, {1.0f, 0.18f}, {0.6f, 0.65f}, {0.0f, 1.0f}});
}

void ConfigureDust(engine::ParticleSystem& system) {
    engine::ParticleMainModule& main = system.Main();
    main.loop = true;
    main.maxParticles = 24;
    main.startLifetime = engine::MinMaxCurve::Between(3.0f, 6.0f);
    main.startSpeed = engine::MinMaxCurve::Between(0.015f, 0.05f);
    main.startSize = engine::MinMaxCurve::Between(0.018f, 0.035f);
    main.startColor = engine::Color{1.0f, 0.9f, 0.69f, 0.24f};
    main.gravityModifier = -0.001f;
    system.Shape().radius = 1.0f;
    system.Shape().scale = {1.2f, 0.65f, 1.2f};
    system.Emission().rateOverTime = 3.0f;
    engine::ParticleNoiseModule& noise = system.Noise();
    noise.enabled = true;
    noise.strength = 0.07f;
    noise.frequency = 0.35f;
    noise.scrollSpeed = 0.12f;
    noise.quality = 0;
}

void ConfigureGlimmer(engine::ParticleSystem& system) {
    engine::ParticleMainModule& main = system.Main();
    main.loop = false;
    main.maxParticles = 40;
    main.startLifetime = engine::MinMaxCurve::Between(0.45f, 0.85f);
    main.startSpeed = engine::MinMaxCurve::Between(0.18f, 0.6f);
    main.startSize = engine::MinMaxCurve::Between(0.025f, 0.055f);
    main.startColor = engine::Color{1.0f, 0.79f, 0.43f, 0.8f};
    main.gravityModifier = 0.025f;
    system.Shape().radius = 0.18f;
    system.Emission().rateOverTime = 0.0f;
}

void StopAndClear(engine::ParticleSystem& system) {
    if (!system.IsStopped() || system.ParticleCount() > 0) {
        system.Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

} // namespace

void WorkshopFeedback::Initialize(engine::Transform* viewer) {
    if (_material) {
        return;
    }
    _viewer = viewer != nullptr ? &viewer->GetGameObject() : nullptr;
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find(std::string(MoteShader));
    if (!shader || !shader->IsSupported()) {
        return;
    }
    _material = std::make_shared<engine::Material>(std::move(shader));
    _material->SetName("Workshop motes (runtime)");

    for (engine::Light* light : GetGameObject().GetScene().FindComponents<engine::Light>()) {
        if (static_cast<int>(_dust.size()) >= MaximumDustSystems) {
            break;
        }
        if (light->Type() != engine::LightType::Point || light->GetGameObject().Name() != LampName) {
            continue;
        }
        const engine::Vector3 below = light->GetTransform().Position() + engine::Vec3::Down * DustDrop;
        _dust.emplace_back(&MakeSystem("Dust in lamplight", below, true));
    }
    _purchase = &MakeSystem("Equipment purchase glimmer", GetTransform().Position(), false);
    RefreshVisibility();
}

engine::ParticleSystem& WorkshopFeedback::MakeSystem(std::string_view name, const engine::Vector3& position,
                                                     bool dust) {
    const int seedIndex = static_cast<int>(_dust.size());
    engine::GameObject& object = GetGameObject().CreateChild(std::string(name));
    object.GetTransform().SetPosition(position);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleMainModule& main = system.Main();
    main.playOnAwake = false;
    main.duration = 6.0f;
    main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    system.Shape().shapeType = engine::ParticleSystemShapeType::Sphere;
    system.ColorOverLifetime().enabled = true;
    system.ColorOverLifetime().color = FadeInAndOut();
    if (dust) {
        ConfigureDust(system);
    } else {
        ConfigureGlimmer(system);
    }
    system.SetUseAutoRandomSeed(false);
    system.SetRandomSeed(static_cast<std::uint32_t>(29 * seedIndex + 173));
    system.RendererSettings().maxParticleSize = 0.025f;
    system.SetSharedMaterial(_material);
    system.SetShadowCasting(engine::ShadowCastingMode::Off);
    system.SetReceiveShadows(false);
    system.Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    return system;
}

void WorkshopFeedback::Celebrate(const engine::Vector3& position) {
    engine::ParticleSystem* glimmer = _purchase.Get();
    if (glimmer == nullptr) {
        return;
    }
    glimmer->GetTransform().SetPosition(position);
    glimmer->Play();
    glimmer->Emit(CelebrationParticles);
}

void WorkshopFeedback::Update() {
    if (!_material || engine::Time::realtimeSinceStartup() < _nextVisibilityCheck) {
        return;
    }
    RefreshVisibility();
}

void WorkshopFeedback::RefreshVisibility() {
    _nextVisibilityCheck = engine::Time::realtimeSinceStartup() + VisibilityInterval;
    engine::GameObject* viewer = _viewer.Get();
    const bool showing = IsActiveAndEnabled() && PresentationSettings::AmbientDust() && viewer != nullptr;
    int playing = 0;
    for (const engine::Weak<engine::ParticleSystem>& entry : _dust) {
        engine::ParticleSystem* system = entry.Get();
        if (system == nullptr) {
            continue;
        }
        const bool near =
            showing && glm::distance(system->GetTransform().Position(), viewer->GetTransform().Position()) < DustRange;
        if (near && playing < MaximumPlayingDust) {
            ++playing;
            if (!system->IsPlaying()) {
                system->Play();
            }
        } else {
            StopAndClear(*system);
        }
    }
}

void WorkshopFeedback::OnDisable() {
    for (const engine::Weak<engine::ParticleSystem>& entry : _dust) {
        if (engine::ParticleSystem* system = entry.Get()) {
            StopAndClear(*system);
        }
    }
    if (engine::ParticleSystem* glimmer = _purchase.Get()) {
        StopAndClear(*glimmer);
    }
    PresentationSettings::Flush();
}

void WorkshopFeedback::OnDestroy() {
    for (const engine::Weak<engine::ParticleSystem>& entry : _dust) {
        if (engine::ParticleSystem* system = entry.Get()) {
            engine::Object::Destroy(system->GetGameObject());
        }
    }
    if (engine::ParticleSystem* glimmer = _purchase.Get()) {
        engine::Object::Destroy(glimmer->GetGameObject());
    }
    _dust.clear();
    _material.reset();
}

} // namespace velmora
