#pragma once

#include "run/BankingReceipt.h"
#include "run/GameSaveData.h"
#include "run/ISavedCoinStock.h"
#include "run/ISavedRun.h"
#include "run/ISteamBanking.h"
#include "run/LevelCatalog.h"

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

/// A run state that captures its counters into a record and remembers every record restored into it.
class FakeSavedRun final : public ISavedRun {
public:
    explicit FakeSavedRun(std::shared_ptr<const LevelDefinition> level) : level(std::move(level)) {}

    const LevelDefinition* Level() const override { return level.get(); }
    const SkillTreeDefinition& SkillTree() const override { return *level->skillTree; }
    const std::string& VaultRulesetId() const override { return ruleset; }
    void ConfigureVaultRuleset(const std::string& id) override { ruleset = id; }
    std::string ExpectedLeaderboardName() const override { return "speedruns_vault_v1-2"; }
    bool TestingLoadoutActive() const override { return testing; }
    std::int32_t CollectedCoins() const override { return collected; }
    std::int32_t SpentSkillPoints() const override { return 0; }
    std::int32_t CompletedVaults() const override { return completedVaults; }
    std::int32_t TotalDepositedCoins() const override { return money; }
    bool IsComplete() const override { return money > 999999; }

    GameSaveData Capture(const std::string& fieldData) override {
        GameSaveData data;
        data.levelId = level->id;
        data.skillTreeId = level->skillTree->Id();
        data.vaultRulesetId = level->id == "vault" ? ruleset : std::string();
        data.runLeaderboardName = ExpectedLeaderboardName();
        data.completedVaults = completedVaults;
        data.collectedCoins = collected;
        data.money = money;
        data.exactPlayTimeSeconds = playTime;
        data.playTimeSeconds = static_cast<float>(playTime);
        data.testingLoadout = testing;
        data.learnedSkills = skills;
        data.coinDensityBase64 = fieldData;
        if (IsComplete()) {
            data.finalCoinStage = FinalCoinStage::Delivered;
        }
        return data;
    }

    void Restore(const GameSaveData& data) override {
        restored.push_back(data);
        collected = data.collectedCoins;
        money = data.money;
        completedVaults = data.completedVaults;
        playTime = data.exactPlayTimeSeconds;
        testing = testing || data.testingLoadout;
    }

    std::shared_ptr<const LevelDefinition> level;
    std::string ruleset = "vault-1.2";
    bool testing = false;
    std::int32_t collected = 0;
    std::int32_t money = 0;
    std::int32_t completedVaults = 0;
    double playTime = 0.0;
    std::vector<SkillId> skills;
    std::vector<GameSaveData> restored;
};

/// A coin stock whose strings name the coins they hold ("PILE:<remaining>", "DENSITY:<remaining>",
/// "LEGACY:<remaining>"), so restores can check the count the way the real strings do.
class FakeCoinStock final : public ISavedCoinStock {
public:
    static constexpr std::int32_t FullPile = 1000000;

    bool UsesGranularPile() const override { return granular; }
    std::string DensityString() const override { return "DENSITY:" + std::to_string(remaining); }
    std::string PileString() const override { return "PILE:" + std::to_string(remaining); }
    std::string NewFullPileString() const override { return "PILE:" + std::to_string(FullPile); }
    bool RestorePile(std::string_view pile, std::int32_t removed) override {
        return Take(pile, "PILE:", FullPile - removed);
    }
    bool RestoreDensity(std::string_view density, std::int32_t removed) override {
        return Take(density, "DENSITY:", FullPile - removed);
    }
    bool MigrateLegacyDensity(std::string_view density, std::int32_t collected) override {
        return Take(density, "LEGACY:", FullPile - collected);
    }
    void MigrateToCarpet(std::int32_t removed) override { carpetMigrations.push_back(removed); }
    void RefreshLoadedPile() override { ++refreshes; }

    bool granular = true;
    std::int32_t remaining = FullPile;
    std::vector<std::int32_t> carpetMigrations;
    int refreshes = 0;

private:
    bool Take(std::string_view text, std::string_view prefix, std::int32_t expected) {
        std::int32_t count = -1;
        if (!text.starts_with(prefix)) {
            return false;
        }
        text.remove_prefix(prefix.size());
        std::from_chars(text.data(), text.data() + text.size(), count);
        if (count != expected) {
            return false;
        }
        remaining = count;
        return true;
    }
};

/// A sealed save of the vault holding `collected` coins, `money` of them banked and the rest in the bag, with
/// `change` made before sealing.
inline std::string SaveText(std::int32_t collected, std::int32_t money,
                            const std::function<void(GameSaveData&)>& change = {}) {
    GameSaveData data;
    data.levelId = "vault";
    data.skillTreeId = "vault-1.2";
    data.vaultRulesetId = "vault-1.2";
    data.collectedCoins = collected;
    data.money = money;
    data.carriedCoins = collected - money;
    data.granularPileBase64 = "PILE:" + std::to_string(FakeCoinStock::FullPile - collected);
    data.pileProfileVersion = 1;
    data.statisticsRunId = "0123456789abcdef0123456789abcdef";
    if (change) {
        change(data);
    }
    BankingReceipt::Seal(data, data.statisticsRunId, data.statisticsOwnerId);
    return data.ToJson();
}

/// The Steam service's side of the ledger flushes.
class FakeSteamBanking final : public ISteamBanking {
public:
    void ReportBankingIssue(std::string_view message) override { issues.emplace_back(message); }
    void SubmitLifetimeBankedCoins(std::int64_t banked) override { submitted.push_back(banked); }

    std::vector<std::string> issues;
    std::vector<std::int64_t> submitted;
};

} // namespace velmora::test
