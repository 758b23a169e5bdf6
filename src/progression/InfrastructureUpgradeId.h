#pragma once

#include <cstdint>

namespace velmora {

/// An infrastructure upgrade; also the index into the run's infrastructure-level array. Saved values: never change.
enum class InfrastructureUpgradeId : std::int32_t {
    DepositStation = 0,
    AdditionalDepositStations = 1,
    ConveyorBelts = 2,
    CoinChutes = 3,
    CargoElevator = 4,
};

} // namespace velmora
