/*
 * Animates one glove purely from the time since its swoop began. Build prepares the model and
 * gives it private materials, Appear records the target and start time, and Pose then derives
 * height, grip and opacity from the clock. Cancel only stamps a time and the current opacity,
 * which Pose reads to fade out early. The same clock must feed Appear, Pose, Cancel and Busy.
 */
#include "tools/GhostGloveVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* GloveResource = "GhostHands/GhostGlove";
constexpr const char* SurfaceResource = "GhostHands/GhostSurface";
/// The engine's blend-shape weights run 0..100.
constexpr float FullWeight = 100.0f;
constexpr float PeakOpacity = 0.78f;

// Smoothstep with the input clamped to 0..1, so a phase gives 0 before its start and 1 after its
// end; 0.25 gives about 0.16.
float Smooth(float x) {
    const float c = engine::Mathf::Clamp01(x);
    return 3.0f * c * c - 2.0f * c * c * c;
}

engine::Color SourceColor(const engine::Material& material) {
    for (const char* name : {"_BaseColor", "baseColorFactor", "_BaseColorFactor", "_Color"}) {
        if (material.HasProperty(name)) {
            return material.GetColor(name);
        }
    }
    return engine::Color::White;
}

} // namespace

float GhostGloveVisual::Height(float t) {
    // The two moves don't overlap: the glove hangs at 0.12 from 0.22 to 0.28 seconds before it
    // climbs. At 0.11 the descent is half done, giving 0.42 - 0.15 = 0.27.
    return 0.42f - 0.3f * Smooth(t / GrabDelay) + 0.34f * Smooth((t - 0.28f) / 0.28f);
}

void GhostGloveVisual::Build(const std::string& templatePath) {
    engine::GameObject& body = GetGameObject().CreateChild("Animated glove");
    _body = &body.GetTransform();
    const std::string path = templatePath.empty() ? GloveResource : templatePath;
    engine::GameObject* model =
        engine::SceneManager::HasTemplate(path) ? engine::SceneManager::Instantiate(path) : nullptr;
    if (model == nullptr) {
        engine::Log::Error("Missing authored GhostHands/GhostGlove mesh.");
        return;
    }
    model->SetParent(&body, false);
    for (engine::Collider* collider : model->GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetEnabled(false);
    }
    _deforming = model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    const auto surface = engine::Resources::Load<engine::Material>(SurfaceResource);
    if (surface == nullptr) {
        engine::Log::Error("Missing GhostHands/GhostSurface material.");
        return;
    }
    for (engine::Renderer* renderer : body.GetComponentsInChildren<engine::Renderer>(true)) {
        std::vector<std::shared_ptr<engine::Material>> slots = renderer->SharedMaterials();
        for (std::shared_ptr<engine::Material>& slot : slots) {
            const engine::Color source = slot != nullptr ? SourceColor(*slot) : engine::Color::White;
            // Each slot gets its own copy, since SetOpacity writes its colour and would otherwise
            // change the shared surface. Both lists grow together because SetOpacity pairs them by
            // index.
            slot = std::make_shared<engine::Material>(*surface);
            _ghostMaterials.push_back(slot);
            _materialColors.push_back({source.r * 0.78f, source.g * 0.96f, source.b, source.a});
        }
        renderer->SetSharedMaterials(std::move(slots));
        renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
        renderer->SetReceiveShadows(false);
    }
    SetOpacity(0.0f);
}

void GhostGloveVisual::Appear(const engine::Vector3& target, const engine::Vector3& facing, int index, float now) {
    _target = target;
    _grabAt = now;
    // A cancel time before the start marks the swoop as not cancelled.
    _cancelAt = -100.0f;
    _index = index;
    engine::Vector3 flat{facing.x, 0.0f, facing.z};
    // A facing that is almost straight up or down leaves too little to normalise, so forward
    // stands in.
    flat = engine::Vec3::SqrMagnitude(flat) < 0.01f ? engine::Vec3::Forward : engine::Vec3::Normalize(flat);
    _worldRotation = engine::Quat::LookRotation(flat, engine::Vec3::Up) *
                     engine::Quat::Euler(85.0f, 0.0f, index % 2 == 1 ? 12.0f : -12.0f);
    GetGameObject().SetActive(true);
    Pose(now);
}

void GhostGloveVisual::Pose(float now) {
    const float t = now - _grabAt;
    const bool live = t >= 0.0f && t < Duration && (!Cancelled() || now < _cancelAt + CancelFade);
    if (!live) {
        SetOpacity(0.0f);
        GetGameObject().SetActive(false);
        return;
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition(_target + engine::Vec3::Up * Height(t));
    transform.SetRotation(_worldRotation);
    if (_body != nullptr) {
        // Odd gloves are mirrored on the child, leaving the root's scale alone.
        _body->SetLocalScale(_index % 2 == 1 ? engine::Vector3{-1.0f, 1.0f, 1.0f} : engine::Vec3::One);
    }
    const float grip = Smooth((t - 0.12f) / 0.16f);
    // HalfGrab peaks at grip 0.52 and then hands over to Grab: at grip 0.76 both are 0.5, at 1
    // only Grab remains.
    const float halfGrab = grip < 0.52f ? grip / 0.52f : (1.0f - grip) / 0.48f;
    const float grab = grip >= 0.52f ? std::min((grip - 0.52f) / 0.48f, 1.0f) : 0.0f;
    for (engine::SkinnedMeshRenderer* skin : _deforming) {
        const engine::Mesh* mesh = skin->SharedMesh().get();
        for (int shape = 0, count = mesh != nullptr ? mesh->BlendShapeCount() : 0; shape < count; ++shape) {
            const std::string& name = mesh->GetBlendShape(shape).name;
            const float weight = name == "HalfGrab" ? halfGrab : (name == "Grab" ? grab : 0.0f);
            skin->SetBlendShapeWeight(shape, weight * FullWeight);
        }
    }
    // An uncancelled glove is fully in by 0.12 seconds, starts to fade at 0.32 and is gone at
    // 0.56; a cancelled one falls linearly from its saved opacity.
    SetOpacity(Cancelled() ? _cancelOpacity * (1.0f - engine::Mathf::Clamp01((now - _cancelAt) / CancelFade))
                           : PeakOpacity * Smooth(t / 0.12f) * (1.0f - Smooth((t - 0.32f) / 0.24f)));
}

void GhostGloveVisual::Cancel(float now) {
    // Holds only for a swoop not yet cancelled, so a second call can't restart the fade.
    if (_grabAt > _cancelAt) {
        _cancelAt = now;
        _cancelOpacity = _opacity;
    }
}

bool GhostGloveVisual::Busy(float now) const {
    // A cancelled glove stays busy until its fade ends, or until the swoop does if that is sooner.
    return _grabAt <= now && now < _grabAt + Duration && (_cancelAt < _grabAt || now < _cancelAt + CancelFade);
}

void GhostGloveVisual::SetOpacity(float opacity) {
    _opacity = opacity;
    for (std::size_t index = 0; index < _ghostMaterials.size(); ++index) {
        const engine::Color& tint = _materialColors[index];
        _ghostMaterials[index]->SetColor("_BaseColor", {tint.r, tint.g, tint.b, opacity});
    }
}

void GhostGloveVisual::OnDestroy() {
    _ghostMaterials.clear();
    _materialColors.clear();
}

} // namespace velmora
