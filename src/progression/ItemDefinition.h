#pragma once

#include "progression/CollectorPattern.h"
#include "progression/ItemId.h"
#include "progression/ToolId.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

/// One item of the equipment catalog. Immutable; the catalog's rows are shared by reference.
/// Fields in order: Id, Name, Description, Price, CarryBonus, Floor, DepositMultiplier, Prerequisite, IsUtility,
/// Pattern.
class ItemDefinition {
public:
    /// Stores every value unchanged.
    ItemDefinition(ItemId id, std::string name, std::string description, std::int32_t price, std::int32_t carryBonus,
                   std::optional<ItemId> prerequisite, std::int32_t floor, float depositMultiplier, bool utility,
                   CollectorPattern pattern);

    ItemId Id() const { return _id; }
    /// Display name, upper case.
    const std::string& Name() const { return _name; }
    /// Card text.
    const std::string& Description() const { return _description; }
    /// Price in coins in the retired shop.
    std::int32_t Price() const { return _price; }
    /// Coins added to the bag capacity while the item is owned.
    std::int32_t CarryBonus() const { return _carryBonus; }
    /// Shop floor 0..5; -1 marks a skill-tree reward that no shop sells.
    std::int32_t Floor() const { return _floor; }
    /// Multiplier of the base deposit speed (1 = none); only the strongest owned coupler applies.
    float DepositMultiplier() const { return _depositMultiplier; }
    /// An item that must be owned first; empty on every shipped row.
    std::optional<ItemId> Prerequisite() const { return _prerequisite; }
    /// Passive gear that is always active once owned.
    bool IsUtility() const { return _utility; }
    /// How the item's tool collects coins.
    CollectorPattern Pattern() const { return _pattern; }

    /// Utility gear, a bag, a coupler or the vault buddy.
    bool IsPassive() const;
    /// The vault buddy.
    bool IsTrinket() const { return _id == ItemId::VaultPlush; }
    /// A reward of the skill tree that no shop sells (floor below 0).
    bool IsSkillReward() const { return _floor < 0; }
    /// The tool with the same number as the item.
    ToolId Tool() const { return ToToolId(_id); }

private:
    ItemId _id;
    std::string _name;
    std::string _description;
    std::int32_t _price;
    std::int32_t _carryBonus;
    std::int32_t _floor;
    float _depositMultiplier;
    std::optional<ItemId> _prerequisite;
    bool _utility;
    CollectorPattern _pattern;
};

} // namespace velmora
