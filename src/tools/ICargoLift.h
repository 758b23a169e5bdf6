#pragma once

#include "tools/IInteractionTarget.h"

namespace velmora {

/// The cargo lift's car, on the collider's own object.
class ICargoLift : public IInteractionTarget {
public:
    virtual ~ICargoLift() = default;

    virtual bool IsUnlocked() const = 0;
    /// Opens the display's lift panel unless the car moves or the lift is locked.
    virtual void Interact() = 0;

    /// Prompts the ride or the lock and, on a press, asks the car.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
