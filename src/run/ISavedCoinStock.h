#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

/// The coin stock as the save manager sees it: the save strings of the granular pile or of the older heightfield,
/// their migrations, a fresh full pile for a new run and the refresh of a loaded pile. `CoinFieldManager` is the
/// coin stock of the vault scene. Restores check everything before they change anything.
class ISavedCoinStock {
public:
    virtual ~ISavedCoinStock() = default;

    /// The stock is the granular pile (else the heightfield).
    virtual bool UsesGranularPile() const = 0;
    /// The heightfield's density string.
    virtual std::string DensityString() const = 0;
    /// The granular pile's string.
    virtual std::string PileString() const = 0;
    /// A copy of the granular pile taken now that gives `PileString`'s text later, on any thread. The default copies
    /// the finished string.
    virtual std::function<std::string()> PileSnapshot() const {
        return [text = PileString()] { return text; };
    }
    /// The string of a new full pile with this pile's dimensions, coin count, first coin id and air spaces.
    virtual std::string NewFullPileString() const = 0;
    /// Restores the pile from its string, which must hold the full count less `removedCoins`; false, unchanged,
    /// when it does not decode.
    virtual bool RestorePile(std::string_view pile, std::int32_t removedCoins) = 0;
    /// Restores the heightfield from its density string, which must hold the full count less `removedCoins`.
    virtual bool RestoreDensity(std::string_view density, std::int32_t removedCoins) = 0;
    /// Rebuilds the pile from a heightfield density string of a save made before the granular pile.
    virtual bool MigrateLegacyDensity(std::string_view density, std::int32_t collectedCoins) = 0;
    /// Re-lays a pile restored from a save made before the current pile profile.
    virtual void MigrateToCarpet(std::int32_t removedCoins) = 0;
    /// Settles a loaded pile that was laid afresh from an older save and rebuilds its collision and drawing.
    virtual void RefreshLoadedPile() = 0;
};

} // namespace velmora
