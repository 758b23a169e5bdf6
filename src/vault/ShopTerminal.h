#pragma once

#include "progression/ItemId.h"
#include "progression/ShopOffer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class CoinFieldManager;
class GameProgressManager;
class ShopDisplayItem;

/// An equipment board of the vault's earlier economy. Tools now come from skills and the run state refuses every
/// purchase, so the vault switches every board off at the start; a board still answers its display items' prompt,
/// hint, availability and purchase.
class ShopTerminal : public engine::Component {
public:
    /// Metres behind the board whose column must be dug free too.
    static constexpr float ExposureDepth = 1.4f;
    /// Metres a column's surface must lie below the board for it to count as dug free.
    static constexpr float ExposureClearance = 1.0f;

    ShopTerminal();

    /// Scene authoring: the board's offers (the displays are refreshed).
    void Configure(std::span<const ShopOffer> offers);
    /// Scene authoring: the board's vault floor, 0..5; boards above floor 0 must be dug free before they sell.
    void ConfigureFloor(int value);
    void ConfigureCategory(bool utility) { _utilityBoard = utility; }
    void SetAlwaysAvailable(bool available) { _alwaysAvailable = available; }

    /// Binds the run state (and the field, when given), collects the display items under the board and refreshes
    /// them on every change of the run.
    void Initialize(GameProgressManager* progress, CoinFieldManager* field);

    const std::vector<ShopOffer>& AvailableItems() const { return _availableItems; }
    bool AlwaysAvailable() const { return _alwaysAvailable; }
    int Floor() const { return _floor; }
    bool UtilityBoard() const { return _utilityBoard; }
    /// The board and the spot behind it are clear of coins (always on floor 0).
    bool IsExposed() const;

    /// The board's first offer for `item`.
    std::optional<ShopOffer> FindOffer(ItemId item) const;
    bool IsOwned(const std::optional<ShopOffer>& offer) const;
    /// The line under an offer: why it cannot be bought, or the buying prompt.
    std::string PurchaseHint(const std::optional<ShopOffer>& offer) const;
    /// Always false in the end: the run state sells nothing.
    bool CanPurchase(const std::optional<ShopOffer>& offer) const;
    bool TryPurchase(const std::optional<ShopOffer>& offer);

    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshDisplays();
    GameProgressManager* Progress() const;
    bool IsPointExposed(const CoinFieldManager& field, const engine::Vector3& point) const;

    std::vector<ShopOffer> _availableItems;
    bool _alwaysAvailable = false;
    int _floor = 0;
    bool _requiresExposure = false;
    bool _utilityBoard = false;
    std::vector<ShopDisplayItem*> _displays;
    engine::Weak<GameProgressManager> _progress;
    engine::Weak<CoinFieldManager> _field;
    engine::Subscription _progressChanged;
};

} // namespace velmora
