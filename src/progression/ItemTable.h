#pragma once

#include "progression/ItemDefinition.h"
#include "progression/ToolDefinition.h"

#include <vector>

namespace velmora {

/// The 37 item rows in shop order (the content behind `ItemCatalog::All`).
std::vector<ItemDefinition> BuildItemTable();

/// The 17 rows of the starting tool table (the content behind `ItemCatalog::CreateToolTuning`).
std::vector<ToolDefinition> BuildStartingToolTable();

} // namespace velmora
