#pragma once

// The tools' test level: a skill tree whose root leads to one skill per tool, bag, rig and coil, each granting it.

#include "progression/ItemId.h"

#include <initializer_list>
#include <memory>

namespace velmora {
class GameProgressManager;
struct LevelDefinition;
} // namespace velmora

namespace velmora::test {

/// The level, built once.
std::shared_ptr<const LevelDefinition> ToolsTestLevel();
/// Learns in `run`, configured with that level, the root and the skills that grant `items`, keeping what it knew.
void LearnToolItems(GameProgressManager& run, std::initializer_list<ItemId> items);

} // namespace velmora::test
