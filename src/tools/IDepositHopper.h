#pragma once

#include "tools/IInteractionTarget.h"

namespace velmora {

/// A deposit station's hopper as the player meets it: found on a hit collider's object or an ancestor's, unless the
/// collider's part is a target itself. The machine's object gives its position.
class IDepositHopper : public IInteractionTarget {
public:
    virtual ~IDepositHopper() = default;

    /// The run has unlocked this machine's station rank.
    virtual bool IsUnlocked() const = 0;
    /// Whether "Interact" is held at the machine, every frame the player aims at it: a press starts a manual
    /// deposit, a release stops one.
    virtual void SetInteractionHeld(bool held) = 0;

    InteractionScope Scope() const final { return InteractionScope::Parts; }
    /// Holds the hopper while "Interact" is held; a press is nothing of its own.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
