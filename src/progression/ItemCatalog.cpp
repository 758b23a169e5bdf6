/*
 * Answers item queries from one static table and hands out pointers into it. Lookup by tool id
 * converts to an item id first, and the board lists are the floor list filtered again. The
 * pointers stay usable because the table is const and is not rebuilt.
 */
#include "progression/ItemCatalog.h"

#include "progression/ItemTable.h"

#include <algorithm>

namespace velmora {

std::span<const ItemDefinition> ItemCatalog::All() {
    // Built at first use rather than during static initialisation, so no other static can observe it half made.
    static const std::vector<ItemDefinition> items = BuildItemTable();
    return items;
}

const ItemDefinition* ItemCatalog::Get(ItemId id) {
    const std::span<const ItemDefinition> items = All();
    // A search by id is needed because shop order is not id order: Pouch has value 5 but stands at
    // index 2.
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const ItemDefinition& item) { return item.Id() == id; });
    return found == items.end() ? nullptr : &*found;
}

const ItemDefinition* ItemCatalog::Get(ToolId id) {
    return Get(ToItemId(id));
}

bool ItemCatalog::UsesSuction(ToolId id) {
    switch (id) {
    case ToolId::Magnet:
    case ToolId::Vacuum:
    case ToolId::Vortex:
    case ToolId::Singularity:
    case ToolId::DrillVac:
        return true;
    default:
        return false;
    }
}

std::optional<ShopOffer> ItemCatalog::Offer(ItemId id) {
    const ItemDefinition* item = Get(id);
    if (item == nullptr) {
        return std::nullopt;
    }
    return ShopOffer(item->Id(), item->Name(), item->Description(), item->Price());
}

std::vector<ToolDefinition> ItemCatalog::CreateToolTuning() {
    return BuildStartingToolTable();
}

std::vector<const ItemDefinition*> ItemCatalog::ForFloor(std::int32_t floor) {
    std::vector<const ItemDefinition*> rows;
    for (const ItemDefinition& item : All()) {
        // Passing -1 lists the three skill-tree rewards.
        if (item.Id() != ItemId::Hands && item.Floor() == floor) {
            rows.push_back(&item);
        }
    }
    return rows;
}

std::vector<const ItemDefinition*> ItemCatalog::ForBoard(std::int32_t floor, bool utility) {
    std::vector<const ItemDefinition*> rows = ForFloor(floor);
    // Filters in place and keeps table order; the pouch lands on the utility board because its
    // carry bonus makes it passive.
    std::erase_if(rows, [utility](const ItemDefinition* item) { return item->IsPassive() != utility; });
    return rows;
}

} // namespace velmora
