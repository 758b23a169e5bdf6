/*
 * Holds a board's offers and decides whether they can be bought, joining its own conditions with
 * those of the run state. Display items ask it for offers, hints and purchases, and it pushes a
 * refresh back to them when the offers or the run change. `Initialize` binds the run state and
 * gathers the displays; if it was not called, the first question that needs the run state binds
 * the global instance.
 */
#include "vault/ShopTerminal.h"

#include "vault/ShopDisplayItem.h"

#include "coins/CoinFieldManager.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/InvariantFormat.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int TopFloor = 5;

} // namespace

ShopTerminal::ShopTerminal() {
    for (ItemId item : {ItemId::Shovel, ItemId::Magnet, ItemId::Vacuum}) {
        if (std::optional<ShopOffer> offer = ItemCatalog::Offer(item)) {
            _availableItems.push_back(*offer);
        }
    }
}

void ShopTerminal::Configure(std::span<const ShopOffer> offers) {
    _availableItems.assign(offers.begin(), offers.end());
    RefreshDisplays();
}

void ShopTerminal::ConfigureFloor(int value) {
    // Taken from the raw value, while the floor is clamped: 7 becomes floor 5 with exposure
    // required, and -1 becomes floor 0 without it.
    _requiresExposure = value > 0;
    _floor = std::clamp(value, 0, TopFloor);
}

void ShopTerminal::Initialize(GameProgressManager* progress, CoinFieldManager* field) {
    // A null field keeps the earlier one, which the rebinding in `OnEnable` and `Progress` relies
    // on.
    if (field != nullptr) {
        _field = field;
    }
    _progressChanged.Reset();
    _progress = progress;
    if (progress != nullptr) {
        _progressChanged = progress->ProgressChanged().Subscribe([this] { RefreshDisplays(); });
    }
    // Gathered only here, so a display item added under the board later gets no refresh until the
    // next call.
    _displays = GetGameObject().GetComponentsInChildren<ShopDisplayItem>(true);
    RefreshDisplays();
}

void ShopTerminal::OnEnable() {
    if (GameProgressManager* progress = _progress.Get(); progress != nullptr) {
        // Restores the subscription dropped by `OnDisable` and refreshes the displays for changes
        // missed meanwhile.
        Initialize(progress, nullptr);
    }
}

void ShopTerminal::OnDisable() {
    _progressChanged.Reset();
}

GameProgressManager* ShopTerminal::Progress() const {
    if (GameProgressManager* progress = _progress.Get(); progress != nullptr) {
        return progress;
    }
    if (GameProgressManager* instance = GameProgressManager::Instance(); instance != nullptr) {
        // Refreshing the displays leads back into `Progress`; the recursion ends there because
        // `Initialize` stores `_progress` before it refreshes.
        const_cast<ShopTerminal*>(this)->Initialize(instance, nullptr);
        return instance;
    }
    return nullptr;
}

void ShopTerminal::RefreshDisplays() {
    for (ShopDisplayItem* display : _displays) {
        display->RefreshAvailability();
    }
}

bool ShopTerminal::IsPointExposed(const CoinFieldManager& field, const engine::Vector3& point) const {
    int x = 0;
    int z = 0;
    // A point outside the field's columns has no coins over it and counts as exposed.
    if (!field.TryGetColumn(point, x, z)) {
        return true;
    }
    // For a board at height 3.0 the surface must be at 2.0 or lower.
    return field.GetColumnSurfacePosition(x, z).y <= GetTransform().Position().y - ExposureClearance;
}

bool ShopTerminal::IsExposed() const {
    if (!_requiresExposure) {
        return true;
    }
    const CoinFieldManager* field = _field.Get();
    if (field == nullptr) {
        // The found field is not stored, so the search repeats on each call until `Initialize`
        // supplies one.
        field = engine::SceneManager::FindObjectOfType<CoinFieldManager>();
    }
    if (field == nullptr) {
        return false;
    }
    const engine::Vector3 position = GetTransform().Position();
    const engine::Vector3 behind = position - GetTransform().Forward() * ExposureDepth;
    return IsPointExposed(*field, position) && IsPointExposed(*field, behind);
}

std::optional<ShopOffer> ShopTerminal::FindOffer(ItemId item) const {
    const auto found = std::find_if(_availableItems.begin(), _availableItems.end(),
                                    [item](const ShopOffer& offer) { return offer.Item() == item; });
    return found != _availableItems.end() ? std::optional<ShopOffer>(*found) : std::nullopt;
}

// Without an offer or a run state the answer is "not owned", so a listed item still counts as
// available then.
bool ShopTerminal::IsOwned(const std::optional<ShopOffer>& offer) const {
    const GameProgressManager* progress = Progress();
    return offer && progress != nullptr && progress->OwnsItem(offer->Item());
}

// The first obstacle wins: an owned item reads "OWNED" even on a buried board, and a missing
// prerequisite is named before a lack of money.
std::string ShopTerminal::PurchaseHint(const std::optional<ShopOffer>& offer) const {
    const GameProgressManager* progress = Progress();
    if (!offer || progress == nullptr) {
        return "UNAVAILABLE";
    }
    if (progress->OwnsItem(offer->Item())) {
        return "OWNED";
    }
    if (!IsExposed()) {
        return "Uncover the board and its landing";
    }
    if (!_alwaysAvailable && !progress->ShopDiscovered()) {
        return "Clear the coins around this board";
    }
    const ItemDefinition* definition = ItemCatalog::Get(offer->Item());
    if (definition == nullptr) {
        return "UNAVAILABLE";
    }
    if (const std::optional<ItemId> prerequisite = definition->Prerequisite();
        prerequisite && !progress->OwnsItem(*prerequisite)) {
        const ItemDefinition* required = ItemCatalog::Get(*prerequisite);
        return "BUY " + (required != nullptr ? required->Name() : std::string("UNAVAILABLE")) + " FIRST";
    }
    if (progress->Money() >= offer->Price()) {
        return "[E]  Buy equipment";
    }
    // With a price of 500 and 320 in hand, the shortfall shown is 180.
    return "Bank " + engine::Invariant::FormatSigned(offer->Price() - progress->Money(), "N0") + " more coins";
}

bool ShopTerminal::CanPurchase(const std::optional<ShopOffer>& offer) const {
    if (!offer) {
        return false;
    }
    const std::optional<ShopOffer> own = FindOffer(offer->Item());
    const GameProgressManager* progress = Progress();
    // The caller's offer must match the board's current price, so one kept from before a price
    // change is refused.
    if (!own || own->Price() != offer->Price() || progress == nullptr || !IsExposed() ||
        (!_alwaysAvailable && !progress->ShopDiscovered())) {
        return false;
    }
    return progress->CanPurchaseItem(offer->Item());
}

bool ShopTerminal::TryPurchase(const std::optional<ShopOffer>& offer) {
    if (!CanPurchase(offer)) {
        return false;
    }
    // `Progress` cannot be null here, since `CanPurchase` has already required it.
    return Progress()->TryPurchaseItem(offer->Item());
}

} // namespace velmora
