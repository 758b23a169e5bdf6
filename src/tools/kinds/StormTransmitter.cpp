// The two long-reach tools that strike where the player looks: the tesla stormfork's chain of up to four strikes,
// 0.065 s apart, with its target rings and lightning; and the gold transmitter's rift that pulls one row of gold into
// the bag, with its closing ring at the gold, the receiving ring at the tool and the pulse between them.
#include "tools/kinds/StormTransmitter.h"

#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// At most this many patches per storm, probed on a ring this far around the aimed one, metres.
constexpr std::size_t MostStormTargets = 4;
// Wider than the 1.5 m spacing, so on flat ground a patch on the ring is not crowded out by the
// aimed one.
constexpr float ProbeRing = 2.5f;
/// Squared metres within which a candidate patch is too close to an earlier one (1.5 m).
constexpr float TargetSpacingSquared = 2.25f;
/// How far off the struck surface a target lies, metres.
constexpr float TargetOffset = 0.06f;
/// Seconds between strikes, and how long the lightning stays after the last one.
constexpr float StrikeSeconds = 0.065f;
constexpr float AfterglowSeconds = 0.18f;
/// Points of a ring, and of each lightning segment.
constexpr int RingPoints = 32;
constexpr int SegmentPoints = 8;
constexpr int PulsePoints = 12;

} // namespace

// Picks the whole chain of targets at the click; the strikes then run from TickStorm. A storm in
// progress blocks a new one, because replacing the targets would upset the index _stormStrike.
void StormTransmitter::HandleStormInput(const ToolDefinition& tool, bool pressed, bool held) {
    _context.tools.StopVacuumSound();
    if (!(pressed || held) || !_context.tools.Ready(ToolId::TeslaFork) || _stormStrike >= 0 ||
        _context.run == nullptr || _context.run->IsCarryFull() || _context.camera == nullptr) {
        return;
    }
    const engine::Transform& player = _context.Body();
    const engine::Ray aim = _context.Aim();
    engine::RaycastHit hit;
    // The aimed surface must itself be coins. Returning before the list is cleared leaves the
    // afterglow of an earlier storm on screen.
    if (!_context.casts->CastPickup(player, aim, tool.reach, hit) || !PlayerWorldRaycast::IsCoin(*hit.collider)) {
        return;
    }
    _stormTargets.clear();
    const engine::Vector3 first = hit.point + hit.normal * TargetOffset;
    _stormTargets.push_back(first);
    // Eight directions, 45 degrees apart, tried in a fixed order until the list is full. If every
    // probe succeeds, those at 0, 45 and 90 degrees fill it.
    for (int k = 0; k < 8 && _stormTargets.size() < MostStormTargets; ++k) {
        const float angle = static_cast<float>(k) * 45.0f * engine::Mathf::Deg2Rad;
        // The probe point only gives a direction. The ray from the eye may strike nearer or
        // farther than the ring, so the spacing has to be tested on the point actually hit.
        const engine::Vector3 probe = first + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * ProbeRing;
        engine::RaycastHit found;
        if (!_context.casts->CastPickup(player, engine::Ray(aim.origin, probe - aim.origin), tool.reach, found) ||
            !PlayerWorldRaycast::IsCoin(*found.collider)) {
            continue;
        }
        const engine::Vector3 candidate = found.point + found.normal * TargetOffset;
        const bool crowded = std::any_of(_stormTargets.begin(), _stormTargets.end(), [&](const engine::Vector3& t) {
            return engine::Vec3::SqrMagnitude(t - candidate) < TargetSpacingSquared;
        });
        // Checked from the last accepted target, since the lightning runs from each target to the
        // next; a rejected candidate does not become a link.
        if (!crowded && _context.tools.Flights().ClearPath(_stormTargets.back(), candidate)) {
            _stormTargets.push_back(candidate);
        }
    }
    _context.tools.UseSpecialTool(tool);
    // The first strike lands in the frame of the click.
    TickStorm(0.001f);
}

// Only arms the sequence. It reports 0 coins because the collecting happens strike by strike in
// TickStorm. A step of zero makes the very next tick strike.
int StormTransmitter::FireStorm(const ToolDefinition& tool) {
    if (!_stormTargets.empty() && _stormStrike < 0) {
        _stormStrike = 0;
        _stormStep = 0.0f;
        _stormAfterglow = 0.0f;
        _context.tools.RecordToolAction(tool.id);
    }
    return 0;
}

void StormTransmitter::TickStorm(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Between storms the targets outlive the last strike, as the rings and lightning are drawn
    // from them; they go once the afterglow has run out.
    if (_stormStrike < 0) {
        _stormAfterglow = std::max(0.0f, _stormAfterglow - dt);
        if (_stormAfterglow <= 0.0f && !_stormAiming) {
            _stormTargets.clear();
        }
    } else {
        _stormStep -= dt;
        if (_stormStep <= 0.0f) {
            // One strike per tick at most: a long frame does not catch up.
            const ToolDefinition row = _context.tools.GetEffectiveTool(ToolId::TeslaFork);
            // The index is valid because FireStorm starts only with targets, and the list is not
            // rebuilt while strikes run.
            const engine::Vector3 target = _stormTargets[static_cast<std::size_t>(_stormStrike)];
            // A target that is no longer in clear view yields nothing, but the sequence still
            // moves on to the next one.
            if (_context.camera != nullptr &&
                _context.tools.Flights().ClearPath(_context.camera->GetTransform().Position(), target)) {
                _context.tools.Flights().StartUseFeedback();
                _context.tools.Collection().CollectSpecialAt(target, row, row.strength, true);
            }
            // Set afresh rather than added to, so any overshoot is dropped. At 60 frames a second
            // the next strike comes on the fourth tick, after about 0.067 s.
            _stormStep = StrikeSeconds;
            if (++_stormStrike >= static_cast<int>(_stormTargets.size())) {
                _stormStrike = -1;
                _stormAfterglow = AfterglowSeconds;
            }
        }
    }
    DrawReworkVisuals();
}

// Redraws rings and lightning from the current targets. Ring lines form a pool that grows on need;
// those beyond the target count are switched off and kept for the next storm.
void StormTransmitter::DrawReworkVisuals() {
    while (_stormMarkers.size() < _stormTargets.size()) {
        _stormMarkers.emplace_back(_context.tools.Effects().EffectLine("Storm target", RingPoints, 0.025f));
    }
    for (std::size_t i = 0; i < _stormMarkers.size(); ++i) {
        engine::LineRenderer* marker = _stormMarkers[i].Get();
        if (marker == nullptr) {
            continue;
        }
        marker->SetEnabled(i < _stormTargets.size());
        if (i < _stormTargets.size()) {
            _context.tools.Effects().TintLine(*marker, engine::Color{0.2f, 0.9f, 1.0f, 1.0f});
            DrawCircle(*marker, _stormTargets[i], 0.23f);
        }
    }
    if ((_stormStrike < 0 && _stormAfterglow <= 0.0f) || _stormTargets.empty()) {
        if (_stormLightning) {
            _stormLightning->SetEnabled(false);
        }
        return;
    }
    if (!_stormLightning) {
        _stormLightning = &_context.tools.Effects().EffectLine("Stormfork chain lightning", 2, 0.035f);
    }
    engine::LineRenderer& lightning = *_stormLightning;
    lightning.SetEnabled(true);
    _context.tools.Effects().TintLine(lightning, engine::Color{0.3f, 0.85f, 1.0f, 1.0f});
    const int targets = static_cast<int>(_stormTargets.size());
    // While strikes run, _stormStrike equals the number already made, so the arc reaches just the
    // targets struck: one segment after the first strike of three. Once it is -1, the afterglow
    // shows the full chain.
    const int segments = _stormStrike < 0 ? targets : std::min(targets, _stormStrike);
    // One point for the muzzle and eight per segment, so three segments take 25. Each segment
    // starts at the end point of the one before.
    lightning.SetPositionCount(SegmentPoints * segments + 1);
    engine::Vector3 from = _context.tools.Effects().ToolMuzzle(ToolId::TeslaFork);
    lightning.SetPosition(0, from);
    const auto time = static_cast<float>(engine::Time::time());
    for (int s = 0; s < segments; ++s) {
        const engine::Vector3 to = _stormTargets[static_cast<std::size_t>(s)];
        for (int j = 1; j <= SegmentPoints; ++j) {
            // A flickering arc, straight at both ends.
            const float f = static_cast<float>(j) / SegmentPoints;
            // The offset peaks near mid-segment, at most 0.09 m up or down, and the time term
            // makes it shake from frame to frame.
            const float flicker =
                std::sin(50.0f * time + 6.0f * static_cast<float>(j)) * std::sin(engine::Mathf::PI * f) * 0.09f;
            lightning.SetPosition(s * SegmentPoints + j, from + (to - from) * f + engine::Vec3::Up * flicker);
        }
        from = to;
    }
}

void StormTransmitter::DrawCircle(engine::LineRenderer& line, const engine::Vector3& center, float radius) {
    line.SetLoop(true);
    line.SetPositionCount(RingPoints);
    for (int i = 0; i < RingPoints; ++i) {
        // A sixteenth of PI times 32 points is one full turn. Changing RingPoints means changing
        // this divisor too, here and in DrawTransmitter.
        const float angle = static_cast<float>(i) * engine::Mathf::PI / 16.0f;
        line.SetPosition(i, center + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * radius);
    }
}

void StormTransmitter::HandleTransmitterInput(const ToolDefinition& tool, bool pressed, bool held) {
    _context.tools.StopVacuumSound();
    if (pressed || held) {
        _context.tools.UseSpecialTool(tool);
    }
}

// Collects first and shows the effect only when coins came in. A miss, a surface that is not coins
// or an empty result returns 0 without touching an effect still playing.
int StormTransmitter::TransmitGold(const ToolDefinition& tool) {
    engine::RaycastHit hit;
    if (!_context.casts->CastPickup(_context.Body(), _context.Aim(), tool.reach, hit) ||
        !PlayerWorldRaycast::IsCoin(*hit.collider)) {
        return 0;
    }
    const engine::Vector3 point = hit.point + hit.normal * TargetOffset;
    const int result = _context.tools.Collection().CollectSpecialAt(point, tool, tool.strength, true);
    if (result <= 0) {
        return 0;
    }
    _transmitPoint = point;
    _transmitNormal = hit.normal;
    _transmitAge = 0.0f;
    _context.tools.RecordToolAction(tool.id);
    DrawTransmitter();
    return result;
}

// The age simply keeps growing; the first tick past TransmitEffectSeconds switches the lines off.
// A dt of zero freezes the effect.
void StormTransmitter::TickTransmitter(float dt) {
    if (dt > 0.0f) {
        _transmitAge += dt;
        DrawTransmitter();
    }
}

// Lines are made only while the effect shows, so a cancel before the first transmission creates
// nothing and leaves at the null check below.
void StormTransmitter::DrawTransmitter() {
    const bool showing = _transmitAge < TransmitEffectSeconds;
    if (showing && !_transmitSource) {
        _transmitSource = &_context.tools.Effects().EffectLine("Gold source rift", RingPoints, 0.06f);
        _transmitSource->SetLoop(true);
    }
    if (showing && !_transmitReceiver) {
        _transmitReceiver = &_context.tools.Effects().EffectLine("Gold receiver rift", RingPoints, 0.035f);
        _transmitReceiver->SetLoop(true);
    }
    if (showing && !_transmitLink) {
        _transmitLink = &_context.tools.Effects().EffectLine("Gold transmission pulse", PulsePoints, 0.065f);
    }
    engine::LineRenderer* source = _transmitSource.Get();
    engine::LineRenderer* receiver = _transmitReceiver.Get();
    engine::LineRenderer* link = _transmitLink.Get();
    if (source == nullptr || receiver == nullptr || link == nullptr) {
        return;
    }
    source->SetEnabled(showing);
    receiver->SetEnabled(showing);
    link->SetEnabled(showing);
    if (!showing) {
        return;
    }
    // Progress from 0 to 1 over half a second.
    const float b = engine::Mathf::Clamp01(2.0f * _transmitAge);
    // A swell that peaks at 1 halfway, after 0.25 s. The limits 0.08 and 0.98 keep it above zero,
    // about 0.25 at the start and 0.06 at the end, so the lines keep some width.
    const float d = std::sin(engine::Mathf::PI * std::min(0.98f, std::max(0.08f, b)));
    // The source ring lies on the gold's surface and closes from 1.2 m to 0.12 m.
    const engine::Quaternion onSurface = engine::Quat::FromToRotation(engine::Vec3::Forward, _transmitNormal);
    // Looked up again on each draw, so the receiving ring and the pulse follow the tool as it
    // moves. Without an intake object they go to the player's position.
    const engine::GameObject* intakeObject = _context.tools.Flights().ToolIntake(ToolId::GravityAnchor);
    const engine::Vector3 intake =
        intakeObject != nullptr ? intakeObject->GetTransform().Position() : _context.Body().Position();
    const engine::Quaternion facing =
        _context.camera != nullptr ? _context.camera->GetTransform().Rotation() : engine::Quat::Identity;
    for (int i = 0; i < RingPoints; ++i) {
        const float angle = static_cast<float>(i) * engine::Mathf::PI / 16.0f;
        const engine::Vector3 around{std::cos(angle), std::sin(angle), 0.0f};
        // The points are laid out in the xy plane; onSurface turns their z axis to the surface
        // normal, and facing turns the receiver's ring towards the view.
        source->SetPosition(i, _transmitPoint + onSurface * around * (1.2f - 1.08f * b));
        receiver->SetPosition(i, intake + facing * around * (0.09f + 0.04f * d));
    }
    // A short stretch of an arc 0.35 m high that runs from the gold to the tool in a third of a second.
    const float g = engine::Mathf::Clamp01(1.5f * b);
    // The pulse covers at most 0.18 of the way. At an age of 0.2 s, b is 0.4 and g is 0.6, so it
    // spans 0.42 to 0.6. Once g reaches 1 it rests on the last stretch while its width shrinks.
    const float lo = std::max(0.0f, g - 0.18f);
    for (int i = 0; i < PulsePoints; ++i) {
        // The division by PulsePoints - 1 puts the last point exactly on the leading end g.
        const float m = engine::Mathf::Clamp01(lo + (g - lo) * static_cast<float>(i) / (PulsePoints - 1));
        link->SetPosition(i, _transmitPoint + (intake - _transmitPoint) * m +
                                 engine::Vec3::Up * std::sin(engine::Mathf::PI * m) * 0.35f);
    }
    source->SetWidthMultiplier(0.07f * d);
    receiver->SetWidthMultiplier(0.012f * d);
    link->SetWidthMultiplier(0.09f * d);
    _context.tools.Effects().TintLine(*source, engine::Color{0.2f, 1.0f, 0.8f, 1.0f});
    _context.tools.Effects().TintLine(*receiver, engine::Color{0.2f, 1.0f, 0.8f, 1.0f});
    _context.tools.Effects().TintLine(*link, engine::Color{1.0f, 0.72f, 0.18f, 1.0f});
}

// Drops targets only while aiming. Otherwise they stay, because a storm that is already striking
// still reads them in TickStorm.
void StormTransmitter::CancelReworkGestures() {
    if (_stormAiming) {
        _stormAiming = false;
        _stormTargets.clear();
    }
    // The effect has no flag of its own: its age against TransmitEffectSeconds decides whether it
    // shows. Drawing at once applies the new age without waiting for the next tick.
    _transmitAge = 10.0f;
    DrawTransmitter();
    for (const engine::Weak<engine::LineRenderer>& marker : _stormMarkers) {
        if (marker) {
            marker->SetEnabled(false);
        }
    }
}

void StormTransmitter::ClearReworks() {
    _stormAiming = false;
    // Reset together with the target list, since TickStorm would otherwise index into an empty
    // one.
    _stormStrike = -1;
    _stormAfterglow = 0.0f;
    _stormTargets.clear();
    for (engine::Weak<engine::LineRenderer>& marker : _stormMarkers) {
        ToolController::DestroyLine(marker);
    }
    // Emptying the pool lets DrawReworkVisuals make new rings for the next storm; a destroyed line
    // left in it would be skipped and its target would have no ring.
    _stormMarkers.clear();
    ToolController::DestroyLine(_stormLightning);
    ToolController::DestroyLine(_transmitSource);
    ToolController::DestroyLine(_transmitReceiver);
    ToolController::DestroyLine(_transmitLink);
}

void StormTransmitter::Readout(ToolReadoutState& state) const {
    // This is -1 when no strikes are running, otherwise the index of the next target to strike.
    state.stormStrike = _stormStrike;
    state.stormAiming = _stormAiming;
    state.stormTargets = StormTargetCount();
    state.transmitAge = _transmitAge;
}

} // namespace velmora
