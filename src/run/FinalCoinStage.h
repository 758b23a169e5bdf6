#pragma once

#include <cstdint>

namespace velmora {

/// Stage of the last of the vault's 1,000,000 coins. Saved as its integer: the values never change.
/// Within one vault the stage only moves forward; only a restore sets it otherwise.
enum class FinalCoinStage : std::int32_t {
    Locked = 0,    ///< still in the pile
    Presented = 1, ///< on the risen podium, lid closed
    Open = 2,      ///< lid open, waiting to be taken
    Carried = 3,   ///< in the bag
    Delivered = 4, ///< banked: the vault is complete
};

} // namespace velmora
