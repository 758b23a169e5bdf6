/*
 * Stores an item's values and derives whether it is passive gear from them.
 */
#include "progression/ItemDefinition.h"

#include <utility>

namespace velmora {

ItemDefinition::ItemDefinition(ItemId id, std::string name, std::string description, std::int32_t price,
                               std::int32_t carryBonus, std::optional<ItemId> prerequisite, std::int32_t floor,
                               float depositMultiplier, bool utility, CollectorPattern pattern)
    : _id(id), _name(std::move(name)), _description(std::move(description)), _price(price), _carryBonus(carryBonus),
      _floor(floor), _depositMultiplier(depositMultiplier), _prerequisite(prerequisite), _utility(utility),
      _pattern(pattern) {}

bool ItemDefinition::IsPassive() const {
    // The vault buddy is matched by id because its row has no utility flag, no carry bonus and a
    // multiplier of 1, so the other tests miss it. A multiplier of exactly 1 does not count.
    return _utility || _carryBonus > 0 || _depositMultiplier > 1.0f || _id == ItemId::VaultPlush;
}

} // namespace velmora
