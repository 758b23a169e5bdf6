#pragma once

#include "progression/ToolDefinition.h"

namespace velmora {

/// The row of `tool` in the starting tool table, built once since the base rows never change; the hands' row for a
/// tool the table lacks.
const ToolDefinition& BaseToolRow(ToolId tool);

} // namespace velmora
