#pragma once

#include "progression/ShopOffer.h"
#include "tools/IShopDisplayItem.h"

#include "engine/math/Vector.h"

#include <string>

namespace velmora {

/// A retired shop's display item as the heads-up display shows and sells it: its offer panel and the purchase.
/// The vault's display items implement it beside the player's shop-item role.
class IShopDisplayOffer : public IShopDisplayItem {
public:
    /// The item is still on sale.
    virtual bool IsAvailable() const = 0;
    virtual ShopOffer Offer() const = 0;
    /// The line under the offer: "Bank ..." for a shortfall, else the buying prompt.
    virtual std::string PurchaseHint() const = 0;
    /// Buys the item; false when refused.
    virtual bool TryPurchase() = 0;
    /// Where the purchase celebration plays: the centre of the interaction collider, else the item's position.
    virtual engine::Vector3 CelebrationPoint() const = 0;
    /// A passive item works without being held.
    virtual bool IsPassive() const = 0;
};

} // namespace velmora
