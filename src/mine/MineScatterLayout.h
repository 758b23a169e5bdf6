#pragma once

#include "mine/MineCellMap.h"
#include "mine/MineScatterSettings.h"
#include "mine/MineSupport.h"

#include <span>

namespace velmora {

class MineCart;

/// Places single loose coins on free floor cells in a seeded, clustered pattern that favours the carts' paths to
/// the nearest deposit, keeping clear of deposits, other loose coins, players and carts.
class MineScatterLayout {
public:
    MineScatterLayout() = delete;

    /// Adds cells of one loose coin each to `cells` over the floors of `geometry` and returns how many it added (at
    /// most `settings.maximumCoins`). `players` are the players' world positions.
    static int Add(MineCellMap& cells, std::span<engine::Collider* const> geometry, std::span<MineCart* const> carts,
                   std::span<const engine::Vector3> players, float pitch, const MineScatterSettings& settings,
                   const FindSupport& support);
};

} // namespace velmora
