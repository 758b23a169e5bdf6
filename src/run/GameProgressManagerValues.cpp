#include "run/GameProgressManager.h"

#include "run/BaseToolRows.h"
#include "run/ProficiencyBrowser.h"
#include "run/RunSkillNodes.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillId.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// Every capacity, rate, cooldown, chance and radius that the learned skills give, computed on each read from the
// learned set, the summed bonus record and the timers.

namespace velmora {

namespace Node = RunSkillNodes;

namespace {

// The two-handed grab recovers faster with every tool-speed bonus, by at most half again.
float TwoHandedSpeed(const SkillBonuses& b) {
    const float speed =
        std::exp(0.5f * (b.HandSpeedGrowth + b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth));
    return std::clamp(speed, 1.0f, 1.5f);
}

} // namespace

// ----- Movement, bag and stations --------------------------------------------------------------------------------

float GameProgressManager::SkillCarryMultiplier() const {
    return std::exp(_skillBonuses.CarryGrowth);
}

float GameProgressManager::MovementSpeedMultiplier() const {
    return 1.0f + _skillBonuses.Movement;
}

float GameProgressManager::JumpHeightMultiplier() const {
    return 1.0f + _skillBonuses.Jump;
}

float GameProgressManager::PickupRadiusMultiplier() const {
    return 1.0f + 0.06f * static_cast<float>(GetUpgradeLevel(UpgradeId::PickupRadius));
}

float GameProgressManager::ToolRangeMultiplier() const {
    return 1.0f + 0.08f * static_cast<float>(GetUpgradeLevel(UpgradeId::ToolRange));
}

float GameProgressManager::DepositSpeedMultiplier() const {
    return std::exp(_skillBonuses.DepositGrowth) *
           (1.0f + 0.15f * static_cast<float>(GetUpgradeLevel(UpgradeId::DepositSpeed)));
}

std::int32_t GameProgressManager::DepositStationTier() const {
    if (Has(Node::StationTierThree)) {
        return 3;
    }
    return Has(Node::StationTierTwo) ? 2 : 1;
}

float GameProgressManager::DepositIntakeRadius() const {
    const float hopper = HasSkill(SkillId::WideHopper) ? 3.0f : 0.0f;
    return 4.0f + 1.5f * static_cast<float>(DepositStationTier() - 1) + hopper + _skillBonuses.Intake;
}

bool GameProgressManager::AutoDepositEnabled() const {
    return Has(Node::AutoDeposit);
}

std::int32_t GameProgressManager::AdditionalDepositStationCount() const {
    return engine::Mathf::RoundToInt(_skillBonuses.Relay);
}

// ----- Magnetic shoes and bag pump -------------------------------------------------------------------------------

bool GameProgressManager::MagneticShoesUnlocked() const {
    return Has(Node::MagneticShoes);
}

float GameProgressManager::ShoeInterval() const {
    return 0.75f * std::exp(-_skillBonuses.ShoeSpeedGrowth);
}

std::int32_t GameProgressManager::ShoeBatch() const {
    const ToolDefinition row = ApplyToolSkills(BaseToolRow(_equippedTool));
    const float rate = static_cast<float>(row.strength) / std::max(0.02f, row.interval);
    return std::max(1, engine::Mathf::FloorToInt(rate * 0.2f * ShoeInterval()));
}

bool GameProgressManager::BagPumpUnlocked() const {
    return Has(Node::BagPump);
}

std::int32_t GameProgressManager::BagPumpBatch() const {
    const float batch = (_skillBonuses.PumpFraction + 0.05f) * static_cast<float>(CarryCapacity()) + 0.0001f;
    return std::max(1, engine::Mathf::FloorToInt(batch));
}

float GameProgressManager::BagPumpInterval() const {
    return std::max(1.0f, 20.0f - _skillBonuses.PumpIntervalReduction);
}

bool GameProgressManager::OverflowPumpUnlocked() const {
    return Has(Node::OverflowPump);
}

// ----- Wall chutes -----------------------------------------------------------------------------------------------

std::int32_t GameProgressManager::CoinChuteRank() const {
    if (!Has(Node::ChuteRoot)) {
        return 0;
    }
    if (!UsesLegacySkillTree()) {
        return 1 + ProficiencyBrowser::LearnedRanks(*this, 6, 1);
    }
    std::int32_t rank = 1;
    for (std::int32_t id = Node::FirstLegacyChuteRank; id <= Node::LastLegacyChuteRank; ++id) {
        rank += Has(id) ? 1 : 0;
    }
    return rank;
}

float GameProgressManager::PassiveChuteRate() const {
    if (CoinChuteRank() <= 0) {
        return 0.0f;
    }
    return (UsesLegacySkillTree() ? 2.0f : BaseChuteRate) * std::exp(_skillBonuses.ChuteGrowth);
}

float GameProgressManager::CurrentChuteRate() const {
    const float overdrive = ChuteOverdriveActive() ? 3.0f + _skillBonuses.OverdrivePower : 1.0f;
    const float rush = GoldRushActive() ? 2.0f : 1.0f;
    return PassiveChuteRate() * overdrive * rush;
}

bool GameProgressManager::ChuteOverdriveUnlocked() const {
    return Has(Node::ChuteOverdrive);
}

bool GameProgressManager::ChuteOverdriveActive() const {
    return ChuteOverdriveUnlocked() && Now() < _chuteOverdriveUntil;
}

bool GameProgressManager::ChuteOverdriveReady() const {
    return ChuteOverdriveUnlocked() && Now() >= _chuteOverdriveReady;
}

float GameProgressManager::ChuteOverdriveCooldownRemaining() const {
    return std::max(0.0f, _chuteOverdriveReady - Now());
}

bool GameProgressManager::ChuteFlushUnlocked() const {
    return UsesLegacySkillTree() && Has(Node::ChuteFlush);
}

std::int32_t GameProgressManager::ChuteFlushBatch() const {
    return UsesLegacySkillTree() ? engine::Mathf::RoundToInt(20.0f * std::exp(_skillBonuses.FlushGrowth)) : 0;
}

float GameProgressManager::ChuteFlushInterval() const {
    const float overdrive = ChuteOverdriveActive() ? _skillBonuses.OverdriveFlushGrowth : 0.0f;
    const float interval = 15.0f * std::exp(-_skillBonuses.FlushSpeedGrowth - overdrive);
    return GoldRushActive() ? interval / 2.0f : interval;
}

// ----- Pocket bank and cash flow ---------------------------------------------------------------------------------

bool GameProgressManager::PocketBankDeposits() const {
    return Has(Node::PocketBankDeposits);
}

float GameProgressManager::PocketBankRange() const {
    if (UsesV12Balance()) {
        if (Has(Node::PocketBankFinalRange)) {
            return V12PocketBankFinalRadius;
        }
        return Has(Node::PocketBankDeposits) ? V12PocketBankLocalRadius : V12PocketBankRadius;
    }
    return Has(Node::PocketBankDeposits) ? 16.0f : 12.0f;
}

std::int32_t GameProgressManager::PocketBankBaseCollectionRate() const {
    const float capacity = static_cast<float>(CarryCapacity());
    const float base = UsesV12Balance() ? std::clamp(V12PocketBankBaseRate + V12PocketBankRatePerCapacity * capacity,
                                                     V12PocketBankBaseRate, V12PocketBankBaseRateCap)
                                        : std::clamp(30.0f + 0.003f * capacity, 30.0f, 150.0f);
    return engine::Mathf::RoundToInt(base * std::exp(_skillBonuses.PocketBankGrowth));
}

std::int32_t GameProgressManager::PocketBankRate() const {
    const float boost = CashFlowActive() ? CashFlowMultiplier : 1.0f;
    return engine::Mathf::RoundToInt(static_cast<float>(PocketBankBaseCollectionRate()) * boost);
}

bool GameProgressManager::CashFlowUnlocked() const {
    return UsesV12Balance() && Has(Node::PocketBankBoost);
}

bool GameProgressManager::CashFlowActive() const {
    return CashFlowUnlocked() && _stationDeployed && Now() < _cashFlowUntil;
}

float GameProgressManager::CashFlowSeconds() const {
    return CashFlowActive() ? _cashFlowUntil - Now() : 0.0f;
}

bool GameProgressManager::WorkingDepositUnlocked() const {
    return !UsesV12Balance() && Has(Node::PocketBankBoost);
}

bool GameProgressManager::ExpressCounterUnlocked() const {
    return UsesV12Balance() && Has(Node::PocketBankDelivery);
}

float GameProgressManager::PocketDepositSpeedFraction() const {
    return ExpressCounterUnlocked() ? 0.75f : 0.5f;
}

bool GameProgressManager::GhostDelivery() const {
    return !UsesV12Balance() && Has(Node::PocketBankDelivery);
}

// ----- Ghost hands and hand rhythm -------------------------------------------------------------------------------

bool GameProgressManager::GhostHandsUnlocked() const {
    return Has(Node::GhostHands);
}

bool GameProgressManager::GhostHandsSearch() const {
    return Has(Node::GhostHandsSearch);
}

std::int32_t GameProgressManager::GhostHandCount() const {
    if (!Has(Node::GhostHands)) {
        return 0;
    }
    if (Has(Node::SixthGhostHand) && HandRhythmStacks() == MaximumHandRhythmStacks) {
        return 6;
    }
    if (Has(Node::GhostHandsSearch)) {
        return 5;
    }
    return Has(Node::ThreeGhostHands) ? 3 : 1;
}

std::int32_t GameProgressManager::GhostCoinsPerGrab(const ToolDefinition& hands) const {
    const float share = hands.id == ToolId::Hands ? 1.0f : 0.7f;
    const float grab = std::exp(_skillBonuses.GhostPowerGrowth) * (static_cast<float>(hands.strength) * 1.2f * share) *
                       0.6f / std::sqrt(hands.interval);
    return std::max(1, engine::Mathf::FloorToInt(grab));
}

bool GameProgressManager::FlowStateUnlocked() const {
    return Has(Node::FlowState);
}

std::int32_t GameProgressManager::HandRhythmStacks() const {
    return Now() < _handRhythmUntil ? _handRhythmStacks : 0;
}

float GameProgressManager::CurrentHandRhythmSpeedPerStack() const {
    return Has(Node::FlowState) ? HandRhythmSpeedPerStack : 0.0f;
}

bool GameProgressManager::KeepRollingUnlocked() const {
    return Has(Node::KeepRolling);
}

float GameProgressManager::FlowSpeedBonus(ToolId tool, std::int32_t stacks) const {
    float share = UsesV11Balance() ? 0.5f : 1.0f / 3.0f;
    if (tool == ToolId::Hands) {
        share = 1.0f;
    } else if (tool == ToolId::Cyclone) {
        share = 0.0f;
    }
    return share * CurrentHandRhythmSpeedPerStack() *
           static_cast<float>(std::clamp(stacks, 0, MaximumHandRhythmStacks));
}

void GameProgressManager::RecordHandPickup(std::int32_t amount, float now, float pickupInterval) {
    const bool flow = Has(Node::FlowState);
    const bool keepRolling = Has(Node::KeepRolling);
    if (flow && amount > 0) {
        const std::int32_t stacks = now < _handRhythmUntil ? _handRhythmStacks + 1 : 1;
        _handRhythmStacks = std::min(stacks, MaximumHandRhythmStacks);
        _handRhythmUntil = now + std::max(0.0f, pickupInterval) + (keepRolling ? 1.5f : 0.5f);
        return;
    }
    if (flow && keepRolling) {
        return;
    }
    ResetHandRhythm();
}

void GameProgressManager::InterruptHandRhythm() {
    if (!Has(Node::KeepRolling)) {
        ResetHandRhythm();
    }
}

void GameProgressManager::ResetHandRhythm() {
    _handRhythmStacks = 0;
    _handRhythmUntil = 0.0f;
}

// ----- Two-handed grab and master grip ---------------------------------------------------------------------------

bool GameProgressManager::TwoHandedTechniqueUnlocked() const {
    return Has(Node::TwoHandedTechnique);
}

float GameProgressManager::TwoHandedSweetStart() const {
    return std::max(0.3f, BaseTwoHandedSweetStart - _skillBonuses.TwoHandedChargeSpeed);
}

float GameProgressManager::TwoHandedSweetWindow() const {
    return BaseTwoHandedSweetWindow + _skillBonuses.TwoHandedWindow -
           MasterGripWindowReductionPerLevel * static_cast<float>(MasterGripBonusLevel());
}

float GameProgressManager::TwoHandedSweetEnd() const {
    return TwoHandedSweetStart() + TwoHandedSweetWindow();
}

float GameProgressManager::TwoHandedBagFraction() const {
    if (!Has(Node::TwoHandedTechnique)) {
        return 0.0f;
    }
    return (UsesV11Balance() ? 0.025f : 0.25f) + _skillBonuses.TwoHandedBagFraction;
}

float GameProgressManager::TwoHandedRecovery() const {
    return std::max(0.15f, 0.8f - _skillBonuses.TwoHandedRecovery);
}

float GameProgressManager::TwoHandedCooldown() const {
    return 4.5f / TwoHandedSpeed(_skillBonuses);
}

float GameProgressManager::TwoHandedFumbleCooldown() const {
    return 1.5f / TwoHandedSpeed(_skillBonuses);
}

float GameProgressManager::TwoHandedComboBonus() const {
    return std::max(0.0f, _skillBonuses.TwoHandedCombo);
}

bool GameProgressManager::PersistentMasterGrip() const {
    return UsesV11Balance() && Has(Node::PersistentMasterGrip);
}

std::int32_t GameProgressManager::MasterGripMaximumLevel() const {
    if (!PersistentMasterGrip()) {
        return 0;
    }
    return Has(Node::MasterGripDepth) ? 6 : 3;
}

std::int32_t GameProgressManager::MasterGripBonusLevel() const {
    return PersistentMasterGrip() ? _masterGripSuccesses : 0;
}

float GameProgressManager::MasterGripMultiplier() const {
    return 1.0f + static_cast<float>(MasterGripBonusLevel()) * TwoHandedComboBonus();
}

float GameProgressManager::MasterGripRadiusMultiplier() const {
    return 1.0f + static_cast<float>(MasterGripBonusLevel()) * (UsesV12Balance() ? 0.05f : 0.0f);
}

std::int32_t GameProgressManager::MasterGripCarryLimit() const {
    return std::min(TotalCoinGoal, engine::Mathf::FloorToInt(1.5f * static_cast<float>(CarryCapacity())));
}

float GameProgressManager::TwoHandedPickupRadius() const {
    ToolDefinition hands;
    hands.id = ToolId::Hands;
    const ToolDefinition row = ApplyToolSkills(hands, HandRhythmStacks(), false, nullptr, UsesV12Balance(), false);
    return row.radius * 10.0f * std::exp(_skillBonuses.TwoHandedRadiusGrowth) * MasterGripRadiusMultiplier();
}

std::int32_t GameProgressManager::TwoHandedCoinBudget(const ToolDefinition& hands, std::int32_t streak) const {
    float budget = std::max((8.0f + _skillBonuses.TwoHandedPower) * static_cast<float>(hands.strength),
                            TwoHandedBagFraction() * static_cast<float>(CarryCapacity()));
    if (streak > 0) {
        budget *= 1.0f + TwoHandedComboBonus() * static_cast<float>(streak);
    }
    if (PersistentMasterGrip()) {
        budget = std::min(budget, static_cast<float>(MasterGripCarryLimit()));
    }
    return std::clamp(engine::Mathf::RoundToInt(budget), 0, TotalCoinGoal);
}

void GameProgressManager::RecordMasterGripSuccess() {
    if (PersistentMasterGrip()) {
        _masterGripSuccesses = std::min(_masterGripSuccesses + 1, MasterGripMaximumLevel());
    }
}

void GameProgressManager::ResetMasterGrip() {
    _masterGripSuccesses = 0;
}

// ----- Power scoop, jackhammer, magnet pulse ---------------------------------------------------------------------

bool GameProgressManager::PowerScoopUnlocked() const {
    return Has(Node::PowerScoop);
}

float GameProgressManager::PowerScoopCooldown() const {
    return UsesV12Balance() ? V12PowerScoopCooldown : 6.0f;
}

float GameProgressManager::PowerScoopCoins() const {
    return UsesV12Balance() ? V12PowerScoopCoins : 3.0f;
}

bool GameProgressManager::JackhammerUnlocked() const {
    return Has(Node::Jackhammer);
}

float GameProgressManager::JackhammerCooldown() const {
    if (Has(Node::JackhammerPowerSecond)) {
        return UsesV12Balance() ? 7.0f : 9.0f;
    }
    const float base = UsesV12Balance() ? V12JackhammerCooldown : 14.0f;
    return Has(Node::JackhammerRefit) ? base - 3.0f : base;
}

float GameProgressManager::JackhammerPower() const {
    if (Has(Node::JackhammerPowerSecond)) {
        return 120.0f;
    }
    if (Has(Node::JackhammerPowerFirst)) {
        return 80.0f;
    }
    return Has(Node::JackhammerRefit) ? 40.0f : 20.0f;
}

float GameProgressManager::JackhammerLayerDepth() const {
    if (Has(Node::JackhammerPowerSecond)) {
        return 3.0f;
    }
    if (Has(Node::JackhammerPowerFirst)) {
        return 2.25f;
    }
    return Has(Node::JackhammerRefit) ? 1.5f : 0.8f;
}

bool GameProgressManager::MagnetPulseUnlocked() const {
    return Has(Node::MagnetPulse);
}

std::int32_t GameProgressManager::MagnetPulseBatches() const {
    if (Has(Node::PulseBatchSecond)) {
        return 20;
    }
    if (Has(Node::PulseBatchFirst)) {
        return 14;
    }
    return Has(Node::WidePulse) ? 10 : 4;
}

float GameProgressManager::MagnetPulseRadius() const {
    return (Has(Node::WidePulse) ? 2.5f : 2.0f) * (Has(Node::PulseRadiusFiller) ? 1.25f : 1.0f);
}

float GameProgressManager::MagnetPulseCooldown() const {
    if (Has(Node::PulseBatchSecond)) {
        return 3.0f;
    }
    return Has(Node::QuickPulse) ? 4.0f : 6.0f;
}

// ----- Heavy strike and lightning --------------------------------------------------------------------------------

bool GameProgressManager::HeavyStrikeUnlocked() const {
    return Has(Node::HeavyStrike);
}

bool GameProgressManager::AftershockUnlocked() const {
    return Has(Node::Aftershock);
}

bool GameProgressManager::DeepImpactUnlocked() const {
    return Has(Node::DeepImpact);
}

bool GameProgressManager::WorldBreakerUnlocked() const {
    return Has(Node::WorldBreaker);
}

bool GameProgressManager::StaticDischargeUnlocked() const {
    return Has(Node::StaticDischarge);
}

bool GameProgressManager::ExtendedChainUnlocked() const {
    return Has(Node::ExtendedChain);
}

bool GameProgressManager::SuperconductorUnlocked() const {
    return Has(Node::Superconductor);
}

bool GameProgressManager::ChainStormUnlocked() const {
    return Has(Node::ChainStorm);
}

float GameProgressManager::LightningChance() const {
    return std::clamp(0.32f + _skillBonuses.ChainChance + _skillBonuses.EffectChance, 0.0f, 0.75f);
}

float GameProgressManager::ChainContinueChance() const {
    if (Has(Node::ChainSpecialty)) {
        return 0.8f;
    }
    if (ChainStormUnlocked()) {
        return 0.65f;
    }
    return ExtendedChainUnlocked() ? 0.45f : 0.25f;
}

std::int32_t GameProgressManager::ChainJumps() const {
    if (ChainStormUnlocked()) {
        return 12;
    }
    return ExtendedChainUnlocked() ? 7 : 5;
}

std::int32_t GameProgressManager::ChainForks() const {
    if (Has(Node::ChainSpecialty)) {
        return 8;
    }
    if (ChainStormUnlocked()) {
        return 6;
    }
    return SuperconductorUnlocked() ? 3 : 1;
}

std::int32_t GameProgressManager::ChainGuarantee() const {
    return ChainStormUnlocked() ? 3 : 6;
}

float GameProgressManager::ChainRecoveryForStats(bool temporaryBonuses) const {
    const float base = ChainStormUnlocked() ? 0.4f : 0.85f;
    const float charge = temporaryBonuses && BankedChargeActive() ? 0.5f : 1.0f;
    return base * charge * std::exp(-_skillBonuses.EffectRecoveryGrowth);
}

float GameProgressManager::ShovelScoopRadiusCap() const {
    return UsesV11Balance() ? ItemCatalog::MaximumShovelScoopRadius + _skillBonuses.ShovelRadiusCap
                            : ItemCatalog::MaximumShovelScoopRadius;
}

} // namespace velmora
