#pragma once

#include "progression/SkillTreeDefinition.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora {

/// A level: a data asset naming its scene, its speedrun board and its skill
/// tree. "vault" is the vault, "level-2" the mine. Fields in order: id, title,
/// order, scenePath, leaderboardName, leaderboardLabel, skillTree, prototype.
struct LevelDefinition {
  /// Level id, used in save file names.
  std::string id{};
  /// Display title.
  std::string title{};
  /// Sort key in the level catalog.
  std::int32_t order = 0;
  /// The scene the level loads.
  std::string scenePath{};
  /// The level's current speedrun board.
  std::string leaderboardName{};
  /// Label of that board.
  std::string leaderboardLabel{};
  /// The level's skill tree; shared with every run of the level.
  std::shared_ptr<const SkillTreeDefinition> skillTree{};
  /// A development level: never ranked, not offered as a release level.
  bool prototype = false;
};

} // namespace velmora
