/*
 * Presents one item of a shop board to the player. Offer, ownership and hint are looked up on the
 * board at each question, so no copy here can go stale. The board calls `RefreshAvailability` when
 * its offers or the run change.
 */
#include "vault/ShopDisplayItem.h"

#include "vault/ShopTerminal.h"

#include "progression/ItemCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/io/InvariantFormat.h"
#include "engine/physics/Collider.h"

namespace velmora {

void ShopDisplayItem::Configure(ShopTerminal* terminal, ItemId item, engine::GameObject* visual,
                                engine::Collider* collider) {
    _shop = terminal;
    _item = item;
    _toolVisual = visual;
    _interactionCollider = collider;
}

std::optional<ShopOffer> ShopDisplayItem::BoardOffer() const {
    const ShopTerminal* shop = _shop.Get();
    return shop != nullptr ? shop->FindOffer(_item) : std::nullopt;
}

// An unlisted item or absent board yields a placeholder offer for the same item, so callers need
// `IsAvailable` to tell whether it is on sale.
ShopOffer ShopDisplayItem::Offer() const {
    return BoardOffer().value_or(ShopOffer(_item, std::nullopt, std::nullopt, 0));
}

// Means listed and not owned; a buried board or too little money does not hide the item, and
// `PurchaseHint` explains those cases.
bool ShopDisplayItem::IsAvailable() const {
    const ShopTerminal* shop = _shop.Get();
    const std::optional<ShopOffer> offer = BoardOffer();
    return shop != nullptr && offer && !shop->IsOwned(offer);
}

std::string ShopDisplayItem::PurchaseHint() const {
    const ShopTerminal* shop = _shop.Get();
    return shop != nullptr ? shop->PurchaseHint(BoardOffer()) : "Unavailable";
}

std::optional<std::string> ShopDisplayItem::HoverPrompt() const {
    if (!IsAvailable()) {
        return std::nullopt;
    }
    // Dereferencing is valid because `IsAvailable` has just found this offer.
    const ShopOffer offer = *BoardOffer();
    return offer.DisplayName() + "  \u2022  " + engine::Invariant::FormatSigned(offer.Price(), "N0") + " COINS\n" +
           offer.Description() + "\n" + PurchaseHint();
}

void ShopDisplayItem::RefreshAvailability() {
    const bool available = IsAvailable();
    if (engine::GameObject* visual = _toolVisual.Get(); visual != nullptr) {
        visual->SetActive(available);
    }
    if (engine::Collider* collider = _interactionCollider.Get(); collider != nullptr) {
        collider->SetEnabled(available);
    }
}

bool ShopDisplayItem::TryPurchase() {
    ShopTerminal* shop = _shop.Get();
    // `IsAvailable` is false without a board, so the short circuit keeps a null `shop` from being
    // used.
    return IsAvailable() && shop->TryPurchase(BoardOffer());
}

engine::Vector3 ShopDisplayItem::CelebrationPoint() const {
    if (const engine::Collider* collider = _interactionCollider.Get(); collider != nullptr) {
        return collider->WorldBounds().center;
    }
    return GetTransform().Position();
}

bool ShopDisplayItem::IsPassive() const {
    const ItemDefinition* definition = ItemCatalog::Get(_item);
    return definition != nullptr && definition->IsPassive();
}

} // namespace velmora
