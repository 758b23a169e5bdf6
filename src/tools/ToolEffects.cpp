/*
 * Draws the effects that the tools have in common and times how long they last. Beams are lit by
 * ShowBeam and put out by TickBeams once a single shared deadline has passed. The ground ring
 * works in two steps: ShowGroundShockwave just stores its values, and TickShockRing creates,
 * shapes and hides the line, so nothing appears unless the ticks run each frame. Beams and lines
 * share one material made on first need, with the colour of a single line set through a property
 * block. The muzzle position is read after the held gun has been turned.
 */
#include "tools/ToolEffects.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"

#include <cmath>

namespace velmora {

namespace {

/// Seconds the collector beams stay lit after their last use.
constexpr float BeamSeconds = 0.12f;
/// Points of the shock ring.
constexpr int RingPoints = 48;
/// Smallest and largest final radius of the shock ring that changes its life and width, metres.
constexpr float RingSmallRadius = 4.5f;
// Added to the small radius this gives 16 m, beyond which a ring gets no longer life and no
// greater width.
constexpr float RingRadiusSpan = 11.5f;

} // namespace

ToolEffects::ToolEffects(ToolContext& context) : _context(context) {}

// Defined here, where MaterialPropertyBlock is a complete type; the header only declares it, and
// the unique pointer needs the full type to delete it.
ToolEffects::~ToolEffects() = default;

// All users get the same material, so changing its colour would recolour all of them. Use TintLine
// for a single line.
const std::shared_ptr<engine::Material>& ToolEffects::EquipmentMaterial() {
    if (!_equipmentMaterial) {
        _equipmentMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Unlit/Color"));
        _equipmentMaterial->SetName("Tool equipment");
        _equipmentMaterial->SetMainColor(engine::Color{0.25f, 0.9f, 1.0f, 1.0f});
    }
    return _equipmentMaterial;
}

void ToolEffects::ShowBeam(const engine::Vector3& from, const engine::Vector3& to, int index) {
    // Fills the list up to the index, so index 2 on an empty list makes beams 0, 1 and 2. The
    // index must not be negative.
    while (static_cast<int>(_beams.size()) <= index) {
        engine::GameObject& object = _context.Player().CreateChild("Collector beam");
        auto& beam = object.AddComponent<engine::LineRenderer>();
        beam.SetSharedMaterial(EquipmentMaterial());
        beam.SetUseWorldSpace(true);
        beam.SetPositionCount(2);
        beam.SetWidths(0.025f, 0.055f);
        _beams.emplace_back(beam);
    }
    // The handle is weak: a beam whose line is gone keeps its slot and is skipped.
    engine::LineRenderer* beam = _beams[static_cast<std::size_t>(index)].Get();
    if (beam == nullptr) {
        return;
    }
    beam->SetPosition(0, from);
    beam->SetPosition(1, to);
    beam->SetEnabled(true);
    // One deadline serves all beams, so a new one prolongs those already lit. Beam 0 shown at 5.00
    // and beam 1 at 5.10 both go dark at 5.22.
    _beamUntil = _context.Now() + BeamSeconds;
}

void ToolEffects::TickBeams() {
    if (_context.Now() >= _beamUntil) {
        HideBeams();
    }
}

void ToolEffects::HideBeams() {
    for (const engine::Weak<engine::LineRenderer>& beam : _beams) {
        if (beam) {
            beam->SetEnabled(false);
        }
    }
}

// The line's object is created in the scene and not under the player, so it neither moves nor goes
// away with the player. Whoever asks for it has to destroy it, as ClearShockRing does.
engine::LineRenderer& ToolEffects::EffectLine(const std::string& name, int points, float width) {
    engine::GameObject& object = _context.Player().GetScene().CreateGameObject(name);
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetSharedMaterial(EquipmentMaterial());
    line.SetPositionCount(points);
    line.SetUseWorldSpace(true);
    line.SetWidthMultiplier(width);
    line.SetNumCapVertices(3);
    line.SetShadowCasting(engine::ShadowCastingMode::Off);
    return line;
}

void ToolEffects::TintLine(engine::LineRenderer& line, const engine::Color& color) {
    if (!_lineTint) {
        _lineTint = std::make_unique<engine::MaterialPropertyBlock>();
    }
    // The block is shared, so it is emptied first to keep values set for another line out of this
    // one.
    _lineTint->Clear();
    _lineTint->SetColor("_BaseColor", color);
    line.SetPropertyBlock(*_lineTint);
}

void ToolEffects::ShowGroundShockwave(const engine::Vector3& center, float radius) {
    _shockAge = 0.0f;
    _shockCenter = center;
    _shockRadius = radius;
}

void ToolEffects::TickShockRing(float dt) {
    _shockAge += dt;
    // Grades the ring by its final radius: 0 up to 4.5 m, 1 from 16 m. A radius of 10.25 m gives
    // 0.5, hence a life of 0.8 s and a starting width of 0.1875.
    const float t = engine::Mathf::Clamp01((_shockRadius - RingSmallRadius) / RingRadiusSpan);
    const float duration = 0.5f + 0.6f * t;
    // An age of 10 is past the longest life of 1.1 s, so it stands for no ring and no line is
    // created.
    if (_shockAge >= duration) {
        if (_shockwave) {
            _shockwave->SetEnabled(false);
        }
        return;
    }
    if (!_shockwave) {
        _shockwave = &EffectLine("Thumper ground wave", RingPoints, 0.045f);
        _shockwave->SetLoop(true);
    }
    const float p = _shockAge / duration;
    _shockwave->SetEnabled(true);
    // The fading is done by width, which shrinks to nothing over the ring's life while the colour
    // stays the same.
    _shockwave->SetWidthMultiplier((1.0f - p) * (0.055f + 0.265f * t));
    TintLine(*_shockwave, engine::Color{1.0f, 0.69f, 0.25f, 1.0f});
    // Grows evenly from 0.1 m to the final radius; for 10.25 m it is 5.175 m at half its life.
    const float r = 0.1f + (_shockRadius - 0.1f) * engine::Mathf::Clamp01(p);
    for (int j = 0; j < RingPoints; ++j) {
        // The 48 points lie 7.5 degrees apart and the first is not repeated at the end; the line's
        // loop setting closes the last gap.
        const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(j) / static_cast<float>(RingPoints);
        _shockwave->SetPosition(j, _shockCenter + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * r);
    }
}

void ToolEffects::ClearShockRing() {
    ToolController::DestroyLine(_shockwave);
    // Without this, a ring still running would have its line created again on the next tick.
    _shockAge = 10.0f;
}

engine::GameObject* ToolEffects::CloneWorkingPart(const std::string& templatePath, const std::string& part,
                                                  const std::string& label) {
    if (templatePath.empty() || !engine::SceneManager::HasTemplate(templatePath)) {
        return nullptr;
    }
    engine::GameObject* copy = engine::SceneManager::Instantiate(templatePath);
    if (copy == nullptr) {
        return nullptr;
    }
    // The root is tested by itself before the search beneath it.
    engine::GameObject* node = copy->Name() == part ? copy : copy->FindDescendant(part);
    if (node != nullptr) {
        // The part must leave the copy before the rest is destroyed, or it would go with it.
        node->SetParent(nullptr);
        node->SetName(label);
        node->GetTransform().SetLocalScale(engine::Vector3{1.0f});
    }
    // Also true when no part was found: the whole copy is then removed and null returned. If the
    // root itself is the part, nothing is destroyed.
    if (node != copy) {
        engine::Object::DestroyImmediate(*copy);
    }
    return node;
}

// The system neither loops, starts by itself nor emits over time, so the caller has to release the
// particles. The object's removal is already scheduled, so the reference must not be kept beyond
// `lifetime`.
engine::ParticleSystem& ToolEffects::OneShotBurst(const std::string& name, const engine::Vector3& position,
                                                  float lifetime) {
    engine::GameObject& object = _context.Player().GetScene().CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    auto& burst = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleMainModule& main = burst.Main();
    main.loop = false;
    main.playOnAwake = false;
    burst.Emission().rateOverTime = 0.0f;
    engine::Object::Destroy(object, lifetime);
    return burst;
}

engine::Vector3 ToolEffects::ToolMuzzle(ToolId id) {
    // Aiming comes first because turning the gun may move the intake read below.
    AimHeldGun();
    const engine::GameObject* intake = _context.tools.Flights().ToolIntake(id);
    // ToolIntake already falls back to the camera, so the body's position is used only without a
    // camera.
    return intake != nullptr ? intake->GetTransform().Position() : _context.Body().Position();
}

void ToolEffects::AimHeldGun() {
    HeldToolDisplay* display = _context.tools.Display();
    if (_context.camera == nullptr || _context.tools.ToolTuning().empty() || display == nullptr) {
        return;
    }
    const ToolId id = _context.tools.CurrentTool().id;
    if (id != ToolId::CoinRailgun && id != ToolId::CoinShotgun && id != ToolId::PrismRail) {
        return;
    }
    const engine::Ray aim = _context.Aim();
    const float reach = _context.tools.GetEffectiveTool(id).reach;
    engine::RaycastHit hit;
    // With nothing in reach the gun points at the far end of the aim ray.
    display->AimActiveTool(_context.casts->CastPickup(_context.Body(), aim, reach, hit) ? hit.point
                                                                                        : aim.GetPoint(reach));
}

} // namespace velmora
