#pragma once

#include <cstdint>

namespace velmora {

/// A run upgrade; also the index into the run's upgrade-level array. Saved values: never change.
enum class UpgradeId : std::int32_t {
    MovementSpeed = 0,
    CarryCapacity = 1,
    PickupRadius = 2,
    ToolSpeed = 3,
    ToolCapacity = 4,
    ToolRange = 5,
    DepositSpeed = 6,
};

} // namespace velmora
