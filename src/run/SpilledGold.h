#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace velmora {

/// Coins lying on the floor, kept in the run state's spill list and saved with the run.
/// Fields in saved order: position, coins.
struct SpilledGold {
    /// World position of the heap, metres.
    engine::Vector3 position{};
    /// Coins in the heap; at least 1 in a valid save.
    std::int32_t coins = 0;

    SpilledGold() = default;
    SpilledGold(const engine::Vector3& point, std::int32_t amount) : position(point), coins(amount) {}
};

} // namespace velmora
