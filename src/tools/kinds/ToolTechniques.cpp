/*
 * Turns the button edges of the frame into special moves for the hands, the magnet and the shovel.
 * One handler picks the move from the held tool and the unlocked skills; true means the move has
 * claimed the frame, false leaves it to the tool's ordinary use. A move that fires sets its own
 * ready time and passes a copy of the tool row, or a budget, to the controller's shared collection
 * and effect steps. The leap spans two calls: the input starts it, and the crater is dug only when
 * its landing is resolved. Scoop and leap share one charge flag and start time, as the leap
 * replaces the scoop once unlocked.
 */
#include "tools/kinds/ToolTechniques.h"

#include "tools/CraterFloorScope.h"
#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/kinds/ToolContext.h"

#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace velmora {

namespace {

// Its negative stands for "no success yet": the time since then is infinite and so falls outside
// any streak window.
constexpr float Infinity = std::numeric_limits<float>::infinity();
/// Slack on both edges of a timed window, seconds.
constexpr float TimingTolerance = 0.0001f;
/// The input lockout after a missed grip and after an abandoned jackhammer charge, seconds.
constexpr float MissLockout = 0.15f;
constexpr float AbandonedChargeLockout = 0.2f;
/// The jackhammer's aiming cast and the fallback aim at foot height, metres.
constexpr float LeapAimRange = 100.0f;
constexpr float LeapMissDistance = 25.0f;

const engine::Color GripLabelColor{1.0f, 0.72f, 0.16f, 1.0f};
const engine::Color JackhammerLabelColor{1.0f, 0.79f, 0.31f, 1.0f};

} // namespace

bool ToolTechniques::HandleProficiencyInput(float now, bool pressed, bool held, bool released) {
    if (_context.run == nullptr || _context.camera == nullptr || _context.tools.ToolTuning().empty() ||
        _context.tools.ToolUseBlockedByDeposit()) {
        return false;
    }
    const ToolId tool = _context.tools.CurrentTool().id;
    if (tool == ToolId::Hands && _context.run->Tools().TwoHandedTechniqueUnlocked()) {
        return HandleTwoHandedTechnique(now, pressed, held, released);
    }
    if (tool == ToolId::Magnet && pressed) {
        // The pulse rides on the press; the magnet's ordinary pull still runs this frame.
        TryMagnetPulse(now);
    }
    if (tool != ToolId::Shovel) {
        return false;
    }
    // Tested before the scoop because both charge on the shovel with the same fields; with the
    // leap unlocked, the scoop code below is not reached.
    if (_context.run->Tools().JackhammerUnlocked()) {
        return HandleJackhammer(now, pressed, held, released);
    }
    if (!_context.run->Tools().PowerScoopUnlocked()) {
        return false;
    }
    // Only the press edge starts a charge. A press that comes too early, or with a full bag, is
    // not remembered, and holding on until the tool is ready does not start one.
    if (pressed && now >= _powerScoopReady && now >= _context.tools.NextUseTime() && !_context.run->IsCarryFull()) {
        _powerChargeStarted = now;
        _powerCharging = true;
    }
    if (!_powerCharging) {
        return false;
    }
    // The release is handled before the `held` test below; the other way round, a release frame
    // with the button no longer held would count as a lost hold and the scoop would not fire.
    // Fired or cancelled, the frame is claimed.
    if (released) {
        _powerCharging = false;
        // The slack forgives rounding: with a charge time of 0.5 s, a hold of 0.49995 s still
        // fires.
        if (now - _powerChargeStarted + TimingTolerance >= _context.run->Tools().PowerScoopChargeTime()) {
            FirePowerScoop(now);
        } else {
            _context.tools.SetEquipmentMessage("Power scoop cancelled: released before full charge");
        }
        return true;
    }
    // The hold ended without a release edge, so the charge is dropped with no message and no
    // scoop.
    if (!held) {
        _powerCharging = false;
        return false;
    }
    return true;
}

// Finds the gold under the aim. On a plain field the target is the hit point, lifted 2.5 cm off
// the surface; on a granular pile it snaps to the centre of the layer that was hit, and an empty
// layer fails. `target` may already be written when a later pile check fails, so read it only
// after true.
bool ToolTechniques::TryGetAimedCoinTarget(const ToolDefinition& tool, engine::Vector3& target) {
    if (_context.camera == nullptr || _context.coinField == nullptr) {
        return false;
    }
    engine::RaycastHit hit;
    if (!_context.casts->CastPickup(_context.Body(), _context.Aim(), tool.reach, hit) ||
        !PlayerWorldRaycast::IsCoin(*hit.collider)) {
        return false;
    }
    target = hit.point + hit.normal * 0.025f;
    if (!_context.coinField->UsesGranularPile()) {
        return true;
    }
    GranularCoinPile* pile = _context.coinField->Granular();
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return false;
    }
    const engine::Transform& space = pile->GetTransform();
    // The layer height goes through the pile's transform so that its scale counts and the result
    // is in world metres, like the hit point.
    const float rise = engine::Vec3::Magnitude(space.TransformVector(engine::Vec3::Up * model->PackedRise()));
    // The lookup point is pushed a quarter of a layer into the pile, at most 2.5 cm, because a
    // point right on the surface could be assigned to the neighbouring cell or layer. A rise of
    // 0.04 m gives 0.01 m; a rise of 0.2 m is held to 0.025 m.
    const float inset = std::min(0.25f * rise, 0.025f);
    const engine::Vector3 local = space.InverseTransformPoint(hit.point - hit.normal * inset);
    int column = 0;
    if (!model->TryCell(local, column)) {
        return false;
    }
    const int layer = model->FindLayer(column, local.y);
    if (layer < 0 || model->LayerCounts()[static_cast<std::size_t>(layer)] < 1) {
        return false;
    }
    target = space.TransformPoint(model->LayerCenter(layer)) + engine::Vec3::Up * 0.04f;
    return true;
}

bool ToolTechniques::TryGetTwoHandedTarget(engine::Vector3& target) {
    if (_context.tools.ToolTuning().empty() || _context.tools.CurrentTool().id != ToolId::Hands) {
        return false;
    }
    return TryGetAimedCoinTarget(_context.tools.GetEffectiveTool(ToolId::Hands), target);
}

// Success and fumble both start a cooldown, of different lengths. The duration is kept beside the
// ready time because the readout passes on both.
void ToolTechniques::StartTwoHandedCooldown(float now, bool fumbled) {
    const float duration =
        fumbled ? _context.run->Tools().TwoHandedFumbleCooldown() : _context.run->Tools().TwoHandedCooldown();
    _twoHandedCooldownDuration = duration;
    _twoHandedReady = now + duration;
}

// Works in three phases: the press fixes the target and the start time, each held frame checks
// that the target can still be reached, and the release is judged against the sweet window. The
// target stays where the press put it, even if the aim moves on.
bool ToolTechniques::HandleTwoHandedTechnique(float now, bool pressed, bool held, bool released) {
    if (_context.run == nullptr || _context.camera == nullptr || _context.coinField == nullptr ||
        _context.tools.ToolTuning().empty() || _context.tools.CurrentTool().id != ToolId::Hands ||
        !_context.run->Tools().TwoHandedTechniqueUnlocked() || _context.tools.ToolUseBlockedByDeposit()) {
        return false;
    }
    if (pressed && now >= _twoHandedReady && now >= _context.tools.NextUseTime() && !_context.run->IsCarryFull()) {
        // A press that misses the gold starts nothing and costs nothing; returning false leaves
        // the frame to the ordinary hands.
        if (!TryGetTwoHandedTarget(_twoHandedTarget)) {
            _context.tools.SetEquipmentMessage("Aim at gold to set your grip");
            return false;
        }
        _twoHandedStarted = now;
        _twoHandedCharging = true;
        _lastTwoHandedCoins = 0;
    }
    if (!_twoHandedCharging) {
        return false;
    }
    const auto dropStreak = [this] {
        _twoHandedCharging = false;
        _twoHandedStreak = 0;
        _twoHandedLastSuccess = -Infinity;
    };
    // Losing the hold without a release edge ends the charge and the streak, but unlike a fumble
    // it starts no cooldown and leaves the master grip alone.
    if (!held && !released) {
        dropStreak();
        return false;
    }
    const ToolDefinition hands = _context.tools.GetEffectiveTool(ToolId::Hands);
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    // Checked on the release frame too, and before the timing, so a well-timed release fails if
    // the player has moved out of reach or something blocks the way. The slack is added to the
    // reach so that small movements do not break the grip.
    if (engine::Vec3::Distance(eye, _twoHandedTarget) > hands.reach + GripSlack ||
        !_context.tools.Flights().ClearPath(eye, _twoHandedTarget)) {
        dropStreak();
        StartTwoHandedCooldown(now, true);
        _context.tools.SetEquipmentMessage("Two-handed grip lost");
        _context.run->Tools().ResetMasterGrip();
        return true;
    }
    if (!released) {
        return true;
    }
    _twoHandedCharging = false;
    const float elapsed = now - _twoHandedStarted;
    // Both edges of the window are widened by the slack: a window from 0.6 to 0.8 s accepts
    // releases from 0.5999 to 0.8001 s.
    if (elapsed + TimingTolerance < _context.run->Tools().TwoHandedSweetStart() ||
        elapsed > _context.run->Tools().TwoHandedSweetEnd() + TimingTolerance) {
        _context.run->Tools().ResetMasterGrip();
        dropStreak();
        StartTwoHandedCooldown(now, true);
        // A mistimed release also locks ordinary use for 0.15 s. The maximum keeps a later time
        // already set from being shortened, here and after a success.
        _context.tools.SetNextUseTime(std::max(_context.tools.NextUseTime(), now + MissLockout));
        MenuAudio::Error();
        return true;
    }
    const bool persistent = _context.run->Tools().PersistentMasterGrip();
    // With the persistent skill the streak is the stored bonus level and time does not matter.
    // Otherwise it counts successes that follow each other within the window: the first gives 0,
    // then 1, 2 and 3, where it stays; a gap that is too long returns it to 0.
    if (persistent) {
        _twoHandedStreak = _context.run->Tools().MasterGripBonusLevel();
    } else if (_context.run->Tools().TwoHandedComboBonus() > 0.0f) {
        _twoHandedStreak =
            now - _twoHandedLastSuccess <= ToolSkills::TwoHandedStreakWindow ? std::min(_twoHandedStreak + 1, 3) : 0;
        _twoHandedLastSuccess = now;
    }
    const float radius = _context.run->Tools().TwoHandedPickupRadius();
    const int budget = _context.run->Tools().TwoHandedCoinBudget(hands, _twoHandedStreak);
    // Only the radius of the copy changes; the unchanged `hands` row goes to the pickup effects
    // further down.
    ToolDefinition grip = hands;
    grip.radius = radius;
    _context.tools.Flights().StartUseFeedback();
    _lastTwoHandedCoins =
        _context.tools.PickupEffects().CollectProcPocket(_twoHandedTarget, grip, radius, budget, nullptr, true, true);
    StartTwoHandedCooldown(now, false);
    const float recovery = _context.run->Tools().TwoHandedRecovery();
    _context.tools.SetNextUseTime(std::max(_context.tools.NextUseTime(), now + recovery));
    _context.tools.RecordToolAction(ToolId::Hands);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    // By now the cooldown, the recovery and the action have been charged, so a well-timed grip
    // that gathers nothing still costs them. It also resets the master grip and shows no
    // particles, ring or label.
    if (_lastTwoHandedCoins == 0) {
        _context.run->Tools().ResetMasterGrip();
        return true;
    }
    _context.tools.PickupEffects().MasteryParticles().Excavation(_twoHandedTarget, radius, true);
    _context.tools.Effects().ShowGroundShockwave(_twoHandedTarget, radius);
    _context.run->Tools().RecordHandPickup(_lastTwoHandedCoins, now, recovery);
    _context.tools.PickupEffects().ResolvePickupEffects(_twoHandedTarget, hands, _lastTwoHandedCoins, now);
    // The timed streak is shown one higher than it is stored, so the second success in a row reads
    // STREAK 2 and the first shows no streak. The persistent level is read again here, after the
    // pickup has been recorded.
    const int level =
        persistent ? _context.run->Tools().MasterGripBonusLevel() : (_twoHandedStreak > 0 ? _twoHandedStreak + 1 : 0);
    const std::string streak = level > 0 ? engine::Invariant::Format(" · STREAK {0}", level) : std::string();
    _context.tools.PickupEffects().ShowProcWidget(
        engine::Invariant::Format("PERFECT GRIP{0}\n+{1:N0}", streak, _lastTwoHandedCoins), _twoHandedTarget,
        GripLabelColor, now, 0);
    return true;
}

// Gives the needle and the window as fractions of one span, which runs past the window's end by
// the tail. With a window of 0.6 to 0.8 s and a tail of, say, 0.2 s, the span is 1 s and a hold of
// 0.5 s puts the needle at 0.5. On false all three are 0.
bool ToolTechniques::TryGetTwoHandedTiming(float& needle, float& sweetStart, float& sweetEnd) const {
    needle = sweetStart = sweetEnd = 0.0f;
    if (!_twoHandedCharging || _context.run == nullptr || _context.tools.ToolTuning().empty() ||
        _context.tools.CurrentTool().id != ToolId::Hands) {
        return false;
    }
    const float span = _context.run->Tools().TwoHandedSweetEnd() + ToolSkills::TwoHandedTimingTail;
    // The needle reads the game clock while the start came from the caller's `now`, so the
    // handlers must be given that same clock.
    needle = engine::Mathf::Clamp01((_context.Now() - _twoHandedStarted) / span);
    sweetStart = engine::Mathf::Clamp01(_context.run->Tools().TwoHandedSweetStart() / span);
    sweetEnd = engine::Mathf::Clamp01(_context.run->Tools().TwoHandedSweetEnd() / span);
    return true;
}

int ToolTechniques::FirePowerScoop(float now) {
    // A full bag is turned away before any cooldown is set, so the attempt costs nothing.
    if (_context.run == nullptr || _context.run->IsCarryFull()) {
        return 0;
    }
    const ToolDefinition shovel = _context.tools.GetEffectiveTool(ToolId::Shovel);
    _powerScoopReady = now + _context.run->Tools().PowerScoopCooldown();
    // The recovery is a factor on the shovel's interval, not seconds: 1.5 with an interval of 0.4
    // s blocks the tool for 0.6 s.
    _context.tools.SetNextUseTime(now + _context.run->Tools().PowerScoopRecovery() * shovel.interval);
    // The coin figure multiplies the strength, so 2.5 with a strength of 20 gives 50; the floor of
    // 1 keeps a weak shovel from getting an empty budget.
    const int budget = std::max(
        1, engine::Mathf::RoundToInt(_context.run->Tools().PowerScoopCoins() * static_cast<float>(shovel.strength)));
    const float width = _context.run->Tools().PowerScoopWidth();
    _context.tools.Flights().StartUseFeedback();
    _context.tools.RecordToolAction(ToolId::Shovel);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    const engine::Ray aim = _context.Aim();
    engine::RaycastHit hit;
    // This cast only locates the effects; the collection below follows the aim ray itself. It runs
    // before the coins are taken, while the surface the player aimed at is still in place.
    const bool aimed =
        _context.camera != nullptr && _context.casts->CastPickup(_context.Body(), aim, shovel.reach, hit);
    ToolDefinition wide = shovel;
    wide.radius = shovel.radius * width;
    wide.strength = budget;
    const int coins = _context.tools.Collection().CollectSpecialRay(aim, wide, budget, 0, true);
    if (coins > 0 && aimed) {
        _context.tools.PickupEffects().MasteryParticles().Excavation(hit.point + hit.normal * 0.04f, wide.radius,
                                                                     false);
    }
    // Without a hit, the pickup effects are placed at the end of the shovel's reach along the aim.
    const engine::Vector3 point = aimed ? hit.point + hit.normal * 0.025f : aim.GetPoint(shovel.reach);
    _context.run->Tools().RecordHandPickup(coins, now, shovel.interval);
    _context.tools.PickupEffects().ResolvePickupEffects(point, shovel, coins, now);
    return coins;
}

// Each condition that can refuse the pulse comes before the cooldown is set, so a poor aim, a
// blocked path or a failed schedule can be retried at once. The shared next-use time is left alone
// because the magnet's pull goes on beside the pulse.
bool ToolTechniques::TryMagnetPulse(float now) {
    if (_context.run == nullptr || _context.camera == nullptr || _context.coinField == nullptr ||
        _context.tools.ToolTuning().empty() || _context.tools.CurrentTool().id != ToolId::Magnet ||
        !_context.run->Tools().MagnetPulseUnlocked() || now < _magnetPulseReady || _context.run->IsCarryFull() ||
        _context.tools.ToolUseBlockedByDeposit()) {
        return false;
    }
    const ToolDefinition magnet = _context.tools.GetEffectiveTool(ToolId::Magnet);
    engine::Vector3 target;
    if (!_context.coinField->UsesGranularPile() || !TryGetAimedCoinTarget(magnet, target)) {
        _context.tools.SetEquipmentMessage("Aim at gold within magnet reach");
        return false;
    }
    if (!_context.tools.Flights().ClearPath(_context.camera->GetTransform().Position(), target)) {
        return false;
    }
    if (!_context.tools.PickupEffects().ScheduleLightning(target, magnet,
                                                          _context.run->Tools().MagnetPulseEffects(magnet), true)) {
        return false;
    }
    _magnetPulseReady = now + _context.run->Tools().MagnetPulseCooldown();
    _context.tools.RecordToolAction(ToolId::Magnet);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    return true;
}

// Unlike the scoop, the leap starts by itself when the charge is full and the button is still
// down; letting go earlier abandons it.
bool ToolTechniques::HandleJackhammer(float now, bool pressed, bool held, bool released) {
    if (_context.tools.ToolUseBlockedByDeposit()) {
        _powerCharging = false;
        return false;
    }
    // While the leap is under way each frame is claimed, so the shovel does not dig in mid-air.
    // The landing or a cancel clears the flag.
    if (_jackhammerRunning) {
        return true;
    }
    // Covers an idle shovel as well as an abandoned charge. Only the latter pays the 0.2 s lockout
    // and claims the frame; otherwise false leaves the shovel to its ordinary use.
    if (!held || released || _context.run->IsCarryFull()) {
        const bool charging = _powerCharging;
        _powerCharging = false;
        _jackhammerRunning = false;
        if (charging) {
            _context.tools.SetNextUseTime(std::max(_context.tools.NextUseTime(), now + AbandonedChargeLockout));
        }
        return charging;
    }
    // A new press edge is needed for each leap, so keeping the button down after a landing does
    // not charge another.
    if (pressed && now >= _context.tools.NextUseTime() && now >= _jackhammerReady) {
        _powerChargeStarted = now;
        _powerCharging = true;
    }
    if (!_powerCharging) {
        return false;
    }
    if (now - _powerChargeStarted + TimingTolerance < ShovelChargeSeconds) {
        return true;
    }
    _powerCharging = false;
    _lastJackhammerCoins = 0;
    const ToolDefinition shovel = _context.tools.GetEffectiveTool(ToolId::Shovel);
    const engine::Transform& eye = _context.camera->GetTransform();
    const engine::Ray aim = _context.Aim();
    engine::RaycastHit hit;
    engine::Vector3 target;
    // The leap may be aimed at any surface this cast hits, gold or not, and far beyond the
    // shovel's reach. The target sits 4 cm off that surface.
    if (_context.casts->Cast(_context.Body(), aim, LeapAimRange, engine::QueryTriggerInteraction::Ignore, hit, 0.0f,
                             false, false)) {
        target = hit.point + hit.normal * 0.04f;
    } else {
        // With nothing hit, the target lies ahead of the eye at the height of the feet. The
        // forward vector keeps its tilt, so looking up shortens the leap: at 60 degrees it is 12.5
        // m instead of 25.
        const engine::Vector3 forward = engine::Vec3::Normalize(eye.Forward());
        const engine::Transform& self = _context.Body();
        float feet = self.Position().y;
        if (const auto* capsule = _context.Player().GetComponent<engine::CharacterController>()) {
            // The bottom of the capsule: a body at height 1, a centre of 0 and a capsule 1.8 m
            // tall put the feet at 0.1.
            feet = self.Position().y + capsule->Center().y - capsule->Height() * 0.5f;
        }
        target = {eye.Position().x + LeapMissDistance * forward.x, feet,
                  eye.Position().z + LeapMissDistance * forward.z};
    }
    // Must be set before the impact can be resolved, which returns at once without it; the branch
    // with no body resolves it right here, with a drop of 0.
    _jackhammerRunning = true;
    _jackhammerReady = now + _context.run->Tools().JackhammerCooldown();
    _context.tools.SetNextUseTime(now + std::max(shovel.interval, ShovelChargeSeconds));
    FirstPersonController* body = _context.Motion();
    if (body == nullptr) {
        ResolveJackhammerImpact(target, now, 0.0f);
    } else if (!body->BeginJackhammerLeap(target)) {
        // No landing will follow a refused leap, and with the flag left set the handler would go
        // on claiming frames.
        _jackhammerRunning = false;
    }
    return true;
}

// Digs the crater once per leap. The flag is cleared before the other checks, so landing with
// another tool in hand, a full bag or a blocked deposit still ends the leap, only without coins or
// effects.
void ToolTechniques::ResolveJackhammerImpact(const engine::Vector3& point, float now, float drop) {
    if (!_jackhammerRunning) {
        return;
    }
    _jackhammerRunning = false;
    _lastJackhammerDrop = std::max(0.0f, drop);
    if (_context.run == nullptr || _context.tools.ToolTuning().empty() ||
        _context.tools.CurrentTool().id != ToolId::Shovel || _context.tools.ToolUseBlockedByDeposit() ||
        _context.run->IsCarryFull()) {
        return;
    }
    const ToolDefinition shovel = _context.tools.GetEffectiveTool(ToolId::Shovel);
    // The pause is counted anew from the landing; the one set at take-off may have run out in the
    // air.
    _context.tools.SetNextUseTime(now + std::max(shovel.interval, ShovelChargeSeconds));
    const int budget = _context.run->Tools().JackhammerCoinBudget(shovel, _lastJackhammerDrop);
    const float radius = _context.run->Tools().JackhammerRadius(shovel, _lastJackhammerDrop);
    const float depth = _context.run->Tools().JackhammerDepth(_lastJackhammerDrop);
    _context.tools.Flights().StartUseFeedback();
    // A fall that digs 0.5 m deep at a point of height 2 sets the floor at 1.46. The scope object
    // needs its name: an unnamed temporary would be destroyed at once, before the collection
    // below.
    const CraterFloorScope floor(_context.tools.PickupEffects().CraterFloor(), point.y - 0.04f - depth);
    // The label goes where the player is looking, or 3 m ahead if the cast finds nothing, and not
    // to the crater point. It is worked out before the coins are taken, against the pile as it
    // still stands.
    engine::Vector3 labelPoint = point;
    if (_context.camera != nullptr) {
        const engine::Ray aim = _context.Aim();
        engine::RaycastHit hit;
        labelPoint = _context.casts->CastPickup(_context.Body(), aim, LeapAimRange, hit)
                         ? hit.point + hit.normal * 0.04f
                         : aim.GetPoint(3.0f);
    }
    ToolDefinition crater = shovel;
    crater.radius = radius;
    _lastJackhammerCoins =
        _context.tools.PickupEffects().CollectProcPocket(point, crater, radius, budget, nullptr, true, false);
    _context.tools.RecordToolAction(ToolId::Shovel);
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
    _context.tools.PickupEffects().MasteryParticles().Excavation(point, radius, true);
    _context.tools.Effects().ShowGroundShockwave(point, radius);
    // A multiplier of 1 gives a shake of 0.55 and a sound strength of 24; a multiplier of 2 gives
    // 0.75 and 34.
    const float multiplier = ToolSkills::JackhammerFallMultiplier(_lastJackhammerDrop);
    if (FirstPersonController* body = _context.Motion()) {
        body->PlaySlamImpact(0.55f + 0.2f * (multiplier - 1.0f));
    }
    if (_context.audio != nullptr) {
        _context.audio->PlayPileImpact(24.0f + 10.0f * (multiplier - 1.0f));
    }
    // An empty crater still shows its ring, particles and shake, but records no pickup and gets no
    // label.
    if (_lastJackhammerCoins < 1) {
        return;
    }
    _context.run->Tools().RecordHandPickup(_lastJackhammerCoins, now, 0.35f);
    _context.tools.PickupEffects().ResolvePickupEffects(point, shovel, _lastJackhammerCoins, now);
    // Up to 1.05 the figure would round to about 1.0, so the plain caption is used; 1.5 reads
    // "1.5x DROP".
    const std::string caption =
        multiplier > 1.05f ? engine::Invariant::Format("JACKHAMMER · {0:0.0}x DROP", multiplier) : "JACKHAMMER";
    _context.tools.PickupEffects().ShowProcWidget(
        engine::Invariant::Format("{0}\n+{1:N0}", caption, _lastJackhammerCoins), labelPoint, JackhammerLabelColor, now,
        0);
}

// The full cancel: charges, streak, leap and the skills' hand rhythm all end. Cooldowns already
// running are kept, so cancelling does not win back a move early.
void ToolTechniques::CancelProficiencyGestures() {
    _powerCharging = false;
    _twoHandedCharging = false;
    _twoHandedStreak = 0;
    _twoHandedLastSuccess = -Infinity;
    _lastTwoHandedCoins = 0;
    CancelSignatureActions();
    if (_context.run != nullptr) {
        _context.run->Tools().ResetHandRhythm();
    }
}

void ToolTechniques::CancelSignatureActions() {
    // The body's motion is cancelled only if a leap of this class is under way, so the flag must
    // be read here before it is cleared at the end.
    if (_jackhammerRunning) {
        if (FirstPersonController* body = _context.Motion()) {
            body->CancelToolMotion();
        }
    }
    _context.tools.Ghosts().HideGhostHands();
    _context.tools.Bank().ResetPocketDeposit();
    _jackhammerRunning = false;
}

// The lighter cancel: charges and streak end, while a leap in the air goes on to its landing.
void ToolTechniques::InterruptCharges() {
    _twoHandedCharging = false;
    _powerCharging = false;
    _twoHandedStreak = 0;
}

// A ready time of 0 lies at or before the present on the game clock, so these moves can be used at
// once.
void ToolTechniques::ResetTechniqueCooldowns() {
    _twoHandedReady = 0.0f;
    _twoHandedCooldownDuration = 0.0f;
    _powerScoopReady = 0.0f;
    _magnetPulseReady = 0.0f;
}

float ToolTechniques::PowerScoopCharge() const {
    if (!_powerCharging || _context.run == nullptr) {
        return 0.0f;
    }
    // The fraction stops at 1, so holding on past the full charge changes nothing: 0.3 s of a 0.6
    // s charge gives 0.5.
    return engine::Mathf::Clamp01((_context.Now() - _powerChargeStarted) /
                                  _context.run->Tools().PowerScoopChargeTime());
}

float ToolTechniques::JackhammerCooldownRemaining() const {
    return std::max(0.0f, _jackhammerReady - _context.Now());
}

// Ready and start times are passed as points on the game clock, not as seconds left, so the reader
// has to compare them with the current time.
void ToolTechniques::Readout(ToolReadoutState& state) const {
    state.magnetPulseReady = _magnetPulseReady;
    state.jackhammerRunning = _jackhammerRunning;
    state.jackhammerReady = _jackhammerReady;
    state.powerCharging = _powerCharging;
    state.powerChargeStarted = _powerChargeStarted;
    state.powerScoopReady = _powerScoopReady;
    state.twoHandedCharging = _twoHandedCharging;
    state.twoHandedReady = _twoHandedReady;
    state.twoHandedCooldownDuration = _twoHandedCooldownDuration;
}

} // namespace velmora
