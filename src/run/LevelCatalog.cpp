/*
 * Loads the level assets on first use, keeps them in one sorted cache, and answers lookups by id,
 * scene or release status from it. It also decides whether a save belongs to a level and where
 * that level's save file lies. Resetting drops the cache, so the next lookup loads again.
 */
#include "run/LevelCatalog.h"

#include "run/GameSaveData.h"
#include "run/LevelAssetFile.h"
#include "run/SaveManager.h"
#include "run/VaultRulesets.h"

#include "engine/resources/Resources.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

using LevelList = std::vector<std::shared_ptr<const LevelDefinition>>;

// The optional tells "not loaded yet" from "loaded but empty", so an empty result is cached too.
std::optional<LevelList>& Cache() {
    static std::optional<LevelList> levels;
    return levels;
}

const LevelList& Levels() {
    std::optional<LevelList>& cache = Cache();
    if (!cache) {
        // The loader must be registered before the load below, which relies on it to read level
        // files.
        LevelAssetFile::Register();
        LevelList levels;
        for (std::shared_ptr<LevelDefinition>& level : engine::Resources::LoadAll<LevelDefinition>("Levels")) {
            levels.push_back(std::move(level));
        }
        std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
            // Sorts by order, then by id, so levels sharing an order value still have a defined
            // sequence.
            return a->order != b->order ? a->order < b->order : a->id < b->id;
        });
        cache = std::move(levels);
    }
    return *cache;
}

} // namespace

// The span views the cache itself and dangles after `Reset`; the shared pointers from the lookups
// stay valid.
std::span<const std::shared_ptr<const LevelDefinition>> LevelCatalog::All() {
    return Levels();
}

std::shared_ptr<const LevelDefinition> LevelCatalog::Get(std::string_view id) {
    for (const auto& level : Levels()) {
        if (level->id == id) {
            return level;
        }
    }
    return nullptr;
}

std::shared_ptr<const LevelDefinition> LevelCatalog::Vault() {
    return Get("vault");
}

std::shared_ptr<const LevelDefinition> LevelCatalog::ForScene(std::string_view path) {
    for (const auto& level : Levels()) {
        if (level->scenePath == path) {
            return level;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<const LevelDefinition>> LevelCatalog::ReleaseLevels() {
    LevelList release;
    for (const auto& level : Levels()) {
        if (!level->prototype) {
            release.push_back(level);
        }
    }
    return release;
}

// An empty level id counts as the vault here. Vault saves are judged by the ruleset check; other
// levels need an empty ruleset id and the id of their own tree.
bool LevelCatalog::MatchesSave(const GameSaveData* data, const LevelDefinition* level) {
    if (data == nullptr || level == nullptr || data->LevelIdOrVault() != level->id || !level->skillTree) {
        return false;
    }
    if (level->id == "vault") {
        return VaultRulesets::ValidSaveIdentity(*data, level);
    }
    return data->vaultRulesetId.empty() && data->skillTreeId == level->skillTree->Id();
}

std::filesystem::path LevelCatalog::SavePath(const LevelDefinition* level, const std::filesystem::path& root) {
    if (level == nullptr) {
        throw std::invalid_argument("level");
    }
    if (level->id == "vault") {
        // The older folder sits beside the data folder, whether or not `root` was given with a trailing separator.
        const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
        return SaveManager::ResolveSavePath(root / "bunker-save.json",
                                            folder.parent_path() / "Velmora" / "bunker-save.json");
    }
    // The id becomes part of a file name, so separators and dots are refused: "deep-2" gives
    // "level-deep-2.json", while "../x" throws.
    const bool safe = !level->id.empty() && std::all_of(level->id.begin(), level->id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (!safe) {
        throw std::invalid_argument("Level IDs must contain only letters, numbers, '-' and '_'.");
    }
    return root / ("level-" + level->id + ".json");
}

void LevelCatalog::Reset() {
    Cache().reset();
}

} // namespace velmora
