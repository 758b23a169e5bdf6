/*
 * Keeps a vacuum pressure that the player steers, and the coins lost when it bursts. StepSuction
 * must run before ScaleVacuumUse: it moves the pressure, compares it with a zone that wanders with
 * _suctionClock, and leaves in _pressureTriggerHeld whether a use may be scaled at all. Time
 * outside the zone gathers in _overloadTime until BurstSuction spills the bag into the run's spill
 * list and starts the repair, which keeps suction off. TickSpilledGold works apart from this,
 * whatever tool is held: it recovers coins from that list and matches the markers to it.
 */
#include "tools/kinds/PressureVacuum.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// The longest step of the pressure integration, seconds.
constexpr float SuctionSubstep = 0.025f;
/// Pressure per second while "Primary" is held, while it is up, and while suction is off.
constexpr float PressureRise = 0.72f;
// The zone's centre moves at most 0.25 * 1.05 + 0.075 * 2.7 = 0.465 per second. Rise and fall are
// both faster, so the player can catch it in either direction; slower rates would break that.
constexpr float PressureFall = 0.58f;
constexpr float PressureDecay = 0.65f;
/// Seconds outside the zone before overload builds, and the rates of overload build-up and recovery per second.
constexpr float MissGrace = 0.2f;
// From zero overload, an unbroken miss bursts after about 0.2 + 1.4 / 0.8 = 1.95 s.
constexpr float OverloadBuild = 0.8f;
// Recovery is much slower than build-up: a nearly full overload of 1.4 s needs about 7.8 s on
// target, or 11.7 s idle.
constexpr float OverloadRecoverTracking = 0.18f;
constexpr float OverloadRecoverIdle = 0.12f;
/// Seconds before spills can be taken back.
constexpr float SpillDelaySeconds = 2.5f;
/// Metres from the eye within which spills come back, and coins per second per spill.
constexpr float SpillReach = 2.2f;
constexpr float SpillRecoveryPerSecond = 3000.0f;
/// Coin discs of one spill marker.
constexpr int MarkerDiscs = 18;
// Radians, about 137.5 degrees; turning by it keeps successive discs from lining up in spokes.
constexpr float GoldenAngle = 2.39996f;

std::shared_ptr<engine::Material> SpilledGoldMaterial() {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetMainColor(engine::Color{1.0f, 0.64f, 0.12f, 1.0f});
    material->SetFloat("_Metallic", 0.7f);
    return material;
}

} // namespace

// Two sines of unrelated pace make the path hard to predict. Even at its widest the zone spans
// only 0.085 to 0.915, so pressure pinned at 0 or 1 is always a miss, and neither holding nor
// releasing for good can track.
float PressureVacuum::SuctionTarget() const {
    return 0.5f + 0.25f * std::sin(1.05f * _suctionClock) + 0.075f * std::sin(2.7f * _suctionClock);
}

// The clock runs only while suction does, and stopping does not rewind it, so a pause never widens
// the zone again. After 12.5 s of suction the width is 0.155.
float PressureVacuum::SuctionTargetWidth() const {
    return 0.18f - 0.05f * engine::Mathf::Clamp01(_suctionClock / 25.0f);
}

bool PressureVacuum::SuctionTracking() const {
    return std::abs(_suctionPressure - SuctionTarget()) <= SuctionTargetWidth() / 2.0f;
}

void PressureVacuum::StepSuction(float dt, bool held) {
    if (dt <= 0.0f || _context.run == nullptr) {
        return;
    }
    // Tracking is judged once per step, so one big step could jump across the zone: 0.1 s held
    // moves the pressure by 0.072, a sub-step by 0.018. A frame of 0.06 s becomes 0.025, 0.025 and
    // 0.01. The 0.0001 s tolerance avoids a sliver of a last step from float error.
    if (dt > SuctionSubstep + 0.0001f) {
        // A long frame is integrated in steps of at most 0.025 s, the last one shorter.
        for (float left = dt; left > 0.0001f; left -= SuctionSubstep) {
            StepSuctionOnce(std::min(left, SuctionSubstep), held);
        }
        return;
    }
    StepSuctionOnce(dt, held);
}

void PressureVacuum::StepSuctionOnce(float dt, bool held) {
    _pressureRepair = std::max(0.0f, _pressureRepair - dt);
    // One press is enough to start: once _pressureEngaged is set, letting go only lowers the
    // pressure while suction runs on. It takes another tool, a repair or a full bag to stop it.
    const bool active =
        (held || _pressureEngaged) && _context.tools.CurrentTool().id == ToolId::Vacuum && _pressureRepair <= 0.0f;
    if (active) {
        _pressureTriggerHeld = !_context.run->IsCarryFull();
    }
    if (!active || !_pressureTriggerHeld) {
        // Another tool, a repair, no click yet, or a full bag: the suction stops and the pressure bleeds away.
        _pressureTriggerHeld = false;
        _trackingMissTime = 0.0f;
        _suctionPressure = std::max(0.0f, _suctionPressure - PressureDecay * dt);
        _overloadTime = std::max(0.0f, _overloadTime - OverloadRecoverIdle * dt);
        // Clearing this makes the player press again after any stop; suction does not resume by
        // itself when the repair ends or the bag has room.
        _pressureEngaged = false;
        return;
    }
    // Only the first start after a reset gets this head start, inside the opening zone of 0.41 to
    // 0.59. Later starts find the clock above zero and go on from whatever pressure is left.
    if (!_pressureEngaged && _suctionClock == 0.0f) {
        _suctionPressure = 0.45f;
    }
    _suctionClock += dt;
    _suctionPressure = engine::Mathf::Clamp01(_suctionPressure + (held ? PressureRise : -PressureFall) * dt);
    // Written only while suction runs, so it keeps its last running value while the pressure
    // bleeds away or the vessel repairs.
    _suctionThrottle = _suctionPressure;
    if (SuctionTracking()) {
        _trackingMissTime = 0.0f;
        _overloadTime = std::max(0.0f, _overloadTime - OverloadRecoverTracking * dt);
    } else {
        _trackingMissTime += dt;
        // Within the grace time the overload neither grows nor recovers, so a brief slip costs
        // nothing but the recovery.
        if (_trackingMissTime > MissGrace) {
            _overloadTime += OverloadBuild * dt;
        }
    }
    _pressureEngaged = true;
    if (_overloadTime >= OverloadLimit) {
        BurstSuction();
        _pressureEngaged = false;
    }
}

// Writes into the caller's definition, so pass a fresh copy for each use or the factors multiply
// up. On false the definition is left as it was. A strength of 10 becomes 18 on target; off target
// 0.35 rounds to 0 and is raised to 1, and the radius shrinks to 0.4 of its size.
bool PressureVacuum::ScaleVacuumUse(ToolDefinition& tool) const {
    if (_pressureRepair > 0.0f || !_pressureTriggerHeld) {
        return false;
    }
    const bool tracking = SuctionTracking();
    tool.strength =
        std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(tool.strength) * SuctionEfficiency())));
    tool.radius *= tracking ? 1.0f : 0.4f;
    return true;
}

void PressureVacuum::BurstSuction() {
    _suctionPressure = 0.0f;
    _overloadTime = 0.0f;
    _pressureTriggerHeld = false;
    _pressureRepair = RepairSeconds;
    // One timer serves the whole spill list, so a new burst also delays coins still lying from an
    // earlier one.
    _spillPickupDelay = SpillDelaySeconds;
    const engine::Vector3 feet = _context.Body().Position();
    engine::RaycastHit floor;
    const engine::Ray down(feet + engine::Vec3::Up * 0.3f, engine::Vec3::Down);
    // The ray starts 0.3 m above the feet so that it does not begin inside the floor. With no
    // floor within 100 m the spill lies at the feet; either way it is lifted 0.06 m.
    const engine::Vector3 point =
        (_context.casts->CastPickup(_context.Body(), down, 100.0f, floor) ? floor.point : feet) +
        engine::Vec3::Up * 0.06f;
    const int spilled = _context.run != nullptr ? _context.run->SpillCarriedCoins(point) : 0;
    _context.tools.SetEquipmentMessage(spilled > 0 ? engine::Invariant::Format("POP! {0:N0} coins spilled", spilled)
                                                   : std::string("POP! Pressure vessel repairing"));
    _context.tools.StopVacuumSound();
    if (_context.audio != nullptr) {
        _context.audio->PlayPileImpact(12.0f);
    }
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    PressureBurstEffect();
}

void PressureVacuum::PressureBurstEffect() {
    if (_context.camera == nullptr) {
        return;
    }
    const engine::Transform& eye = _context.camera->GetTransform();
    engine::ParticleSystem& burst =
        _context.tools.Effects().OneShotBurst("Vacuum pressure burst", eye.Position() + eye.Forward() * 0.7f, 2.0f);
    engine::ParticleMainModule& main = burst.Main();
    main.duration = 0.2f;
    main.startLifetime = engine::MinMaxCurve::Between(0.35f, 0.9f);
    main.startSpeed = engine::MinMaxCurve::Between(1.0f, 3.0f);
    main.startColor = engine::Color{1.0f, 0.68f, 0.22f, 1.0f};
    main.gravityModifier = 0.7f;
    // Flat coins: a cylinder squashed on its axis, turned at random about x.
    main.startSize3D = true;
    main.startSize = 0.1f;
    main.startSizeY = 0.015f;
    main.startSizeZ = 0.1f;
    main.startRotation3D = true;
    main.startRotationX = engine::MinMaxCurve::Between(0.0f, 180.0f);
    burst.Emission().bursts = {engine::ParticleBurst{0.0f, 40, 1, 0.01f}};
    engine::ParticleShapeModule& shape = burst.Shape();
    shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    shape.radius = 0.1f;
    engine::ParticleRendererModule& look = burst.RendererSettings();
    look.renderMode = engine::ParticleSystemRenderMode::Mesh;
    look.mesh = engine::Primitives::SharedMesh(engine::PrimitiveType::Cylinder);
    if (!_pressureFxMaterial) {
        _pressureFxMaterial = SpilledGoldMaterial();
    }
    burst.SetSharedMaterial(_pressureFxMaterial);
    burst.Play();
}

void PressureVacuum::TickSpilledGold(float dt) {
    _spillPickupDelay = std::max(0.0f, _spillPickupDelay - dt);
    // A frame of 1/60 s recovers 50, whatever the last bit of its float product says.
    const auto maximum = std::max(1, static_cast<int>(std::ceil(dt * SpillRecoveryPerSecond - 1e-3f)));
    if (_spillPickupDelay <= 0.0f && _context.camera != nullptr) {
        const engine::Vector3 eye = _context.camera->GetTransform().Position();
        // From the last spill to the first, so an emptied spill's removal keeps the indices of the rest.
        for (int index = static_cast<int>(_context.run->Spills().size()) - 1; index >= 0; --index) {
            const engine::Vector3 spill = _context.run->Spills()[static_cast<std::size_t>(index)].position;
            if (engine::Vec3::Distance(eye, spill) >= SpillReach || !_context.tools.Flights().ClearPath(eye, spill)) {
                continue;
            }
            // The limit holds for each spill, so two spills in reach can return twice as much in
            // one tick.
            const int amount = _context.run->RecoverSpilledCoins(index, maximum);
            _context.coins.Credit(amount, ToolId::Vacuum);
        }
    }
    // Counted after the recovery, so an emptied spill loses its marker in the same tick.
    const std::size_t spills = _context.run->Spills().size();
    // Markers belong to list positions, not to particular spills. If the first of three spills
    // goes, the last marker is destroyed and the loop below moves the other two onto the remaining
    // spills.
    while (_spillVisuals.size() > spills) {
        ToolController::DestroyEquipmentObject(_spillVisuals.back().Get());
        _spillVisuals.pop_back();
    }
    while (_spillVisuals.size() < spills) {
        _spillVisuals.emplace_back(MakeSpillMarker());
    }
    for (std::size_t i = 0; i < spills; ++i) {
        if (engine::GameObject* marker = _spillVisuals[i].Get()) {
            marker->GetTransform().SetPosition(_context.run->Spills()[i].position);
        }
    }
}

engine::GameObject& PressureVacuum::MakeSpillMarker() {
    if (!_spillMaterial) {
        _spillMaterial = SpilledGoldMaterial();
    }
    engine::GameObject& marker = _context.Player().GetScene().CreateGameObject("Recoverable spilled gold");
    for (int i = 0; i < MarkerDiscs; ++i) {
        // A small sunflower heap: discs on the golden angle, stacked three high.
        const float angle = static_cast<float>(i) * GoldenAngle;
        // The square root spreads the discs evenly over the area; the outermost, i = 17, lies
        // about 0.33 m from the centre.
        const float r = std::sqrt(static_cast<float>(i)) * 0.08f;
        engine::GameObject& disc = marker.CreateChild("Spilled coin");
        engine::Transform& pose = disc.GetTransform();
        pose.SetLocalPosition({std::cos(angle) * r, static_cast<float>(i % 3) * 0.016f, std::sin(angle) * r});
        pose.SetLocalScale({0.14f, 0.012f, 0.14f});
        disc.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cylinder));
        disc.AddComponent<engine::MeshRenderer>(_spillMaterial);
    }
    return marker;
}

void PressureVacuum::ResetSuction() {
    _suctionPressure = 0.0f;
    _overloadTime = 0.0f;
    _pressureRepair = 0.0f;
    // Zero brings back the wide zone and the 0.45 starting pressure in StepSuctionOnce.
    _suctionClock = 0.0f;
    _trackingMissTime = 0.0f;
    _suctionThrottle = 0.45f;
    _pressureEngaged = false;
    _spillPickupDelay = SpillDelaySeconds;
    ClearSpillVisuals();
}

void PressureVacuum::Readout(ToolReadoutState& state) const {
    state.pressureRepair = _pressureRepair;
    state.suctionPressure = _suctionPressure;
    state.overloadTime = _overloadTime;
    state.suctionTracking = SuctionTracking();
    state.pressureTriggerHeld = _pressureTriggerHeld;
}

void PressureVacuum::ClearSpillVisuals() {
    for (const engine::Weak<engine::GameObject>& marker : _spillVisuals) {
        ToolController::DestroyEquipmentObject(marker.Get());
    }
    _spillVisuals.clear();
}

} // namespace velmora
