#pragma once

namespace velmora {

/// The cargo lift's car, on the collider's own object.
class ICargoLift {
public:
    virtual ~ICargoLift() = default;

    virtual bool IsUnlocked() const = 0;
    /// Opens the display's lift panel unless the car moves or the lift is locked.
    virtual void Interact() = 0;
};

} // namespace velmora
