/*
 * Turns the summed skill bonuses into multipliers, rates, intervals and radii without changing any
 * state. Growth bonuses pass through an exponential, so a sum of 0 leaves the base value alone and
 * added growths multiply; the plain bonuses are added to 1 or to a base. The balance version
 * selects between formulas, and for some pocket bank nodes also which ability the node grants.
 * Overdrive, gold rush and cash flow apply on top while their timers run.
 */
#include "run/GameProgressManager.h"

#include "run/BaseToolRows.h"
#include "run/ProficiencyBrowser.h"
#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillId.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// The capacities, rates and radii that the learned skills give the bag, the stations, the chutes and the pocket
// bank, computed on each read from the learned set, the summed bonus record and the timers.

namespace velmora {

namespace Node = RunSkillNodes;

// ----- Movement, bag and stations --------------------------------------------------------------------------------

float GameProgressManager::SkillCarryMultiplier() const {
    // Growths of 0.1 and 0.2 sum to 0.3 and give about 1.35, the same as multiplying their
    // separate effects.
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
    // The skill growth and the upgrade levels are separate factors: level 2 multiplies the skill
    // part by 1.3.
    return std::exp(_skillBonuses.DepositGrowth) *
           (1.0f + 0.15f * static_cast<float>(GetUpgradeLevel(UpgradeId::DepositSpeed)));
}

std::int32_t GameProgressManager::DepositStationTier() const {
    // The higher tier is tested first, so it wins when both nodes are learned.
    if (Has(Node::StationTierThree)) {
        return 3;
    }
    return Has(Node::StationTierTwo) ? 2 : 1;
}

float GameProgressManager::DepositIntakeRadius() const {
    const float hopper = HasSkill(SkillId::WideHopper) ? 3.0f : 0.0f;
    // Tier 3 with the wide hopper reaches 4 + 3 + 3 = 10 before the intake bonus.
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
    // The exponential shortens the interval without reaching 0: a growth of about 0.69 halves 0.75
    // to 0.375.
    return 0.75f * std::exp(-_skillBonuses.ShoeSpeedGrowth);
}

std::int32_t GameProgressManager::ShoeBatch() const {
    const ToolDefinition row = _tools->ApplyToolSkills(BaseToolRow(_equippedTool));
    // The shoes work at a fifth of the equipped tool's rate. A strength of 10 every 0.5 seconds is
    // 20 per second, so at the base interval of 0.75 a batch is 20 * 0.2 * 0.75 = 3. A shorter
    // shoe interval shrinks the batch, down to a minimum of 1. The 0.02 floor keeps a tiny or zero
    // interval out of the division.
    const float rate = static_cast<float>(row.strength) / std::max(0.02f, row.interval);
    return std::max(1, engine::Mathf::FloorToInt(rate * 0.2f * ShoeInterval()));
}

bool GameProgressManager::BagPumpUnlocked() const {
    return Has(Node::BagPump);
}

std::int32_t GameProgressManager::BagPumpBatch() const {
    // A pump fraction of 0.05 with a capacity of 100 gives 10. The small addend stops a product
    // that lands just under a whole number from being floored one too low.
    const float batch = (_skillBonuses.PumpFraction + 0.05f) * static_cast<float>(CarryCapacity()) + 0.0001f;
    return std::max(1, engine::Mathf::FloorToInt(batch));
}

float GameProgressManager::BagPumpInterval() const {
    // Reductions beyond 19 seconds have no further effect, so the interval stays at 1 second or
    // more.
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
    // Newer trees count the root plus the learned ranks; the legacy tree counts the root plus each
    // learned node in the id range, both ends included.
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
    // Overdrive and gold rush multiply: with no overdrive bonus, a passive rate of 4 becomes 4 * 3
    // * 2 = 24 while both are active.
    const float overdrive = ChuteOverdriveActive() ? 3.0f + _skillBonuses.OverdrivePower : 1.0f;
    const float rush = GoldRushActive() ? 2.0f : 1.0f;
    return PassiveChuteRate() * overdrive * rush;
}

bool GameProgressManager::ChuteOverdriveUnlocked() const {
    return Has(Node::ChuteOverdrive);
}

bool GameProgressManager::ChuteOverdriveActive() const {
    // At the exact end time overdrive is already off, whereas ChuteOverdriveReady is true from its
    // ready time onwards.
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
    // Both growths share one exponent, so they shorten the interval together. Gold rush then
    // halves it, from 15 to 7.5 without any growth.
    const float interval = 15.0f * std::exp(-_skillBonuses.FlushSpeedGrowth - overdrive);
    return GoldRushActive() ? interval / 2.0f : interval;
}

// ----- Pocket bank and cash flow ---------------------------------------------------------------------------------

bool GameProgressManager::PocketBankDeposits() const {
    return Has(Node::PocketBankDeposits);
}

float GameProgressManager::PocketBankRange() const {
    if (UsesV12Balance()) {
        // The final range is tested first because it outranks the radius that the deposit node
        // gives.
        if (Has(Node::PocketBankFinalRange)) {
            return V12PocketBankFinalRadius;
        }
        return Has(Node::PocketBankDeposits) ? V12PocketBankLocalRadius : V12PocketBankRadius;
    }
    return Has(Node::PocketBankDeposits) ? 16.0f : 12.0f;
}

std::int32_t GameProgressManager::PocketBankBaseCollectionRate() const {
    const float capacity = static_cast<float>(CarryCapacity());
    // In the older balance a capacity of 10000 gives 30 + 30 = 60, and one of 50000 would give 180
    // but is held at 150. The skill growth is applied after the clamp, so it can exceed that cap.
    const float base = UsesV12Balance() ? std::clamp(V12PocketBankBaseRate + V12PocketBankRatePerCapacity * capacity,
                                                     V12PocketBankBaseRate, V12PocketBankBaseRateCap)
                                        : std::clamp(30.0f + 0.003f * capacity, 30.0f, 150.0f);
    return engine::Mathf::RoundToInt(base * std::exp(_skillBonuses.PocketBankGrowth));
}

std::int32_t GameProgressManager::PocketBankRate() const {
    const float boost = CashFlowActive() ? CashFlowMultiplier : 1.0f;
    // The boost multiplies a rate that is already rounded to a whole number, and the product is
    // rounded again.
    return engine::Mathf::RoundToInt(static_cast<float>(PocketBankBaseCollectionRate()) * boost);
}

bool GameProgressManager::CashFlowUnlocked() const {
    return UsesV12Balance() && Has(Node::PocketBankBoost);
}

bool GameProgressManager::CashFlowActive() const {
    // The timer counts only while the station stands and the skill is held.
    return CashFlowUnlocked() && _stationDeployed && Now() < _cashFlowUntil;
}

float GameProgressManager::CashFlowSeconds() const {
    return CashFlowActive() ? _cashFlowUntil - Now() : 0.0f;
}

bool GameProgressManager::WorkingDepositUnlocked() const {
    // Reads the same node as CashFlowUnlocked under the opposite balance, so the two cannot both
    // be true. ExpressCounterUnlocked and GhostDelivery divide the delivery node in the same way.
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

} // namespace velmora
