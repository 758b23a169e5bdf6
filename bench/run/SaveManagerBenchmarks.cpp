// Save and load of a whole vault run with the full pile of 1,000,000 coins (56 x 56 columns) through the save
// manager: capture, the pile string, compact JSON, the temporary file and atomic replace, and the ledger flush on
// save; the file read, record checks, pile restore and the run's restore on load.
#include "run/LevelCatalog.h"
#include "run/SaveManager.h"

#include "coins/GranularPileModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace velmora {
namespace {

constexpr int FullPile = 1'000'000;

// The vault's pile as the save manager reaches it.
class PileStock final : public ISavedCoinStock {
public:
    bool UsesGranularPile() const override { return true; }
    std::string DensityString() const override { return {}; }
    std::string PileString() const override { return pile.Capture(); }
    std::string NewFullPileString() const override {
        GranularPileModel fresh(56, 0.245f, 0.055f, FullPile, 0);
        return fresh.Capture();
    }
    bool RestorePile(std::string_view text, std::int32_t removed) override {
        return pile.Restore(text, FullPile - removed);
    }
    bool RestoreDensity(std::string_view, std::int32_t) override { return false; }
    bool MigrateLegacyDensity(std::string_view, std::int32_t) override { return false; }
    void MigrateToCarpet(std::int32_t) override {}
    void RefreshLoadedPile() override {}

    GranularPileModel pile{56, 0.245f, 0.055f, FullPile, 0};
};

// A vault run deep into the tree: the record it captures carries a full skill list and a few spills.
class VaultRun final : public ISavedRun {
public:
    explicit VaultRun(std::shared_ptr<const LevelDefinition> level) : _level(std::move(level)) {}

    const LevelDefinition* Level() const override { return _level.get(); }
    const SkillTreeDefinition& SkillTree() const override { return *_level->skillTree; }
    const std::string& VaultRulesetId() const override { return _ruleset; }
    void ConfigureVaultRuleset(const std::string& ruleset) override { _ruleset = ruleset; }
    std::string ExpectedLeaderboardName() const override { return "speedruns_vault_v1-2"; }
    bool TestingLoadoutActive() const override { return false; }
    std::int32_t CollectedCoins() const override { return 0; }
    std::int32_t SpentSkillPoints() const override { return 0; }
    std::int32_t CompletedVaults() const override { return 0; }
    std::int32_t TotalDepositedCoins() const override { return 0; }
    bool IsComplete() const override { return false; }

    GameSaveData Capture(const std::string& fieldData) override {
        GameSaveData data;
        data.levelId = "vault";
        data.skillTreeId = "vault-1.2";
        data.vaultRulesetId = _ruleset;
        data.runLeaderboardName = ExpectedLeaderboardName();
        for (const SkillDefinition& skill : _level->skillTree->All()) {
            if (data.learnedSkills.size() < 300) {
                data.learnedSkills.push_back(skill.Id());
            }
        }
        data.upgradeLevels.assign(7, 0);
        data.infrastructureLevels.assign(5, 0);
        data.exactPlayTimeSeconds = 5432.1;
        data.playTimeSeconds = 5432.1f;
        data.coinDensityBase64 = fieldData;
        return data;
    }
    void Restore(const GameSaveData& data) override { benchmark::DoNotOptimize(data.learnedSkills.data()); }

private:
    std::shared_ptr<const LevelDefinition> _level;
    std::string _ruleset = "vault-1.2";
};

class BenchFolder {
public:
    BenchFolder() {
        _path = std::filesystem::temp_directory_path() / ("velmora-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::filesystem::path SavePath() const { return _path / "bunker-save.json"; }

private:
    std::filesystem::path _path;
};

std::shared_ptr<const LevelDefinition> Vault() {
    std::shared_ptr<const LevelDefinition> vault = LevelCatalog::Vault();
    if (!vault) {
        throw std::runtime_error("The vault level asset was not found; run from the build or source tree.");
    }
    return vault;
}

void SaveFullVaultRun(benchmark::State& state) {
    const BenchFolder folder;
    VaultRun run(Vault());
    PileStock stock;
    SaveManager manager;
    manager.Initialize(&stock, &run, folder.SavePath());
    for (auto _ : state) {
        if (!manager.Save()) {
            throw std::runtime_error("The save failed.");
        }
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(folder.SavePath()));
}
BENCHMARK(SaveFullVaultRun)->Unit(benchmark::kMillisecond);

void LoadFullVaultRun(benchmark::State& state) {
    const BenchFolder folder;
    const std::shared_ptr<const LevelDefinition> vault = Vault();
    {
        VaultRun run(vault);
        PileStock stock;
        SaveManager writer;
        writer.Initialize(&stock, &run, folder.SavePath());
        if (!writer.Save()) {
            throw std::runtime_error("The save failed.");
        }
    }
    PileStock stock;
    for (auto _ : state) {
        VaultRun run(vault);
        SaveManager manager;
        manager.Initialize(&stock, &run, folder.SavePath());
        if (manager.StatusMessage()) {
            throw std::runtime_error("The save did not load: " + *manager.StatusMessage());
        }
    }
}
BENCHMARK(LoadFullVaultRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
