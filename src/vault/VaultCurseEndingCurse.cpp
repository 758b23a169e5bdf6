// The curse of the ending, made once at its first shot past the counter hold: the jade sigil of three orbiting rings,
// twelve runes and twelve rising sparks round the final coin, its light, and the rumble and refill-click voices.
#include "vault/VaultCurseEnding.h"

#include "vault/FinalCoinSequence.h"
#include "vault/VaultCurseRumble.h"

#include "presentation/audio/SoundPaths.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace velmora {

namespace {

constexpr int CapVertices = 3;
constexpr int RingSegments = 64;
constexpr int Runes = 12;
constexpr float RuneRadius = 1.05f;

// Adds one line as a child of the sigil. Its points are in local space, so turning or scaling the
// sigil carries the line along without rewriting its points.
void AddLine(engine::GameObject& sigil, const char* name, std::span<const engine::Vector3> points, float width,
             const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = sigil.CreateChild(name);
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetUseWorldSpace(false);
    line.SetPositions(points);
    line.SetWidths(width, width);
    line.SetNumCapVertices(CapVertices);
    line.SetSharedMaterial(material);
}

} // namespace

// Poses the curse for one frame, with `t` from 0 to 1 over the coin shot. Spin and flicker come
// from the elapsed time rather than from added steps, so they do not depend on the frame rate and
// stand still while the scene is paused.
void VaultCurseEnding::ShowCurse(float t) {
    EnsureCurse();
    if (!_soundStarted) {
        StartRumble();
    }
    engine::GameObject* sigil = _sigil.Get();
    sigil->SetActive(true);
    if (FinalCoinSequence* podium = _podium.Get()) {
        // The podium's curse is full before the sigil has finished growing: 1.2 t reaches 1 at t =
        // 0.83, about 2.8 s into the scene.
        podium->ShowCurse(engine::Mathf::Clamp01(1.2f * t));
    }
    engine::Transform& frame = sigil->GetTransform();
    // Grows from 0.2 to 1.05 times the modelled size.
    const float scale = 0.2f + 0.85f * t;
    frame.SetLocalScale({scale, scale, scale});
    frame.SetRotation(engine::Quat::AngleAxis(55.0f * _elapsed, engine::Vec3::Up));
    if (engine::Light* glow = _glow.Get()) {
        // The base rises from 3 to 13 and swings by 15 percent either way, so at full strength it
        // moves between about 11 and 15.
        glow->SetIntensity((3.0f + 10.0f * t) * (1.0f + 0.15f * std::sin(9.0f * _elapsed)));
    }
}

// Builds the sigil, its light and both voices together. The sigil reference alone marks them as
// made, so later frames and replays reuse them.
void VaultCurseEnding::EnsureCurse() {
    if (_sigil.Get() != nullptr) {
        return;
    }
    engine::GameObject& sigil = GetGameObject().CreateChild("Awakening curse sigil");
    const FinalCoinSequence* podium = _podium.Get();
    sigil.GetTransform().SetPosition(podium != nullptr ? podium->CoinDisplayPosition() : GetTransform().Position());
    _sigil = &sigil;
    // The material has to exist before MakeSigilLines, which hands it to each line. When the
    // shader is not found, the lines are still made, with a null material.
    if (std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Velmora/Unlit/HDR")) {
        _magic = std::make_shared<engine::Material>(std::move(shader));
        _magic->SetName("Curse jade glow");
        // Above 1 on purpose: the jade glows through the bloom.
        _magic->SetMainColor({0.2f, 2.4f, 1.25f, 1.0f});
    }
    MakeSigilLines(sigil);
    auto& glow = sigil.AddComponent<engine::Light>();
    glow.SetType(engine::LightType::Point);
    glow.SetColor({0.1f, 1.0f, 0.55f, 1.0f});
    glow.SetRange(14.0f);
    glow.SetShadows(engine::LightShadows::None);
    _glow = &glow;

    _curseSound = VaultCurseRumble::CreateClip();
    auto& rumble = GetGameObject().AddComponent<engine::AudioSource>();
    rumble.SetClip(_curseSound);
    // A spatial blend of zero keeps the level independent of the camera, which moves far between
    // the shots.
    rumble.SetSpatialBlend(0.0f);
    _voice = &rumble;
    _coinClick = engine::Resources::Load<engine::AudioClip>(SoundPaths::CoinPickedUp);
    auto& clicks = GetGameObject().AddComponent<engine::AudioSource>();
    clicks.SetSpatialBlend(0.0f);
    _refillClicks = &clicks;
}

void VaultCurseEnding::MakeSigilLines(engine::GameObject& sigil) {
    constexpr float Tau = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < 3; ++i) {
        const float r = 0.6f + 0.3f * static_cast<float>(i);
        // The rings sit at different heights, with radii 0.6, 0.9 and 1.2 at about -0.18, -0.02
        // and 0.31, so they read as a loose sphere rather than a flat disc.
        const float height = (0.28f * static_cast<float>(i) - 0.3f) * r;
        std::array<engine::Vector3, RingSegments + 1> ring;
        // One point more than there are segments: the last angle is a full turn and lands on the
        // first point, which closes the ring.
        for (int k = 0; k <= RingSegments; ++k) {
            const float theta = Tau * static_cast<float>(k) / RingSegments;
            ring[static_cast<std::size_t>(k)] = {r * std::cos(theta), height, r * std::sin(theta)};
        }
        AddLine(sigil, "Orbiting curse ring", ring, 0.025f, _magic);
    }
    const engine::Vector3 up = engine::Vec3::Up;
    for (int i = 0; i < Runes; ++i) {
        // Steps of 30 degrees spread the twelve runes over the full circle.
        const float theta = engine::Mathf::Deg2Rad * 30.0f * static_cast<float>(i);
        const engine::Vector3 p{RuneRadius * std::cos(theta), 0.0f, RuneRadius * std::sin(theta)};
        const engine::Vector3 tangent{-std::sin(theta), 0.0f, std::cos(theta)};
        // A closed diamond 0.44 high and 0.24 wide, standing upright along the circle's tangent;
        // the first point is repeated to close it.
        const std::array<engine::Vector3, 5> rune{p + 0.22f * up, p + 0.12f * tangent, p - 0.22f * up,
                                                  p - 0.12f * tangent, p + 0.22f * up};
        AddLine(sigil, "Curse rune", rune, 0.02f, _magic);
        // The spark starts below and inside its rune, bends out through the rune's upper part and
        // ends above it, drawn in again to 0.65 of the radius.
        const std::array<engine::Vector3, 3> spark{0.55f * p - 0.45f * up, p + 0.3f * up, 0.65f * p + 1.1f * up};
        AddLine(sigil, "Rising curse spark", spark, 0.012f, _magic);
    }
}

void VaultCurseEnding::StartRumble() {
    // Set before the voice is looked up, so a missing voice is not retried each frame. Begin
    // clears it for the next scene.
    _soundStarted = true;
    engine::AudioSource* voice = _voice.Get();
    if (voice == nullptr) {
        return;
    }
    // The level is read once, at the start; a volume changed during the scene reaches the clicks
    // but not the rumble.
    voice->SetVolume(EffectsLevel(0.55f, 0.25f));
    voice->Play();
}

} // namespace velmora
