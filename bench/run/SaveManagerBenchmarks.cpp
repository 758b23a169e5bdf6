// Save and load of a whole vault run with the full pile of 1,000,000 coins (56 x 56 columns) through the save
// manager: capture, the pile string, compact JSON, the temporary file and atomic replace, and the ledger flush on
// save (the whole save, and the main thread's part of it); the file read, record checks, pile restore and the run's
// restore on load.
#include "run/GameProgressManager.h"
#include "run/GameProgressSavedRun.h"
#include "run/LevelCatalog.h"
#include "run/SaveManager.h"

#include "coins/GranularPileModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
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
    std::function<std::string()> PileSnapshot() const override {
        return [stream = pile.CaptureStream()] { return GranularPileModel::EncodeStream(stream); };
    }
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
    /// Takes `coins` from the tops of the columns, as the run collected them.
    void Take(int coins) {
        GranularCoinPose pose;
        for (int cell = 0; coins > 0; cell = (cell + 1) % (56 * 56)) {
            coins -= pile.ExtractTop(cell, pose) ? 1 : 0;
        }
    }

    GranularPileModel pile{56, 0.245f, 0.055f, FullPile, 0};
};

// A vault run deep into the tree on the real run state: the learned skills, a bag, the bank and a few spills.
class VaultRun {
public:
    explicit VaultRun(std::shared_ptr<const LevelDefinition> level)
        : _progress(NewRunState(std::move(level))), _saved(_progress) {}
    ~VaultRun() { engine::SceneManager::Reset(); }

    void Play() {
        std::vector<SkillId> skills;
        for (const SkillDefinition& skill : _progress.SkillTree().All()) {
            if (skills.size() < 300) {
                skills.push_back(skill.Id());
            }
        }
        _progress.RestoreSkills(skills, true, true);
        for (int spill = 0; spill < 4; ++spill) {
            _progress.CollectCoinsImmediately(20);
            _progress.SpillCarriedCoins({static_cast<float>(spill), 0.0f, 1.0f});
        }
        _progress.CollectCoinsImmediately(20);
        _progress.DepositCoins(10, true);
    }

    GameProgressManager& Progress() { return _progress; }
    ISavedRun& Saved() { return _saved; }

private:
    // A new scene holding only the run state on `level`.
    static GameProgressManager& NewRunState(std::shared_ptr<const LevelDefinition> level) {
        engine::SceneManager::Reset();
        GameProgressManager& progress = engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        progress.ConfigureLevel(std::move(level));
        return progress;
    }

    GameProgressManager& _progress;
    GameProgressSavedRun _saved;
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

/// A played vault run in a folder of its own, with its save manager ready to write it.
struct PlayedVaultRun {
    PlayedVaultRun() : run(Vault()) {
        run.Play();
        stock.Take(run.Progress().CollectedCoins());
        manager.Initialize(&stock, &run.Saved(), folder.SavePath());
    }

    BenchFolder folder;
    VaultRun run;
    PileStock stock;
    SaveManager manager;
};

void SaveFullVaultRun(benchmark::State& state) {
    PlayedVaultRun saved;
    SaveManager& manager = saved.manager;
    for (auto _ : state) {
        if (!manager.Save()) {
            throw std::runtime_error("The save failed.");
        }
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(saved.folder.SavePath()));
}
BENCHMARK(SaveFullVaultRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a save the frame pays for: the snapshot of the run and the copy of the pile's stream, queued for the
// save worker. The writing itself is waited for outside the timing.
void SaveFullVaultRunMainThread(benchmark::State& state) {
    PlayedVaultRun saved;
    SaveManager& manager = saved.manager;
    for (auto _ : state) {
        if (!manager.QueueSave()) {
            throw std::runtime_error("The save was refused.");
        }
        state.PauseTiming();
        if (!manager.WaitForPendingSave()) {
            throw std::runtime_error("The save failed.");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SaveFullVaultRunMainThread)->Unit(benchmark::kMillisecond);

void LoadFullVaultRun(benchmark::State& state) {
    const BenchFolder folder;
    const std::shared_ptr<const LevelDefinition> vault = Vault();
    std::int32_t collected = 0;
    {
        VaultRun run(vault);
        run.Play();
        PileStock stock;
        collected = run.Progress().CollectedCoins();
        stock.Take(collected);
        SaveManager writer;
        writer.Initialize(&stock, &run.Saved(), folder.SavePath());
        if (!writer.Save()) {
            throw std::runtime_error("The save failed.");
        }
    }
    PileStock stock;
    for (auto _ : state) {
        VaultRun run(vault);
        SaveManager manager;
        manager.Initialize(&stock, &run.Saved(), folder.SavePath());
        if (manager.StatusMessage() || run.Progress().CollectedCoins() != collected) {
            throw std::runtime_error("The save did not load: " + manager.StatusMessage().value_or("other coins"));
        }
    }
}
BENCHMARK(LoadFullVaultRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
