#pragma once

#include "tools/CoinTransfer.h"

#include "run/CarryReservation.h"

#include "progression/ToolId.h"

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

namespace velmora {

/// What a loose or burst coin keeps while it flies into a tool: the one coin of bag space it holds, the transfer that
/// credits it when it lands, where it started and how far its flight has gone.
struct PickupReservation {
    engine::Weak<engine::GameObject> target;
    CoinTransfer transfer;
    CarryReservation carry;
    /// World position the flight started from.
    engine::Vector3 start{0.0f};
    /// Seconds flown, and seconds the whole flight takes (at least 0.08).
    float age = 0.0f;
    float duration = 0.08f;
    ToolId tool = ToolId::Hands;
    bool collecting = false;

    /// Reserves one coin of bag space and starts a flight from `from` toward `flightTarget`; false, holding nothing,
    /// without a run state or without bag space.
    bool Begin(engine::GameObject* flightTarget, const CoinTransfer& coins, ToolId pickupTool, float flightDuration,
               const engine::Vector3& from);
    /// Adds `deltaTime` seconds of flight; returns the fraction flown, 0..1.
    float Advance(float deltaTime);
    /// The landing: the held space is committed with the coin, and a coin that entered the bag plays the pickup
    /// sound and counts on the display. The flight ends.
    void Commit();
    /// Gives the held space back; the flight ends.
    void Cancel();
};

} // namespace velmora
