#pragma once

#include "tools/IInteractionTarget.h"

#include <optional>
#include <string>

namespace velmora {

/// A retired shop's display item on its stand, on the collider's own object.
class IShopDisplayItem : public IInteractionTarget {
public:
    virtual ~IShopDisplayItem() = default;

    /// The hover text of the offer; none when the item is not offered.
    virtual std::optional<std::string> HoverPrompt() const = 0;

    /// Shows the offer in place of the prompt and, on a press, tries to buy it.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
