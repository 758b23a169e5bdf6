#pragma once

#include "tools/coins/PickupReservation.h"

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

namespace velmora {

/// A single coin placed in the scene with its own collider. A tool that reaches it asks it to fly into the tool:
/// one coin of bag space is reserved when the flight starts and committed when it lands, after which the coin is
/// switched off for the rest of the scene. A flight whose target or run state goes away, or whose coin is switched
/// off, is cancelled: the reservation is freed and the coin rests where it started. Main thread only.
class LooseCoinPickup : public engine::Component {
public:
    /// Starts the flight into `target` over `flightDuration` seconds (at least 0.08). Refused (false, nothing
    /// changed) while already flying, without a target or a run state, when the coin is switched off, or when the
    /// bag has no room.
    bool BeginPickup(engine::GameObject* target, const CoinTransfer& coins, ToolId tool, float flightDuration);
    /// Ends a running flight without a coin: frees the reservation and puts the coin back at rest, collider on.
    void CancelPickup();

    /// A flight is running.
    bool Collecting() const { return _flight.collecting; }
    /// Bag space held for this coin, 0 or 1.
    int CarryReservation() const { return _flight.carry.Reserved(); }

    void Update() override;
    void OnDisable() override;

private:
    void Land();

    PickupReservation _flight;
    engine::Vector3 _startScale{1.0f};
};

} // namespace velmora
