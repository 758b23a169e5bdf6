#pragma once

#include "progression/ItemId.h"
#include "progression/ToolId.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

/// One offer of the retired shop: item, display name, description and price. Immutable.
/// Fields in order: item, displayName, description, price.
class ShopOffer {
public:
    /// `displayName` and `description` may be absent; a negative price is stored as 0.
    ShopOffer(ItemId item, std::optional<std::string> displayName, std::optional<std::string> description,
              std::int32_t price);
    /// The same offer for the item of `tool`.
    ShopOffer(ToolId tool, std::optional<std::string> displayName, std::optional<std::string> description,
              std::int32_t price);

    ItemId Item() const { return _item; }
    /// The stored name, or the item's enumeration name in upper case ("COINRAKE") when it is absent or blank.
    std::string DisplayName() const;
    /// The stored text, or the empty string when absent.
    std::string Description() const { return _description.value_or(std::string()); }
    /// Price in coins, at least 0.
    std::int32_t Price() const { return _price; }

private:
    ItemId _item;
    std::optional<std::string> _displayName;
    std::optional<std::string> _description;
    std::int32_t _price;
};

} // namespace velmora
