#pragma once

#include <optional>
#include <string>

namespace velmora {

/// A retired shop's display item on its stand, on the collider's own object.
class IShopDisplayItem {
public:
    virtual ~IShopDisplayItem() = default;

    /// The hover text of the offer; none when the item is not offered.
    virtual std::optional<std::string> HoverPrompt() const = 0;
};

} // namespace velmora
