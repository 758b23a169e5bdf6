#pragma once

#include "run/LevelDefinition.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

struct GameSaveData;

/// The level assets: every `LevelDefinition` resource under "Levels" (files ending ".level"), ordered by `order`,
/// then by `id` (ordinal). Built at its first use after start-up and kept until `Reset`.
class LevelCatalog {
public:
    /// Every level, in catalog order.
    static std::span<const std::shared_ptr<const LevelDefinition>> All();
    /// The first level with `id`, or null.
    static std::shared_ptr<const LevelDefinition> Get(std::string_view id);
    /// The level "vault", or null when no such asset exists.
    static std::shared_ptr<const LevelDefinition> Vault();
    /// The first level whose `scenePath` equals `path`, or null.
    static std::shared_ptr<const LevelDefinition> ForScene(std::string_view path);
    /// The levels that are not prototypes, in catalog order; a new list per call.
    static std::vector<std::shared_ptr<const LevelDefinition>> ReleaseLevels();

    /// Whether the save `data` belongs to `level`: its level id (empty meaning "vault") is the level's, the level
    /// has a skill tree, and then for the vault the ruleset identity holds (`VaultRulesets::ValidSaveIdentity`);
    /// for any other level the save has no ruleset id and was made with the level's tree. False for null.
    static bool MatchesSave(const GameSaveData* data, const LevelDefinition* level);
    /// The slot-1 save file of `level` in the folder `root`: "bunker-save.json" for the vault (falling back to the
    /// older "Velmora" folder beside `root` while no save exists in `root`, see `SaveManager::ResolveSavePath`),
    /// else "level-" + id + ".json". Throws std::invalid_argument("level") for null, and
    /// std::invalid_argument("Level IDs must contain only letters, numbers, '-' and '_'.") for an id that is empty or
    /// holds any other character.
    static std::filesystem::path SavePath(const LevelDefinition* level, const std::filesystem::path& root);
    /// Drops the cached list; a start-up hook that runs before anything else.
    static void Reset();
};

} // namespace velmora
