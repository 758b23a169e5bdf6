/*
 * Rebuilds a run from a saved record of any supported version: Migrate settles the ruleset, then
 * the coin counters, the final-coin stage, eligibility and the skills, with every step writing
 * into one shared RestoredRun. The order matters because later steps read earlier results:
 * eligibility looks at the completed vaults and the skill list at the ruleset. The coins of a
 * deployed trap travel beside the run as a return value until they join the bag. Values out of
 * range are clamped or dropped, so no step reports an error.
 */
#include "run/SaveMigrations.h"

#include "run/VaultRulesets.h"

#include "progression/LegacySkillCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/UpgradeCatalog.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr std::int32_t TotalCoins = 1000000;
constexpr std::int32_t OrdinaryCoins = 999999;
constexpr std::int32_t AchievementVaultEmptyBit = 1 << 5;

// The finite test matters for positive infinity, which max alone would let through as a time; NaN
// and negative values also end as 0.
double NonNegative(double value) {
    return std::isfinite(value) ? std::max(0.0, value) : 0.0;
}

bool Finite(const engine::Vector3& position) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

// Coins of every rank held in the retired upgrade shop, 64-bit.
std::int64_t UpgradeRefund(const std::vector<std::int32_t>& saved) {
    const auto upgrades = UpgradeCatalog::Defaults();
    const std::size_t count = std::min(saved.size(), upgrades.size());
    std::int64_t refund = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A saved level of 3 adds the prices of ranks 0, 1 and 2. The clamp makes a negative level
        // refund nothing and keeps the rank passed to PriceForRank below the maximum.
        const std::int32_t level = std::clamp(saved[i], 0, upgrades[i].MaximumRank());
        for (std::int32_t rank = 0; rank < level; ++rank) {
            refund += upgrades[i].PriceForRank(rank);
        }
    }
    return refund;
}

// Counters, bag, trap and spills; returns the coins of a deployed trap, which join the bag once the retired
// state is cleared.
std::int32_t RestoreCoins(const GameSaveData& data, RestoredRun& run) {
    run.collectedCoins = std::clamp(data.collectedCoins, 0, TotalCoins);
    if (data.version >= 24) {
        run.completedVaults = std::max(0, data.completedVaults);
        run.firstCompletionSeconds = NonNegative(data.firstCompletionSeconds);
    }
    run.money = std::max(0, data.money);
    const std::int32_t bag = data.version >= 3 ? std::max(0, data.carriedCoins) : 0;
    run.carriedCoins = std::min(bag, run.collectedCoins);

    // The bag was capped at the collected coins just above, so the upper bound here cannot fall
    // below 0, which std::clamp requires. Bag and trap together therefore never exceed the
    // collected coins.
    const std::int32_t trap = std::clamp(data.trapCoins, 0, run.collectedCoins - run.carriedCoins);
    run.trapPosition = data.trapPosition;
    run.trapTool = data.trapTool;
    run.stationPosition = data.stationPosition;

    // Spills keep only what the other counters leave unbanked, first come first served.
    std::int64_t budget =
        std::max<std::int64_t>(0, std::int64_t{run.collectedCoins} - run.money - run.carriedCoins - trap);
    for (const SpilledGold& spill : data.spilledGold) {
        if (!Finite(spill.position) || spill.coins <= 0) {
            continue;
        }
        // With 1000 collected, 600 money, 100 in the bag and 50 in the trap the budget is 250:
        // spills of 200 and 100 come back as 200 and 50, and a third is dropped. The budget stops
        // at 0, so the narrowing cast always fits.
        const auto coins = static_cast<std::int32_t>(std::min<std::int64_t>(spill.coins, budget));
        if (budget > 0) {
            run.spills.emplace_back(spill.position, coins);
        }
        budget -= coins;
    }
    // Without a deployed trap its coins go straight into the bag, and the 0 returned keeps the
    // caller from adding them twice.
    if (!data.trapDeployed) {
        run.carriedCoins += trap;
        return 0;
    }
    return trap;
}

std::int32_t SpilledCoins(const RestoredRun& run) {
    std::int32_t coins = 0;
    for (const SpilledGold& spill : run.spills) {
        coins += spill.coins;
    }
    return coins;
}

// True only when all 1,000,000 coins are collected and none is in the bag, the trap or a spill. A
// single carried coin gives 999,999, which is not above the limit.
bool Complete(const RestoredRun& run, std::int32_t trapCoins) {
    return run.collectedCoins - run.carriedCoins - trapCoins - SpilledCoins(run) > OrdinaryCoins;
}

void RestoreFinalCoin(const GameSaveData& data, std::int32_t trapCoins, RestoredRun& run) {
    run.endingCurseSeen = data.endingCurseSeen && Complete(run, trapCoins);
    run.finalCoinStage = data.finalCoinStage;
    // The stage of these records is inferred from the counters: with everything collected, a
    // non-empty bag means the final coin is still being carried.
    if (data.version < 20 && run.collectedCoins == TotalCoins) {
        run.finalCoinStage = run.carriedCoins > 0 ? FinalCoinStage::Carried : FinalCoinStage::Delivered;
    }
}

void RestoreEligibility(const GameSaveData& data, const LevelDefinition& level, bool testing, RestoredRun& run) {
    const std::string& original = level.OriginalLeaderboardName();
    run.leaderboardName = original;
    if (data.version < 8) {
        run.playTimeSeconds = NonNegative(data.playTimeSeconds);
        return;
    }
    run.playTimeSeconds = NonNegative(data.exactPlayTimeSeconds);
    run.unstuckUses = data.version >= 37 ? std::max(0, data.unstuckUses) : 0;
    // Reads the completed vaults that RestoreCoins stored, so it must run after it. One completed
    // vault already ends ranking for the run.
    run.rankingEligible = data.rankingEligible && !testing && run.completedVaults == 0 && !level.prototype;
    if (data.version < 19) {
        run.rankingEligible = false;
        return;
    }
    if (testing || level.prototype) {
        run.achievementsEligible = false;
    } else if (data.version >= 30) {
        run.achievementsEligible = data.achievementsEligible;
    } else {
        // Uses the saved ranking flag and not the restored one, which a completed vault has
        // already turned off. A run that finished a vault still qualifies if its saved mask holds
        // the vault-empty bit, value 32.
        run.achievementsEligible = data.rankingEligible ||
                                   (run.completedVaults > 0 && (data.earnedAchievementMask & AchievementVaultEmptyBit));
    }
    if (data.version >= 29 && !data.runLeaderboardName.empty()) {
        run.leaderboardName = data.runLeaderboardName;
    }
}

void RestoreSkillList(const GameSaveData& data, const SkillTreeDefinition& tree, RestoredRun& run) {
    SkillAllocation ids;
    if (data.version >= 14) {
        ids = data.learnedSkills;
    }
    const bool vaultTree = tree.IsVault();
    const bool legacyRuleset = run.vaultRuleset == VaultRulesets::V10;
    if (vaultTree && ids && data.version < 15) {
        std::erase_if(*ids, [](SkillId id) {
            const auto value = static_cast<std::int32_t>(id);
            return value >= 1321 && value <= 1328;
        });
    }
    // Runs after the id filter above, so the converter never sees the dropped ids. It is called
    // even when no allocation was saved and receives the empty optional. Version 18 is converted
    // too, but without the original-milestones flag.
    if (vaultTree && data.version <= 18) {
        const bool originalMilestones = data.version < 18;
        ids = legacyRuleset ? LegacySkillCatalog::MigrateSignatureAllocation(ids, originalMilestones)
                            : SkillCatalog::MigrateSignatureAllocation(ids, originalMilestones);
    }
    const bool retiredChutes = vaultTree && !legacyRuleset && data.version <= 33;
    if (retiredChutes && ids) {
        std::erase_if(*ids, SkillCatalog::IsRetiredChuteAllocation);
    }
    run.skills = ids.value_or(std::vector<SkillId>{});
    run.preserveOwnedAllocation = vaultTree && data.version < 27;
    // The inner max keeps the upper bound from going negative, so the clamp stays valid for any
    // tree cost.
    run.legacySkillPointCredit =
        data.version >= 16 ? std::clamp(data.legacySkillPointCredit, 0, std::max(0, tree.TotalPointCost())) : 0;

    // A negative id means nothing is pinned. A pin on a retired chute is redirected instead of
    // cleared, while the same id in the skill list is simply removed.
    if (data.pinnedSkillId >= 0) {
        SkillId pin = ToSkillId(data.pinnedSkillId);
        if (retiredChutes && SkillCatalog::IsRetiredChuteAllocation(pin)) {
            pin = ToSkillId(1601);
        }
        run.pinnedSkill = pin;
    }
}

} // namespace

std::string SaveMigrations::RulesetFor(const GameSaveData& data, const LevelDefinition& level) {
    return level.id == "vault" ? VaultRulesets::ForSave(&data) : std::string(VaultRulesets::Default);
}

RestoredRun SaveMigrations::Migrate(const GameSaveData& data, const LevelDefinition& level,
                                    const SkillTreeDefinition& tree, bool testingLoadout) {
    RestoredRun run;
    // Must come before RestoreSkillList, which picks the legacy or the current catalog by this
    // value.
    run.vaultRuleset = RulesetFor(data, level);
    const std::int32_t trapCoins = RestoreCoins(data, run);
    RestoreFinalCoin(data, trapCoins, run);
    if (data.version <= 5) {
        const std::int64_t unbanked =
            std::max<std::int64_t>(0, std::int64_t{run.collectedCoins} - run.money - run.carriedCoins);
        run.money += static_cast<std::int32_t>(std::min(UpgradeRefund(data.upgradeLevels), unbanked));
    }
    // From here on the bag includes the trap, so the calculations below subtract the bag alone.
    // RestoreFinalCoin ran earlier and was given the trap coins separately.
    run.carriedCoins += trapCoins;
    run.shopDiscovered = data.shopDiscovered;
    run.powerRoomDiscovered = data.powerRoomDiscovered;
    RestoreEligibility(data, level, testingLoadout, run);
    RestoreSkillList(data, tree, run);
    run.masterGripSuccesses = data.version >= 36 ? data.masterGripSuccesses : 0;
    // The finite test is needed because std::clamp returns NaN unchanged; a credit that is not
    // finite leaves the field at its default.
    if (data.version >= 31 && std::isfinite(data.pendingChuteCoins)) {
        run.pendingChuteCoins = std::clamp(data.pendingChuteCoins, 0.0, static_cast<double>(OrdinaryCoins));
    }
    run.equippedTool = data.equippedTool;
    if (data.version <= 11) {
        run.rankingEligible = false;
        // With 500 collected, 150 in the bag including the trap and 30 spilled, money becomes 320.
        // The saved money is ignored here, though it already limited the spills.
        run.money = std::max(0, run.collectedCoins - run.carriedCoins - SpilledCoins(run));
    }
    run.stationWanted = data.version >= 19 && data.stationDeployed;
    if (data.version < 19) {
        run.rankingEligible = false;
    }
    // Depends on the eligibility settled by RestoreEligibility: a run that may not earn
    // achievements starts with an empty mask. Only the low 16 bits are kept.
    run.earnedAchievementMask =
        data.version >= 22 && run.achievementsEligible ? (data.earnedAchievementMask & 0xFFFF) : 0;
    // The trap argument is 0 because those coins are in the bag by now; passing them again would
    // subtract them twice.
    run.complete = Complete(run, 0);
    return run;
}

} // namespace velmora
