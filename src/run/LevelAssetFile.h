#pragma once

#include "run/LevelDefinition.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

/// The level asset file: a JSON object with the fields of `LevelDefinition` in order ("id", "title", "order",
/// "scenePath", "leaderboardName", "leaderboardLabel", "archivedLeaderboards" as objects with "label" and
/// "leaderboardName", "skillTree" as the resource path of a tree asset such as "Levels/SkillTrees/VaultSkillTree",
/// "prototype"), stored under "Levels" with the extension ".level". A missing field keeps its default.
class LevelAssetFile {
public:
    LevelAssetFile() = delete;

    /// The level read from `text`; null with a warning naming `assetName` when the text is not a JSON object or has
    /// no id. A tree that cannot be loaded leaves the level without a tree (no save can match it), with a warning.
    static std::shared_ptr<LevelDefinition> FromJson(std::string_view text, const std::string& assetName);
    /// Teaches the resource loader to read ".level" files as levels; later calls do nothing.
    static void Register();
};

} // namespace velmora
