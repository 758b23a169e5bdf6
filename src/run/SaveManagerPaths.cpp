#include "run/SaveManager.h"

#include "run/GameSaveData.h"
#include "run/LevelCatalog.h"
#include "run/SaveFileText.h"
#include "run/SaveServices.h"
#include "run/SaveSlots.h"
#include "run/VaultRulesets.h"

#include <optional>
#include <system_error>

namespace velmora {

namespace {

struct CaptionCache {
    std::filesystem::path path;
    std::optional<std::filesystem::file_time_type> writeTime;
    std::string caption;
};

CaptionCache& Caption() {
    static CaptionCache cache;
    return cache;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string CaptionOf(const std::filesystem::path& path) {
    const std::optional<std::string> text = SaveFileText::Read(path);
    if (!text) {
        return {};
    }
    const std::optional<GameSaveData> record = GameSaveData::FromJson(*text);
    const std::shared_ptr<const LevelDefinition> vault = LevelCatalog::Vault();
    if (!record || !LevelCatalog::MatchesSave(&*record, vault.get())) {
        return {};
    }
    const std::string label = " · " + VaultRulesets::Label(VaultRulesets::ForSave(&*record));
    return record->testingLoadout ? " · Test" + label : label;
}

} // namespace

std::filesystem::path SaveManager::TestingSavePath(const std::filesystem::path& path) {
    return SaveFileText::WithSuffix(path, ".test");
}

std::filesystem::path SaveManager::ResolveSavePath(const std::filesystem::path& current,
                                                   const std::filesystem::path& legacy) {
    const bool currentExists = Exists(current) || Exists(SaveFileText::WithSuffix(current, ".bak")) ||
                               Exists(SaveFileText::WithSuffix(current, ".completed"));
    if (currentExists) {
        return current;
    }
    return Exists(legacy) || Exists(SaveFileText::WithSuffix(legacy, ".bak")) ? legacy : current;
}

std::filesystem::path SaveManager::DefaultSavePath() {
    ISaveSelection& selection = SaveServices::Selection();
    const std::shared_ptr<const LevelDefinition> level = selection.SelectedLevel();
    if (!level) {
        return {};
    }
    std::filesystem::path path = SaveSlots::GamePath(level.get(), selection.SelectedSaveSlot());
    return level->id == "vault" && selection.TestingSavesActive() ? TestingSavePath(path) : path;
}

bool SaveManager::HasSavedGame() {
    const std::filesystem::path path = DefaultSavePath();
    return !path.empty() && SaveSlots::HasSave(path);
}

std::string SaveManager::SavedRulesetCaption() {
    const std::shared_ptr<const LevelDefinition> level = SaveServices::Selection().SelectedLevel();
    if (!level || level->id != "vault") {
        return {};
    }
    std::filesystem::path path = DefaultSavePath();
    if (!Exists(path)) {
        path = SaveFileText::WithSuffix(path, ".bak");
    }
    std::error_code error;
    const std::filesystem::file_time_type writeTime = std::filesystem::last_write_time(path, error);
    const std::optional<std::filesystem::file_time_type> stamp =
        error ? std::nullopt : std::optional<std::filesystem::file_time_type>(writeTime);
    CaptionCache& cache = Caption();
    if (cache.path != path || cache.writeTime != stamp) {
        cache = CaptionCache{path, stamp, stamp ? CaptionOf(path) : std::string()};
    }
    return cache.caption;
}

} // namespace velmora
