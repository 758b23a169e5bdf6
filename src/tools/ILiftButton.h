#pragma once

#include "tools/IInteractionTarget.h"

#include <string>

namespace velmora {

/// A lift's call or ride button, on the collider's own object.
class ILiftButton : public IInteractionTarget {
public:
    virtual ~ILiftButton() = default;

    virtual std::string Prompt() const = 0;
    /// Rides the lift, or calls its car.
    virtual void Interact() = 0;

    /// Prompts and, on a press, operates it.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
