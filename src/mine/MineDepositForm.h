#pragma once

namespace velmora {

/// The shape family of a mine deposit.
enum class MineDepositForm : int {
    Heap = 0,
    Carpet = 1,
    Spill = 2,
    Ridge = 3,
};

} // namespace velmora
