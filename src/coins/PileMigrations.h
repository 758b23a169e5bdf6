#pragma once

#include "coins/CoinHeightfieldSettings.h"
#include "coins/GranularPileModel.h"

#include <string_view>

namespace velmora {

/// Turns the coin stock of older saves into a granular pile. Both run only while a save is loaded, before the run
/// state is restored from it; the caller refreshes the pile's collision and drawing afterwards. Each pile column
/// belongs to the heightfield cell under its centre.
class PileMigrations {
public:
    PileMigrations() = delete;

    /// Rebuilds `model` from a heightfield density string of the grid in `heightfield` (saves made before the
    /// granular pile): every cell's coins are shared among the pile columns over it, the first columns of a cell
    /// taking one more where they do not divide evenly, with fresh consecutive ids. False (and a warning), with the
    /// pile unchanged, when the string does not decode to one count per cell, a count lies outside 0 .. 1,000,000,
    /// `collected` lies outside 0 .. 1,000,000, the counts plus `collected` are not exactly 1,000,000, a cell with
    /// coins has no column over it, or the pile cannot hold the counts.
    static bool MigrateLegacyDensity(GranularPileModel& model, const CoinHeightfieldSettings& heightfield,
                                     std::string_view encoded, int collected);

    /// Re-lays a pile restored from a save made before the carpet distribution onto the carpet profile: the coins
    /// that are gone are charged to the columns that lie deepest below their share of the old heightfield mound,
    /// and the existing coins (ids kept) move to the new counts, then settle. Throws std::invalid_argument
    /// ("Carpet migration requires matching collected stock.") unless `collected` equals `InitialCoins` -
    /// `Remaining` of `model`.
    static void MigrateToCarpet(GranularPileModel& model, const CoinHeightfieldSettings& heightfield, int collected);

    /// Heightfield cell index (x + z * gridSizeX) under the centre of pile column `column`.
    static int LegacyCell(const GranularPileModel& model, const CoinHeightfieldSettings& heightfield, int column);
};

} // namespace velmora
