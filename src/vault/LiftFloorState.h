#pragma once

namespace velmora {

/// What the lift can do at one of its stops.
enum class LiftFloorState : int {
    /// The stop is out of range, or the run has not authorised the lift.
    InfrastructureLocked = 0,
    /// Coins fill the shaft between the car and the stop, or the stop's landing.
    GoldBlocked = 1,
    Available = 2,
    /// The car stands at the stop.
    Current = 3,
};

} // namespace velmora
