#pragma once

namespace velmora {

class GranularCoinPile;

/// Takes the last coin of the granular pile for the final-coin podium, which lives in the vault's machinery above the
/// coin stock and hands the coin field its implementation.
class IFinalCoinRelease {
public:
    virtual ~IFinalCoinRelease() = default;

    /// Removes the pile's last coin and refreshes the pile's collision; false without a pile, when the pile does not
    /// hold exactly one coin, or when no column yields it.
    virtual bool ReleaseFromPile(GranularCoinPile* pile) = 0;
};

} // namespace velmora
