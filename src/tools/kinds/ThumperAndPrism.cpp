/*
 * Pays out two tools after the click that used them. A slam is armed only if the body accepts it,
 * and its cooldown, harvest and effects wait until the landing is reported with its drop. Orbs sit
 * in one vector: a launch appends, each tick moves them by sphere casts or ages their burst, and
 * an orb collects coins once, when it bursts, before its entry shrinks away and is erased. Both
 * tools keep a copy of the tool row from the moment of use, so a later change to the held tool
 * leaves a slam or orb under way as it was.
 */
#include "tools/kinds/ThumperAndPrism.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// Metres of a fall that count for nothing, and the largest shock radius.
constexpr float FreeDrop = 1.5f;
constexpr float LargestShockRadius = 16.0f;
/// At most this many orbs exist at once, flying or bursting.
constexpr std::size_t MostOrbs = 8;
/// Orb speed, m/s; the longest tick an orb flies in one go, seconds; its life in flight and its burst, seconds.
constexpr float OrbSpeed = 24.0f;
constexpr float LongestOrbTick = 0.25f;
constexpr float OrbLife = 10.0f;
constexpr float BurstSeconds = 0.24f;
/// Radius of a new orb and its growth per wall contact, metres; the contact that bursts it.
constexpr float OrbRadius = 0.1f;
constexpr float OrbGrowth = 0.075f;
constexpr int BurstingContact = 5;

} // namespace

// The excess is clamped at 0 first, because a negative base with the power 1.2 would give NaN. A
// drop of 1.5 m or less gives 1; 11.5 m leaves d = 10, so 2.4^1.2 is about 2.86 and the result
// about 3.86. The cap is reached at a drop of roughly 92 m.
float ThumperAndPrism::ThumperMultiplier(float drop) {
    const float d = std::max(0.0f, drop - FreeDrop);
    return 1.0f + std::min(40.0f, std::pow(0.24f * d, 1.2f));
}

// The pending flag makes a slam pay once: a landing with no slam armed, or a second report of the
// same one, ends here. Without a run the flag stays set, since nothing has been resolved.
void ThumperAndPrism::ResolveThumperImpact(float drop) {
    if (!_thumperPending || _context.run == nullptr) {
        return;
    }
    _thumperPending = false;
    _context.tools.Flights().StartUseFeedback();
    _lastThumperDrop = std::max(0.0f, drop);
    const ToolDefinition row = _thumperTool;
    const float d = std::max(0.0f, drop - FreeDrop);
    // With a strength of 100 and the 11.5 m drop this comes to about 386 coins. It is only an
    // upper limit; the stock left in the world can lower it further below.
    const auto budget = static_cast<int>(std::nearbyint(ThumperMultiplier(drop) * static_cast<float>(row.strength)));
    ToolController& tools = _context.tools;
    // The recovery counts from the landing.
    tools.StartCooldown(ToolId::SeismicThumper, row.interval);
    tools.RecordToolAction(ToolId::SeismicThumper);
    // The square root makes the ring widen ever more slowly: a drop of 17.5 m leaves d = 16 and
    // adds 4 * 1.25 = 5 m to the row's own radius.
    const float radius = std::min(LargestShockRadius, std::sqrt(d) * 1.25f + row.radius);
    const engine::Vector3 feet = _context.Body().Position();
    tools.Effects().ShowGroundShockwave(feet + engine::Vec3::Up * 0.08f, radius);
    ToolDefinition wave = row;
    wave.radius = radius;
    wave.strength = budget;
    // Straight from the stock: what the bag cannot hold is banked at once.
    const int taken = tools.Collection().ExtractSpecialAt(feet + engine::Vec3::Up * 0.12f, wave,
                                                          std::min(budget, _context.run->UnclaimedWorldCoins()), true);
    // The bag is offered the whole take first and only the remainder goes to the bank: of 50 coins
    // taken, 30 accepted by the bag leave 20 to bank. The harvest adds what the two calls report,
    // so the credit covers both parts.
    const int inBag = _context.run->CollectCoinsImmediately(taken);
    const int banked = _context.run->BankWorldCoins(taken - inBag);
    _lastThumperHarvest = inBag + banked;
    tools.Flights().FlySpecialFeedback(wave, tools.Flights().ToolIntake(ToolId::SeismicThumper));
    _context.coins.Credit(_lastThumperHarvest, ToolId::SeismicThumper);
    // Power uses the whole drop, including the free metres: 20 m gives 0.5, hence a shake of 0.6
    // and a sound strength of 32. From 40 m on it stays 1, while the harvest can still grow.
    const float power = engine::Mathf::Clamp01(drop / FullPowerDrop);
    if (FirstPersonController* body = _context.Motion()) {
        body->PlaySlamImpact(0.2f + 0.8f * power);
    }
    ShowSlamDebris(feet, power);
    if (_context.audio != nullptr) {
        _context.audio->PlayPileImpact(16.0f + 32.0f * power);
    }
}

void ThumperAndPrism::BeginThumperSlam(const ToolDefinition& tool) {
    FirstPersonController* body = _context.Motion();
    // With no body, or when the body refuses the slam, the flag becomes false, so no landing will
    // be waited for or paid.
    _thumperPending = body != nullptr && body->BeginToolSlam();
    _thumperTool = tool;
}

// Dropping the flag is enough: a landing reported later is ignored, and as the cooldown starts
// only at the landing, none is charged here.
void ThumperAndPrism::CancelThumperImpact() {
    _thumperPending = false;
}

// The lower bounds of lifetime, speed and size are fixed and only the upper ones rise with power,
// so a harder landing mixes in larger and faster pieces. The count runs from 35 at power 0 through
// 125 at 0.5 to 215 at 1.
void ThumperAndPrism::ShowSlamDebris(const engine::Vector3& center, float power) {
    engine::ParticleSystem& debris =
        _context.tools.Effects().OneShotBurst("THUNK impact debris", center + engine::Vec3::Up * 0.15f, 3.0f);
    debris.GetTransform().SetRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
    engine::ParticleMainModule& main = debris.Main();
    main.duration = 0.15f;
    main.startLifetime = engine::MinMaxCurve::Between(0.35f, 1.3f + 0.6f * power);
    main.startSpeed = engine::MinMaxCurve::Between(2.0f, 5.0f + 12.0f * power);
    main.startSize = engine::MinMaxCurve::Between(0.035f, 0.1f + 0.08f * power);
    main.startColor = engine::Color{1.0f, 0.65f, 0.18f, 1.0f};
    main.gravityModifier = 1.8f;
    main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    const auto count = static_cast<int>(std::nearbyint(35.0f + 180.0f * power));
    debris.Emission().bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
    engine::ParticleShapeModule& shape = debris.Shape();
    shape.shapeType = engine::ParticleSystemShapeType::Cone;
    shape.angle = 72.0f;
    shape.radius = 0.6f + 2.0f * power;
    debris.SetSharedMaterial(_context.tools.Effects().EquipmentMaterial());
    debris.Play();
}

void ThumperAndPrism::LaunchRicochet(const engine::Ray& ray, const ToolDefinition& tool) {
    // Bursting orbs still occupy an entry, so a slot frees up only when a burst has finished
    // shrinking or a flight has expired. The test comes before any scene object is made.
    if (_ricochetShots.size() >= MostOrbs) {
        return;
    }
    engine::GameObject& orb =
        engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere, "Growing ricochet orb");
    if (auto* renderer = orb.GetComponent<engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(_context.tools.Effects().EquipmentMaterial());
    }
    auto& trail = orb.AddComponent<engine::TrailRenderer>();
    trail.SetSharedMaterial(_context.tools.Effects().EquipmentMaterial());
    trail.SetTime(0.18f);
    trail.SetWidths(0.08f, 0.0f);
    trail.SetMinVertexDistance(0.1f);
    RicochetShot& shot = _ricochetShots.emplace_back();
    shot.Visual = &orb;
    shot.Trail = &trail;
    // Ids start at 1 and rise with each launch, so they stay distinct until the orbs are cleared.
    shot.Id = ++_nextRicochetId;
    shot.Position = ray.origin;
    shot.Direction = ray.direction;
    shot.Tool = tool;
    shot.Radius = OrbRadius;
    orb.GetTransform().SetPosition(shot.Position);
    // The scale is a diameter: 0.2 for a new orb of radius 0.1, the same radius its casts use.
    orb.GetTransform().SetLocalScale(engine::Vector3{2.0f * shot.Radius});
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
}

void ThumperAndPrism::TickRicochetProjectiles(float dt) {
    // Only the flight is capped, at 0.25 * 24 = 6 m per tick. Life and burst time below take the
    // full `dt`, so a one-second frame moves an orb 6 m but ages it a whole second.
    const float travel = std::min(dt, LongestOrbTick) * OrbSpeed;
    // From the last to the first, so a removal keeps the indices of the rest.
    for (auto index = static_cast<std::ptrdiff_t>(_ricochetShots.size()) - 1; index >= 0; --index) {
        // This reference is dead once its entry is erased, so each erase below must be followed by
        // leaving the iteration without touching `shot` again.
        RicochetShot& shot = _ricochetShots[static_cast<std::size_t>(index)];
        engine::GameObject* orb = shot.Visual.Get();
        if (shot.Exploded) {
            shot.BurstTime += dt;
            if (shot.BurstTime >= BurstSeconds) {
                ToolController::DestroyEquipmentObject(orb);
                _ricochetShots.erase(_ricochetShots.begin() + index);
            } else if (orb != nullptr) {
                // The blast sphere shrinks away.
                const float shrink = 1.0f - engine::Mathf::Clamp01(shot.BurstTime / BurstSeconds);
                // `Radius` holds the blast radius by now. Halfway through the burst, at 0.12 s,
                // the sphere shows at half its blast size.
                orb->GetTransform().SetLocalScale(engine::Vector3{shrink * 2.0f * shot.Radius});
            }
            continue;
        }
        shot.Life += dt;
        // An orb that runs out of time vanishes without a burst: it collects nothing and leaves
        // the last burst's figures alone.
        if (shot.Life >= OrbLife) {
            ToolController::DestroyEquipmentObject(orb);
            _ricochetShots.erase(_ricochetShots.begin() + index);
            continue;
        }
        if (travel > 0.001f) {
            StepRicochet(shot, travel);
        }
        // This also runs for an orb that burst in the step just made, which therefore shows once
        // at full blast size before it starts to shrink.
        if (orb != nullptr) {
            orb->GetTransform().SetPosition(shot.Position);
            orb->GetTransform().SetLocalScale(engine::Vector3{2.0f * shot.Radius});
        }
    }
}

// Spends the tick's travel in legs, each swept with the orb's current radius. With 6 m to go and a
// wall at 2 m, the orb bounces and 4 m remain for the next leg, so one tick can hold several
// bounces.
void ThumperAndPrism::StepRicochet(RicochetShot& shot, float travel) {
    const engine::Transform& player = _context.Body();
    // At most five casts: the fifth wall contact bursts the orb, so a tick always ends.
    for (float remaining = travel; remaining > 0.001f && !shot.Exploded;) {
        engine::RaycastHit hit;
        if (!_context.casts->Cast(player, engine::Ray(shot.Position, shot.Direction), remaining,
                                  engine::QueryTriggerInteraction::Ignore, hit, shot.Radius, false, false)) {
            shot.Position += shot.Direction * remaining;
            return;
        }
        shot.Position += shot.Direction * std::max(0.0f, hit.distance);
        // Coins are tested before the contact is counted, so touching gold does not raise the
        // share or the blast radius.
        if (PlayerWorldRaycast::IsCoin(*hit.collider)) {
            ExplodeRicochet(shot, hit.point);
            return;
        }
        ++shot.Contacts;
        // The radius is derived from the count: 0.175 m after the first contact, 0.4 m after the
        // fourth.
        shot.Radius = OrbRadius + OrbGrowth * static_cast<float>(shot.Contacts);
        if (shot.Contacts >= BurstingContact) {
            ExplodeRicochet(shot, hit.point + hit.normal * 0.05f);
            return;
        }
        // Travel is direction times metres, so the length must stay 1; normalising keeps rounding
        // from building up over the bounces.
        shot.Direction = engine::Vec3::Normalize(glm::reflect(shot.Direction, hit.normal));
        // The orb has just grown, so its centre is set back by the new radius plus 1.5 cm. Left at
        // the old distance, the larger sphere would overlap the wall at the start of the next
        // cast.
        shot.Position = hit.point + hit.normal * (shot.Radius + 0.015f);
        if (engine::TrailRenderer* trail = shot.Trail.Get()) {
            trail->SetWidths(shot.Radius, 0.0f);
        }
        // A hit at no distance still advances, so the loop always ends.
        remaining -= std::max(hit.distance, 0.01f);
    }
}

// Bounces pay: the share of the tool's strength is 0.5 with no contact, 0.75 with two and 1 from
// four on. A strength of 40 and two contacts give 30 coins at most, and a tool radius of 0.32 then
// gives a blast of 2.7 m. The fifth contact adds nothing to either.
void ThumperAndPrism::ExplodeRicochet(RicochetShot& shot, const engine::Vector3& target) {
    const int c = shot.Contacts;
    shot.Exploded = true;
    shot.Position = target;
    const float share = 0.5f + 0.5f * engine::Mathf::Clamp01(static_cast<float>(c) / 4.0f);
    const int budget = std::max(1, static_cast<int>(std::nearbyint(share * static_cast<float>(shot.Tool.strength))));
    ToolDefinition blast = shot.Tool;
    blast.radius = (shot.Tool.radius / 0.32f) * (2.1f + 0.3f * static_cast<float>(std::min(c, 4)));
    _context.tools.Flights().StartUseFeedback();
    const int harvest = _context.tools.Collection().CollectSpecialAt(target, blast, budget, true);
    // From here the field only sizes the shrinking sphere; a burst orb makes no more casts.
    shot.Radius = blast.radius;
    _lastRicochetContacts = c;
    _lastRicochetHarvest = harvest;
    if (harvest > 0 && _context.audio != nullptr) {
        _context.audio->PlayPileImpact(6.0f);
    }
    // The orb jumps to the burst point and swells to blast size, so the trail is stopped and wiped
    // to keep it from drawing that jump.
    if (engine::TrailRenderer* trail = shot.Trail.Get()) {
        trail->SetEmitting(false);
        trail->Clear();
    }
}

void ThumperAndPrism::GetRicochetReadouts(std::vector<RicochetReadout>& result) const {
    result.clear();
    for (const RicochetShot& shot : _ricochetShots) {
        if (!shot.Exploded) {
            result.push_back(RicochetReadout{shot.Id, shot.Contacts});
        }
    }
}

int ThumperAndPrism::RicochetProjectileCount() const {
    return static_cast<int>(std::count_if(_ricochetShots.begin(), _ricochetShots.end(),
                                          [](const RicochetShot& shot) { return !shot.Exploded; }));
}

// The objects are destroyed first, since the entries are the only place here that can reach them.
// Ids start over at 1, so one remembered from before may later name a different orb.
void ThumperAndPrism::ClearRicochetProjectiles() {
    for (const RicochetShot& shot : _ricochetShots) {
        ToolController::DestroyEquipmentObject(shot.Visual.Get());
    }
    _ricochetShots.clear();
    _nextRicochetId = 0;
    _lastRicochetContacts = 0;
    _lastRicochetHarvest = 0;
}

void ThumperAndPrism::Readout(ToolReadoutState& state) const {
    state.thumperPending = _thumperPending;
    state.lastThumperDrop = _lastThumperDrop;
}

} // namespace velmora
