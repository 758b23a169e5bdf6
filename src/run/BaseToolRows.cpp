/*
 * Looks a tool up in a table built on the first call; the fallback takes the first row, so that
 * table must not be empty.
 */
#include "run/BaseToolRows.h"

#include "progression/ItemCatalog.h"

#include <algorithm>
#include <vector>

namespace velmora {

const ToolDefinition& BaseToolRow(ToolId tool) {
    static const std::vector<ToolDefinition> table = ItemCatalog::CreateToolTuning();
    const auto found =
        std::find_if(table.begin(), table.end(), [tool](const ToolDefinition& row) { return row.id == tool; });
    return found != table.end() ? *found : table.front();
}

} // namespace velmora
