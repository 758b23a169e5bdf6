/*
 * Answers what each learned node makes of a single tool value, and keeps the two live streaks.
 * Pickups write the rhythm count with its deadline and successful pulls write the grip level;
 * readers go through HandRhythmStacks and MasterGripBonusLevel, which hide a count that has
 * expired or isn't unlocked. These values feed the tool-skill pass and the pickup effects, and the
 * two-handed radius calls back into that pass. In tiered values the strongest node is tested
 * first, so the order of the checks decides the result.
 */
#include "run/ToolSkills.h"

#include "run/GameProgressManager.h"
#include "run/RunSkillNodes.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillBonuses.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// The tools' values that the learned skills give: ghost hands and rhythm, the two-handed grab and master grip, the
// power scoop, jackhammer and magnet pulse, heavy strike and lightning.

namespace velmora {

namespace Node = RunSkillNodes;

namespace {

// The two-handed grab recovers faster with every tool-speed bonus, by at most half again.
float TwoHandedSpeed(const SkillBonuses& b) {
    // Half the summed growth is the square root of the speed the tool-skill pass gets from the
    // same bonuses. A sum of 0.4 gives exp(0.2), about 1.22, so the 4.5 s cooldown falls to about
    // 3.7 s; at the 1.5 cap it is 3 s.
    const float speed =
        std::exp(0.5f * (b.HandSpeedGrowth + b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth));
    return std::clamp(speed, 1.0f, 1.5f);
}

} // namespace

// ----- Ghost hands and hand rhythm -------------------------------------------------------------------------------

bool ToolSkills::GhostHandsUnlocked() const {
    return Has(Node::GhostHands);
}

bool ToolSkills::GhostHandsSearch() const {
    return Has(Node::GhostHandsSearch);
}

std::int32_t ToolSkills::GhostHandCount() const {
    // Without the basic node the later ones add no hands.
    if (!Has(Node::GhostHands)) {
        return 0;
    }
    // The sixth hand lasts only while the streak is full. When the rhythm lapses, the count falls
    // back to the tiers below, so callers should read it again instead of storing it.
    if (Has(Node::SixthGhostHand) && HandRhythmStacks() == MaximumHandRhythmStacks) {
        return 6;
    }
    if (Has(Node::GhostHandsSearch)) {
        return 5;
    }
    return Has(Node::ThreeGhostHands) ? 3 : 1;
}

// Strength 10 at a 1 s interval without bonuses gives 10 * 1.2 * 0.6 = 7.2, so 7 coins; another
// tool's row gives 5.04, so 5. The square root lets a faster row raise each grab, but by less than
// its gain in speed. The interval is a divisor and must be above zero.
std::int32_t ToolSkills::GhostCoinsPerGrab(const ToolDefinition& hands) const {
    const float share = hands.id == ToolId::Hands ? 1.0f : 0.7f;
    const float grab = std::exp(Bonuses().GhostPowerGrowth) * (static_cast<float>(hands.strength) * 1.2f * share) *
                       0.6f / std::sqrt(hands.interval);
    return std::max(1, engine::Mathf::FloorToInt(grab));
}

bool ToolSkills::FlowStateUnlocked() const {
    return Has(Node::FlowState);
}

// Expiry happens on reading: the stored count stays behind after the deadline and is simply
// ignored. Read stacks through this method, not the field. At the exact deadline the streak is
// already over.
std::int32_t ToolSkills::HandRhythmStacks() const {
    return Now() < _handRhythmUntil ? _handRhythmStacks : 0;
}

float ToolSkills::CurrentHandRhythmSpeedPerStack() const {
    return Has(Node::FlowState) ? HandRhythmSpeedPerStack : 0.0f;
}

bool ToolSkills::KeepRollingUnlocked() const {
    return Has(Node::KeepRolling);
}

float ToolSkills::FlowSpeedBonus(ToolId tool, std::int32_t stacks) const {
    float share = _run.UsesV11Balance() ? 0.5f : 1.0f / 3.0f;
    if (tool == ToolId::Hands) {
        share = 1.0f;
    } else if (tool == ToolId::Cyclone) {
        share = 0.0f;
    }
    return share * CurrentHandRhythmSpeedPerStack() *
           static_cast<float>(std::clamp(stacks, 0, MaximumHandRhythmStacks));
}

void ToolSkills::RecordHandPickup(std::int32_t amount, float now, float pickupInterval) {
    const bool flow = Has(Node::FlowState);
    const bool keepRolling = Has(Node::KeepRolling);
    if (flow && amount > 0) {
        // A pickup before the deadline extends the streak; a late one starts again at 1, whatever
        // count is still stored.
        const std::int32_t stacks = now < _handRhythmUntil ? _handRhythmStacks + 1 : 1;
        _handRhythmStacks = std::min(stacks, MaximumHandRhythmStacks);
        // The tool's own interval is part of the deadline, so a slow tool can still keep the
        // rhythm. A pickup at 10 s with a 0.4 s interval lasts until 10.9 s, or 11.9 s with keep
        // rolling.
        _handRhythmUntil = now + std::max(0.0f, pickupInterval) + (keepRolling ? 1.5f : 0.5f);
        return;
    }
    // An empty pickup leaves the streak and its deadline untouched when both nodes are learned.
    // Otherwise it ends the streak.
    if (flow && keepRolling) {
        return;
    }
    ResetHandRhythm();
}

void ToolSkills::InterruptHandRhythm() {
    if (!Has(Node::KeepRolling)) {
        ResetHandRhythm();
    }
}

// Clearing the deadline as well makes the next pickup start at one stack.
void ToolSkills::ResetHandRhythm() {
    _handRhythmStacks = 0;
    _handRhythmUntil = 0.0f;
}

// ----- Two-handed grab and master grip ---------------------------------------------------------------------------

bool ToolSkills::TwoHandedTechniqueUnlocked() const {
    return Has(Node::TwoHandedTechnique);
}

// Charge-speed bonuses bring the sweet spot forward, but no earlier than 0.3 s.
float ToolSkills::TwoHandedSweetStart() const {
    return std::max(0.3f, BaseTwoHandedSweetStart - Bonuses().TwoHandedChargeSpeed);
}

// Success makes the timing harder: each grip level takes 0.01 s, so level 6 without bonuses leaves
// 0.14 - 0.06 = 0.08 s. TwoHandedSweetEnd moves with it.
float ToolSkills::TwoHandedSweetWindow() const {
    return BaseTwoHandedSweetWindow + Bonuses().TwoHandedWindow -
           MasterGripWindowReductionPerLevel * static_cast<float>(MasterGripBonusLevel());
}

float ToolSkills::TwoHandedSweetEnd() const {
    return TwoHandedSweetStart() + TwoHandedSweetWindow();
}

// Returning zero first keeps bag bonuses from counting before the technique is learned. The base
// share is a tenth as large under v1.1 balance.
float ToolSkills::TwoHandedBagFraction() const {
    if (!Has(Node::TwoHandedTechnique)) {
        return 0.0f;
    }
    return (_run.UsesV11Balance() ? 0.025f : 0.25f) + Bonuses().TwoHandedBagFraction;
}

float ToolSkills::TwoHandedRecovery() const {
    return std::max(0.15f, 0.8f - Bonuses().TwoHandedRecovery);
}

float ToolSkills::TwoHandedCooldown() const {
    return 4.5f / TwoHandedSpeed(Bonuses());
}

float ToolSkills::TwoHandedFumbleCooldown() const {
    return 1.5f / TwoHandedSpeed(Bonuses());
}

float ToolSkills::TwoHandedComboBonus() const {
    return std::max(0.0f, Bonuses().TwoHandedCombo);
}

// Both the ruleset and the node are needed. The level's maximum, reading, raising and restoring
// all depend on this check.
bool ToolSkills::PersistentMasterGrip() const {
    return _run.UsesV11Balance() && Has(Node::PersistentMasterGrip);
}

std::int32_t ToolSkills::MasterGripMaximumLevel() const {
    if (!PersistentMasterGrip()) {
        return 0;
    }
    return Has(Node::MasterGripDepth) ? 6 : 3;
}

// Hides a stored count when persistent grip isn't available, so the multipliers fall back to 1 and
// the sweet window to its full length.
std::int32_t ToolSkills::MasterGripBonusLevel() const {
    return PersistentMasterGrip() ? _masterGripSuccesses : 0;
}

// Level 3 with a combo bonus of 0.1 gives 1.3.
float ToolSkills::MasterGripMultiplier() const {
    return 1.0f + static_cast<float>(MasterGripBonusLevel()) * TwoHandedComboBonus();
}

float ToolSkills::MasterGripRadiusMultiplier() const {
    // Only v1.2 balance widens the pull with the level, up to 1.3 times at level 6.
    return 1.0f + static_cast<float>(MasterGripBonusLevel()) * (_run.UsesV12Balance() ? 0.05f : 0.0f);
}

// Allows half a bag beyond the normal capacity, rounded down: a capacity of 101 gives 151. The
// run's coin goal is the upper limit.
std::int32_t ToolSkills::MasterGripCarryLimit() const {
    return std::min(GameProgressManager::TotalCoinGoal,
                    engine::Mathf::FloorToInt(1.5f * static_cast<float>(_run.CarryCapacity())));
}

float ToolSkills::TwoHandedPickupRadius() const {
    // Setting the id is enough, because the pass supplies the hand radius itself and the rest of
    // the row isn't used here.
    ToolDefinition hands;
    hands.id = ToolId::Hands;
    // Under v1.2 balance the ghost hands' extra radius is left out. Without other bonuses the pull
    // then reaches 0.22 * 10 = 2.2 m, while under the other rulesets learned ghost hands make it
    // at least 5 m.
    const ToolDefinition row = ApplyToolSkills(hands, HandRhythmStacks(), false, nullptr, _run.UsesV12Balance(), false);
    return row.radius * 10.0f * std::exp(Bonuses().TwoHandedRadiusGrowth) * MasterGripRadiusMultiplier();
}

std::int32_t ToolSkills::TwoHandedCoinBudget(const ToolDefinition& hands, std::int32_t streak) const {
    // Takes the better of hand strength and bag share. With strength 10, capacity 1000 and no
    // bonuses, that is 80 against 25 under v1.1 balance, so 80, and 80 against 250 otherwise, so
    // 250.
    float budget = std::max((8.0f + Bonuses().TwoHandedPower) * static_cast<float>(hands.strength),
                            TwoHandedBagFraction() * static_cast<float>(_run.CarryCapacity()));
    // A streak of 3 with a combo bonus of 0.1 turns 80 coins into 104.
    if (streak > 0) {
        budget *= 1.0f + TwoHandedComboBonus() * static_cast<float>(streak);
    }
    // The carry limit comes after the streak bonus, so a long streak can't raise one pull above
    // what the bag may hold.
    if (PersistentMasterGrip()) {
        budget = std::min(budget, static_cast<float>(MasterGripCarryLimit()));
    }
    return std::clamp(engine::Mathf::RoundToInt(budget), 0, GameProgressManager::TotalCoinGoal);
}

void ToolSkills::RecordMasterGripSuccess() {
    if (PersistentMasterGrip()) {
        _masterGripSuccesses = std::min(_masterGripSuccesses + 1, MasterGripMaximumLevel());
    }
}

void ToolSkills::ResetMasterGrip() {
    _masterGripSuccesses = 0;
}

// The run's ruleset and learned skills must be in place first, because the level is clamped
// against them. A saved level of 5 becomes 3 without the depth node, and 0 if persistent grip
// isn't available yet.
void ToolSkills::RestoreMasterGrip(std::int32_t level) {
    _masterGripSuccesses = PersistentMasterGrip() ? std::clamp(level, 0, MasterGripMaximumLevel()) : 0;
}

// ----- Power scoop, jackhammer, magnet pulse ---------------------------------------------------------------------

bool ToolSkills::PowerScoopUnlocked() const {
    return Has(Node::PowerScoop);
}

float ToolSkills::PowerScoopCooldown() const {
    return _run.UsesV12Balance() ? V12PowerScoopCooldown : 6.0f;
}

float ToolSkills::PowerScoopCoins() const {
    return _run.UsesV12Balance() ? V12PowerScoopCoins : 3.0f;
}

bool ToolSkills::JackhammerUnlocked() const {
    return Has(Node::Jackhammer);
}

float ToolSkills::JackhammerCooldown() const {
    // The second power node sets its own cooldown, so the refit's 3 s reduction is not taken off
    // again. The steps are 12, 9 and 7 s under v1.2 balance, and 14, 11 and 9 s otherwise.
    if (Has(Node::JackhammerPowerSecond)) {
        return _run.UsesV12Balance() ? 7.0f : 9.0f;
    }
    const float base = _run.UsesV12Balance() ? V12JackhammerCooldown : 14.0f;
    return Has(Node::JackhammerRefit) ? base - 3.0f : base;
}

// Multiplies the coins of a landing in JackhammerCoinBudget. A higher tier replaces the lower one
// instead of adding to it.
float ToolSkills::JackhammerPower() const {
    if (Has(Node::JackhammerPowerSecond)) {
        return 120.0f;
    }
    if (Has(Node::JackhammerPowerFirst)) {
        return 80.0f;
    }
    return Has(Node::JackhammerRefit) ? 40.0f : 20.0f;
}

// Uses the same tier order as JackhammerPower; JackhammerDepth then scales the result by the fall.
float ToolSkills::JackhammerLayerDepth() const {
    if (Has(Node::JackhammerPowerSecond)) {
        return 3.0f;
    }
    if (Has(Node::JackhammerPowerFirst)) {
        return 2.25f;
    }
    return Has(Node::JackhammerRefit) ? 1.5f : 0.8f;
}

bool ToolSkills::MagnetPulseUnlocked() const {
    return Has(Node::MagnetPulse);
}

// Used twice by MagnetPulseEffects: as a multiple of the tool's strength and as a tenth per batch
// on the chain coins.
std::int32_t ToolSkills::MagnetPulseBatches() const {
    if (Has(Node::PulseBatchSecond)) {
        return 20;
    }
    if (Has(Node::PulseBatchFirst)) {
        return 14;
    }
    return Has(Node::WidePulse) ? 10 : 4;
}

// Both nodes give 2.5 * 1.25 = 3.125. MagnetPulseEffects repeats these factors for the chain
// radius, so a change here has to be made there too.
float ToolSkills::MagnetPulseRadius() const {
    return (Has(Node::WidePulse) ? 2.5f : 2.0f) * (Has(Node::PulseRadiusFiller) ? 1.25f : 1.0f);
}

float ToolSkills::MagnetPulseCooldown() const {
    // The second batch node also sets the shortest cooldown, whether or not quick pulse is
    // learned.
    if (Has(Node::PulseBatchSecond)) {
        return 3.0f;
    }
    return Has(Node::QuickPulse) ? 4.0f : 6.0f;
}

// ----- Heavy strike and lightning --------------------------------------------------------------------------------

bool ToolSkills::HeavyStrikeUnlocked() const {
    return Has(Node::HeavyStrike);
}

bool ToolSkills::AftershockUnlocked() const {
    return Has(Node::Aftershock);
}

bool ToolSkills::DeepImpactUnlocked() const {
    return Has(Node::DeepImpact);
}

bool ToolSkills::WorldBreakerUnlocked() const {
    return Has(Node::WorldBreaker);
}

bool ToolSkills::StaticDischargeUnlocked() const {
    return Has(Node::StaticDischarge);
}

bool ToolSkills::ExtendedChainUnlocked() const {
    return Has(Node::ExtendedChain);
}

bool ToolSkills::SuperconductorUnlocked() const {
    return Has(Node::Superconductor);
}

bool ToolSkills::ChainStormUnlocked() const {
    return Has(Node::ChainStorm);
}

float ToolSkills::LightningChance() const {
    // EffectChance is shared with heavy strike, so it raises both. Bonuses of 0.2 and 0.3 would
    // make 0.82, which the clamp cuts to 0.75.
    return std::clamp(0.32f + Bonuses().ChainChance + Bonuses().EffectChance, 0.0f, 0.75f);
}

float ToolSkills::ChainContinueChance() const {
    // The specialty node improves the continue chance and the forks; the number of jumps doesn't
    // depend on it.
    if (Has(Node::ChainSpecialty)) {
        return 0.8f;
    }
    if (ChainStormUnlocked()) {
        return 0.65f;
    }
    return ExtendedChainUnlocked() ? 0.45f : 0.25f;
}

std::int32_t ToolSkills::ChainJumps() const {
    if (ChainStormUnlocked()) {
        return 12;
    }
    return ExtendedChainUnlocked() ? 7 : 5;
}

std::int32_t ToolSkills::ChainForks() const {
    if (Has(Node::ChainSpecialty)) {
        return 8;
    }
    if (ChainStormUnlocked()) {
        return 6;
    }
    return SuperconductorUnlocked() ? 3 : 1;
}

std::int32_t ToolSkills::ChainGuarantee() const {
    return ChainStormUnlocked() ? 3 : 6;
}

float ToolSkills::ChainRecoveryForStats(bool temporaryBonuses) const {
    const float base = ChainStormUnlocked() ? 0.4f : 0.85f;
    // An active banked charge halves the wait, from 0.85 to 0.425 s, or from 0.4 to 0.2 s with
    // chain storm. Stats that should ignore timed boosts pass false.
    const float charge = temporaryBonuses && _run.BankedChargeActive() ? 0.5f : 1.0f;
    return base * charge * std::exp(-Bonuses().EffectRecoveryGrowth);
}

// The shovel branch of ApplyToolSkills applies this same limit with its own copy of the bonuses,
// so that a previewed node can raise it.
float ToolSkills::ShovelScoopRadiusCap() const {
    return _run.UsesV11Balance() ? ItemCatalog::MaximumShovelScoopRadius + Bonuses().ShovelRadiusCap
                                 : ItemCatalog::MaximumShovelScoopRadius;
}

} // namespace velmora
