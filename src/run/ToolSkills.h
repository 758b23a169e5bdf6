#pragma once

#include "run/PickupEffectStats.h"

#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include <cstdint>

namespace velmora {

class GameProgressManager;
class SkillDefinition;
struct SkillBonuses;

/// What the learned skills make of the tools, one part of the run state (`GameProgressManager::Tools`): the
/// tool-skill pass over tool rows, the ghost hands and the hand rhythm, the two-handed grab and master grip, the
/// power scoop, jackhammer and magnet pulse, and the heavy strike and lightning pickup effects.
///
/// Every value is computed on each read from the run's learned skills, its summed bonuses, its ruleset and its
/// game clock. It holds only the two live tool streaks: the hand-rhythm stacks and the master-grip level.
class ToolSkills {
public:
    static constexpr float GhostGrabInterval = 0.6f;
    static constexpr std::int32_t V12ShovelStrength = 5;
    static constexpr float V12PowerScoopCoins = 5.0f;
    static constexpr float V12PowerScoopCooldown = 4.0f;
    static constexpr float V12JackhammerCooldown = 12.0f;
    static constexpr float V12PistonCooldown = 9.0f;
    static constexpr float V12SeismicCooldown = 7.0f;
    static constexpr float V12HammerSweepMultiplier = 1.25f;
    /// Metres.
    static constexpr float MaximumJackhammerRadius = 15.0f;
    /// Metres.
    static constexpr float JackhammerLeapRange = 25.0f;
    /// Metres.
    static constexpr float JackhammerTargetRange = 100.0f;
    /// Seconds.
    static constexpr float BaseTwoHandedSweetStart = 0.68f;
    /// Seconds.
    static constexpr float BaseTwoHandedSweetWindow = 0.14f;
    /// Seconds.
    static constexpr float TwoHandedTimingTail = 0.3f;
    /// Seconds.
    static constexpr float TwoHandedStreakWindow = 7.0f;
    /// Seconds of sweet window lost per master-grip level.
    static constexpr float MasterGripWindowReductionPerLevel = 0.01f;
    static constexpr std::int32_t MaximumHandRhythmStacks = 20;
    static constexpr float HandRhythmSpeedPerStack = 0.03f;
    static constexpr float HandFlowBatchPerStack = 0.05f;
    static constexpr float HandFlowRadiusPerStack = 0.01f;

    /// The tool part of `run`, which owns it and outlives it.
    explicit ToolSkills(const GameProgressManager& run) : _run(run) {}
    ToolSkills(const ToolSkills&) = delete;
    ToolSkills& operator=(const ToolSkills&) = delete;

    // ----- Ghost hands and hand rhythm ----------------------------------------------------------------------------

    bool GhostHandsUnlocked() const;
    bool GhostHandsSearch() const;
    std::int32_t GhostHandCount() const;
    /// Coins one ghost hand grabs with the tool row `hands`.
    std::int32_t GhostCoinsPerGrab(const ToolDefinition& hands) const;
    bool FlowStateUnlocked() const;
    /// Live hand-rhythm stacks, 0..20.
    std::int32_t HandRhythmStacks() const;
    float CurrentHandRhythmSpeedPerStack() const;
    bool KeepRollingUnlocked() const;
    /// Speed bonus fraction of `tool` at `stacks` stacks.
    float FlowSpeedBonus(ToolId tool, std::int32_t stacks) const;
    /// A hand pickup of `amount` coins at game time `now` with the tool's `pickupInterval` seconds builds rhythm.
    void RecordHandPickup(std::int32_t amount, float now, float pickupInterval);
    /// Clears the rhythm unless keep rolling is learned.
    void InterruptHandRhythm();
    /// Clears the rhythm.
    void ResetHandRhythm();

    // ----- Two-handed grab and master grip ------------------------------------------------------------------------

    bool TwoHandedTechniqueUnlocked() const;
    /// Seconds.
    float TwoHandedSweetStart() const;
    /// Seconds.
    float TwoHandedSweetWindow() const;
    /// Seconds.
    float TwoHandedSweetEnd() const;
    float TwoHandedBagFraction() const;
    /// Seconds.
    float TwoHandedRecovery() const;
    /// Seconds.
    float TwoHandedCooldown() const;
    /// Seconds.
    float TwoHandedFumbleCooldown() const;
    float TwoHandedComboBonus() const;
    bool PersistentMasterGrip() const;
    std::int32_t MasterGripMaximumLevel() const;
    std::int32_t MasterGripBonusLevel() const;
    float MasterGripMultiplier() const;
    float MasterGripRadiusMultiplier() const;
    /// The most coins the bag may hold after a master-grip pull.
    std::int32_t MasterGripCarryLimit() const;
    /// Metres.
    float TwoHandedPickupRadius() const;
    /// Coins one two-handed pull may take with the row `hands` after `streak` perfect pulls.
    std::int32_t TwoHandedCoinBudget(const ToolDefinition& hands, std::int32_t streak) const;
    /// Raises the master-grip level up to its maximum (with persistent master grip only).
    void RecordMasterGripSuccess();
    void ResetMasterGrip();
    /// Sets the master-grip level of a restored run, within the learned maximum (0 without persistent master grip).
    void RestoreMasterGrip(std::int32_t level);

    // ----- Power scoop, jackhammer, magnet pulse ------------------------------------------------------------------

    bool PowerScoopUnlocked() const;
    /// Seconds.
    float PowerScoopChargeTime() const { return 0.65f; }
    /// Seconds.
    float PowerScoopCooldown() const;
    /// Seconds.
    float PowerScoopRecovery() const { return 1.0f; }
    /// Metres.
    float PowerScoopWidth() const { return 1.5f; }
    float PowerScoopCoins() const;
    bool JackhammerUnlocked() const;
    /// Seconds.
    float JackhammerCooldown() const;
    float JackhammerPower() const;
    /// Metres.
    float JackhammerLayerDepth() const;
    bool MagnetPulseUnlocked() const;
    std::int32_t MagnetPulseBatches() const;
    /// Metres.
    float MagnetPulseRadius() const;
    /// Seconds.
    float MagnetPulseCooldown() const;
    bool MagneticAnchorUnlocked() const { return false; }

    // ----- Heavy strike and lightning -----------------------------------------------------------------------------

    bool HeavyStrikeUnlocked() const;
    bool AftershockUnlocked() const;
    bool DeepImpactUnlocked() const;
    bool WorldBreakerUnlocked() const;
    bool StaticDischargeUnlocked() const;
    bool ExtendedChainUnlocked() const;
    bool SuperconductorUnlocked() const;
    bool ChainStormUnlocked() const;
    /// Chance per ready pickup, 0..0.75.
    float LightningChance() const;
    float ChainContinueChance() const;
    std::int32_t ChainJumps() const;
    std::int32_t ChainForks() const;
    /// Ready pickups within which lightning is certain.
    std::int32_t ChainGuarantee() const;
    /// Seconds; `temporaryBonuses` counts an active banked charge.
    float ChainRecoveryForStats(bool temporaryBonuses) const;
    /// Metres.
    float ShovelScoopRadiusCap() const;

    // ----- Tool skills and pickup effects -------------------------------------------------------------------------

    /// The tool row for play now: base overrides, learned speed, coin, radius and reach effects, live rhythm.
    ToolDefinition ApplyToolSkills(const ToolDefinition& tool) const;
    /// The tool-skill pass at `stacks` rhythm stacks; `halfFull` counts the half-full-bag speed, `preview` adds an
    /// unlearned node as if learned (null: none), `excludeHelperRadius` leaves out the ghost hands' reach and
    /// `temporaryBankBonus` plays the pocket bank at its live cash-flow rate.
    ToolDefinition ApplyToolSkills(const ToolDefinition& tool, std::int32_t stacks, bool halfFull,
                                   const SkillDefinition* preview, bool excludeHelperRadius,
                                   bool temporaryBankBonus) const;
    /// The tool row for the stats page, at a full streak when `fullStreak` and flow state is learned.
    ToolDefinition ToolForStats(const ToolDefinition& tool, bool fullStreak) const;
    /// Heavy strike and lightning of a row after the tool-skill pass; `temporaryBonuses` counts timed boosts.
    /// `stacks` has no effect.
    PickupEffectStats PickupEffectsForStats(const ToolDefinition& tool, std::int32_t stacks,
                                            bool temporaryBonuses) const;
    /// The magnet pulse's chain values for a row after the tool-skill pass.
    PickupEffectStats MagnetPulseEffects(const ToolDefinition& tool) const;
    /// Heavy-strike chance per ready pickup of `tool`, 0..0.75.
    float HeavyStrikeBaseChance(ToolId tool) const;
    /// Heavy-strike chance per use of the row.
    float HeavyStrikeRollChance(const ToolDefinition& tool) const;
    /// Uses of the row within which heavy strike is certain.
    std::int32_t HeavyStrikeReadyCollections(const ToolDefinition& tool) const;
    /// A chance per ready pickup as a chance per use at the row's interval.
    static float EffectRollChance(float chance, const ToolDefinition& tool, bool lightning, bool partialSpeed);
    /// A count of ready pickups as a count of uses at the row's interval, at least 1.
    static std::int32_t EffectGuarantee(std::int32_t uses, const ToolDefinition& tool, bool lightning,
                                        bool partialSpeed);
    /// 1 up to a 3 m drop, rising logarithmically (3 at 43 m); `drop` in metres.
    static float JackhammerFallMultiplier(float drop);
    /// Coins one jackhammer landing may take after a `drop` in metres.
    std::int32_t JackhammerCoinBudget(const ToolDefinition& tool, float drop) const;
    /// Metres, at most 15.
    float JackhammerRadius(const ToolDefinition& tool, float drop) const;
    /// Metres, at most 4.5.
    float JackhammerDepth(float drop) const;

private:
    bool Has(std::int32_t id) const;
    float Now() const;
    const SkillBonuses& Bonuses() const;

    const GameProgressManager& _run;
    std::int32_t _masterGripSuccesses = 0;
    std::int32_t _handRhythmStacks = 0;
    float _handRhythmUntil = 0.0f;
};

} // namespace velmora
