#pragma once

namespace velmora {

class CoinFieldManager;
class GranularCoinPile;

namespace bench {

/// The full default pile (56 x 56 columns, 1,000,000 coins), settled as at spawn, under its coin field, on an 80 m
/// floor. The pile draws nothing: its coin mesh only gives the coins' bounds.
struct FullPile {
    FullPile();

    GranularCoinPile* pile = nullptr;
    CoinFieldManager* field = nullptr;
};

} // namespace bench
} // namespace velmora
