#pragma once

#include "vault/IShopDisplayOffer.h"

#include "progression/ItemId.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace velmora {

class ShopTerminal;

/// One item on a retired shop board: its tool model and its interaction collider, shown and enabled exactly while
/// the item is on sale. Its answers come from its board.
class ShopDisplayItem : public engine::Component, public IShopDisplayOffer {
public:
    /// Scene authoring: the board, the item and its model and collider (each may be null).
    void Configure(ShopTerminal* terminal, ItemId item, engine::GameObject* visual, engine::Collider* collider);

    ItemId Item() const { return _item; }
    engine::GameObject* ToolVisual() const { return _toolVisual.Get(); }
    engine::Collider* InteractionCollider() const { return _interactionCollider.Get(); }

    bool IsAvailable() const override;
    ShopOffer Offer() const override;
    std::string PurchaseHint() const override;
    std::optional<std::string> HoverPrompt() const override;
    bool TryPurchase() override;
    engine::Vector3 CelebrationPoint() const override;
    bool IsPassive() const override;

    /// Shows the model and enables the collider exactly while the item is on sale.
    void RefreshAvailability();

private:
    std::optional<ShopOffer> BoardOffer() const;

    engine::Weak<ShopTerminal> _shop;
    ItemId _item = ItemId::Shovel;
    engine::Weak<engine::GameObject> _toolVisual;
    engine::Weak<engine::Collider> _interactionCollider;
};

} // namespace velmora
