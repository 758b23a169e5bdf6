/*
 * Throws one grenade that lands on the aimed surface, pulls coins out of the world into itself at
 * intervals, and flies back to the hand to hand them over. The run owns whether a trap is out,
 * where it lies and what it holds; this class keeps the flight times, the return flag and the
 * model. TickTrap drives the per-frame work: the arc, then the pulses and recall checks, or
 * TickTrapReturn while the return flag is set. TryRecallGrenade merely sets that flag, and the
 * coins are credited once the model reaches the hand.
 */
#include "tools/kinds/VacuumGrenade.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/AuthoredToolVisual.h"

#include "input/GameInput.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// Seconds of the throw's arc, its height in metres, and how far off the aimed surface the grenade lands.
constexpr float FlightSeconds = 0.45f;
constexpr float ArcHeight = 0.45f;
constexpr float LandingOffset = 0.22f;
/// Seconds between pulls of gold.
constexpr float PulseSeconds = 0.25f;
/// Metres within which walking up to the grenade collects it.
constexpr float WalkUpDistance = 2.0f;
/// Speed of the return, m/s, and how far short of a wall a stopped return rests, metres.
constexpr float ReturnSpeed = 18.0f;
constexpr float WallClearance = 0.12f;

} // namespace

bool VacuumGrenade::CanThrowGrenade() const {
    return _context.run != nullptr && _context.run->OwnsItem(ItemId::VacuumGrenade) && !_context.run->TrapDeployed() &&
           _context.tools.Ready(ToolId::VacuumGrenade);
}

bool VacuumGrenade::GrenadeDeployed() const {
    return _context.run != nullptr && _context.run->TrapDeployed();
}

// Success is read back from the run: CanThrowGrenade has ruled out a trap already lying out, so
// one deployed after the call comes from this throw.
bool VacuumGrenade::TryThrowGrenade() {
    if (!CanThrowGrenade()) {
        return false;
    }
    ToolController& tools = _context.tools;
    tools.UseSpecialToolAside(tools.GetEffectiveTool(ToolId::VacuumGrenade));
    return _context.run->TrapDeployed();
}

// The landing point has three cases: the surface hit within reach, else the ground up to 30 m
// below the end of the aim ray, else that ray end itself, in mid-air.
void VacuumGrenade::ThrowGrenade(const ToolDefinition& tool, const engine::Ray& aim) {
    if (_context.run->TrapDeployed()) {
        _context.tools.SetEquipmentMessage("Recall the deployed grenade first");
        return;
    }
    const engine::Transform& player = _context.Body();
    engine::RaycastHit hit;
    engine::Vector3 landing = aim.GetPoint(tool.reach);
    if (_context.casts->CastPickup(player, aim, tool.reach, hit)) {
        landing = hit.point + hit.normal * LandingOffset;
    } else if (_context.casts->CastPickup(player, engine::Ray(landing, engine::Vec3::Down), 30.0f, hit)) {
        landing = hit.point + hit.normal * LandingOffset;
    }
    // A refused deployment leaves the flight state untouched and records no action.
    if (!_context.run->DeployTrap(tool.id, landing)) {
        return;
    }
    _context.tools.RecordToolAction(tool.id);
    _trapLaunch = aim.origin + aim.direction * 0.4f;
    _trapFlightUntil = _context.Now() + FlightSeconds;
    // The first pulse falls due at the moment of landing.
    _nextTrapPulse = _trapFlightUntil;
}

// With 0.225 s of the 0.45 s left, t is 0.5 and the point lies 0.45 m above the middle of the
// line. Once the time is up, t stays clamped at 1 and the sine is practically 0, so the result is
// the run's trap position; this lets a resting grenade use the same function.
engine::Vector3 VacuumGrenade::TrapArcPoint() const {
    const float t = 1.0f - engine::Mathf::Clamp01((_trapFlightUntil - _context.Now()) / FlightSeconds);
    return _trapLaunch + (_context.run->TrapPosition() - _trapLaunch) * t +
           engine::Vec3::Up * std::sin(engine::Mathf::PI * t) * ArcHeight;
}

// Needs a run, which it reads without a null check.
void VacuumGrenade::TickTrap(bool allowInput) {
    if (!_context.run->TrapDeployed()) {
        if (_trapVisual) {
            _trapVisual->SetActive(false);
        }
        return;
    }
    EnsureTrapVisual();
    engine::Transform& model = _trapVisual->GetTransform();
    _trapVisual->SetActive(true);
    const float dt = engine::Time::deltaTime();
    // A returning grenade skips the arc, the pulses and the recall checks below.
    if (_trapReturning) {
        TickTrapReturn(dt);
        return;
    }
    const float now = _context.Now();
    model.SetPosition(TrapArcPoint());
    if (now < _trapFlightUntil) {
        model.SetRotation(model.Rotation() * engine::Quat::Euler(70.0f * dt, 90.0f * dt, 0.0f));
        return;
    }
    model.SetRotation(engine::Quat::Identity);
    if (now >= _nextTrapPulse) {
        // Counted from now and not from the missed due time, so a long frame gives one pulse
        // instead of a burst.
        _nextTrapPulse = now + PulseSeconds;
        const ToolDefinition row = _context.tools.GetEffectiveTool(_context.run->TrapTool());
        // The smallest of a twelfth of the strength (at least 1), the space left in the grenade
        // and the coins left in the world. With strength 60 and 57 coins held, that is min(5, 3,
        // world), so at most 3. A full grenade gives 0 and skips the pulse.
        const int maximum = std::min({std::max(1, row.strength / 12), row.strength - _context.run->TrapCoins(),
                                      _context.run->UnclaimedWorldCoins()});
        if (maximum > 0) {
            // Straight from the stock into the grenade: no bag reservation.
            const int taken = _context.run->StoreTrapCoins(
                _context.tools.Collection().ExtractSpecialAt(_context.run->TrapPosition(), row, maximum, true));
            _context.tools.Flights().StartUseFeedback();
            _context.tools.Flights().FlySpecialFeedback(row, _trapVisual.Get());
            if (taken > 0 && _context.audio != nullptr) {
                _context.audio->PlayCollection(taken, _context.run->TrapTool());
            }
        }
    }
    if (_context.camera == nullptr) {
        return;
    }
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    const engine::Vector3 trap = _context.run->TrapPosition();
    const float distance = engine::Vec3::Distance(eye, trap);
    engine::RaycastHit blocker;
    const bool blocked =
        _context.casts->CastCoinBlocker(_context.Body(), engine::Ray(eye, trap - eye), distance, blocker);
    // Walking up works even when input is not allowed, but needs an unblocked line; the Recall
    // Coil lifts that demand just for the button.
    if (distance <= WalkUpDistance && !blocked) {
        TryRecallGrenade();
    } else if (allowInput && GameInput::Pressed("Secondary")) {
        if (!blocked || _context.run->OwnsItem(ItemId::RecallCoil)) {
            TryRecallGrenade();
        } else {
            _context.tools.SetEquipmentMessage("Recall needs a clear path \u00b7 or a Wormhole Coil");
        }
    }
}

bool VacuumGrenade::TryRecallGrenade() {
    if (_context.run == nullptr || !_context.run->TrapDeployed() || _trapReturning) {
        return false;
    }
    // Only a bag without room refuses a grenade that holds coins: the 999,999 cap of the stock does not concern
    // coins already collected, so the last coins of a vault can always be called back.
    const int room = _context.run->CarryCapacity() - _context.run->CarriedCoins() - _context.run->ReservedCarryCoins();
    // Coins reserved for the bag count as carried: capacity 100 with 80 carried and 20 reserved
    // leaves no room. One free place is enough to start, and an empty grenade returns even to a
    // full bag.
    if (_context.run->TrapCoins() > 0 && room <= 0) {
        return false;
    }
    EnsureTrapVisual();
    // The path is tested from the model's drawn position, which is why the visual is ensured
    // first.
    if (_context.camera == nullptr || (!_context.tools.Flights().ClearPath(_context.camera->GetTransform().Position(),
                                                                           _trapVisual->GetTransform().Position()) &&
                                       !_context.run->OwnsItem(ItemId::RecallCoil))) {
        return false;
    }
    _trapReturning = true;
    return true;
}

// The hand point is worked out anew each frame, so the grenade follows a moving player. At 18 m/s
// a 0.02 s frame moves it at most 0.36 m, and MoveTowards does not overshoot.
void VacuumGrenade::TickTrapReturn(float dt) {
    if (dt <= 0.0f || _context.camera == nullptr) {
        return;
    }
    const engine::Transform& eye = _context.camera->GetTransform();
    const engine::Vector3 hand = eye.Position() + eye.Forward() * 0.35f + eye.Right() * 0.18f - eye.Up() * 0.2f;
    engine::Transform& model = _trapVisual->GetTransform();
    const engine::Vector3 from = model.Position();
    engine::Vector3 next = engine::Vec3::MoveTowards(from, hand, ReturnSpeed * dt);
    const engine::Vector3 step = next - from;
    // Steps of 1 cm or less skip the wall cast, as they are too short to give a dependable
    // direction.
    if (!_context.run->OwnsItem(ItemId::RecallCoil) && engine::Vec3::SqrMagnitude(step) > 0.0001f) {
        engine::RaycastHit wall;
        const engine::Ray path(from, step);
        if (_context.casts->CastCoinBlocker(_context.Body(), path, engine::Vec3::Magnitude(step), wall)) {
            // Stopped short of the wall, where it stays out and keeps pulsing.
            _trapReturning = false;
            next = wall.point - path.direction * WallClearance;
        }
    }
    model.SetPosition(next);
    model.SetRotation(model.Rotation() * engine::Quat::Euler(120.0f * dt, 240.0f * dt, 0.0f));
    _context.run->MoveReturningTrap(next);
    // Ending the flight here keeps TrapArcPoint at the run's position, so a return stopped by a
    // wall counts as landed on the next tick.
    _trapLaunch = next;
    _trapFlightUntil = _context.Now();
    // Squared distance: arrival means within 0.1 m of the hand.
    if (engine::Vec3::SqrMagnitude(next - hand) > 0.01f) {
        return;
    }
    _trapReturning = false;
    const int taken = _context.run->RetrieveTrapCoins();
    _context.coins.Credit(taken, ToolId::VacuumGrenade);
    // The run may still report a trap after the coins are taken; the model then stays visible and
    // TickTrap treats it as landed again.
    if (!_context.run->TrapDeployed()) {
        _trapVisual->SetActive(false);
    }
}

// Builds the model on first need and keeps it, hidden, between throws. A missing template or a
// failed instantiation falls through to a plain sphere, so callers can use _trapVisual without a
// check.
void VacuumGrenade::EnsureTrapVisual() {
    if (_trapVisual) {
        return;
    }
    if (!_grenadeTemplate.empty() && engine::SceneManager::HasTemplate(_grenadeTemplate)) {
        if (engine::GameObject* model = engine::SceneManager::Instantiate(_grenadeTemplate)) {
            model->SetName("Deployed vacuum grenade");
            model->GetTransform().SetLocalScale(engine::Vector3{0.8f});
            if (auto* art = model->GetComponent<AuthoredToolVisual>()) {
                art->SetContext(&_context.tools, true);
            }
            _trapVisual = model;
            return;
        }
    }
    engine::GameObject& sphere =
        engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere, "Deployed coin trap");
    sphere.GetTransform().SetLocalScale(engine::Vector3{0.4f});
    if (auto* renderer = sphere.GetComponent<engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(_context.tools.Effects().EquipmentMaterial());
    }
    _trapVisual = &sphere;
}

// With the flight time already over, TrapArcPoint yields the run's position whatever launch point
// is left from an earlier throw.
void VacuumGrenade::ResetTrap(float now) {
    _nextTrapPulse = now;
    _trapFlightUntil = now;
    _trapReturning = false;
    // A trap restored with the run rests where it lies and pulses at once.
    if (_trapVisual) {
        _trapVisual->SetActive(_context.run != nullptr && _context.run->TrapDeployed());
    }
}

void VacuumGrenade::ClearTrapVisual() {
    ToolController::DestroyEquipmentObject(_trapVisual.Get());
    // Emptying the handle lets EnsureTrapVisual build a new model next time.
    _trapVisual.Reset();
}

void VacuumGrenade::Readout(ToolReadoutState& state) const {
    state.trapFlightUntil = _trapFlightUntil;
}

// The marker sits 0.3 m above the grenade and follows it through the arc. An early refusal leaves
// the viewport at zero, while an off-screen point is still written although the result is false; z
// above 0 rules out points behind the camera.
bool VacuumGrenade::TryGetGrenadeViewport(engine::Vector3& viewport) const {
    viewport = engine::Vector3{0.0f};
    if (_context.run == nullptr || !_context.run->TrapDeployed() || _context.camera == nullptr || _trapReturning) {
        return false;
    }
    viewport = _context.camera->WorldToViewportPoint(TrapArcPoint() + engine::Vec3::Up * 0.3f);
    return viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f && viewport.z > 0.0f;
}

} // namespace velmora
