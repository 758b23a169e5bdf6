#pragma once

namespace velmora {

/// A deposit station's hopper as the player meets it: found on a hit collider's object or an ancestor, and asked
/// through the run state's active deposit whether it stops tool use. The machine's object gives its position.
class IDepositHopper {
public:
    virtual ~IDepositHopper() = default;

    /// True while a manually started deposit runs at this machine.
    virtual bool BlocksToolUse() const = 0;
    /// The run has unlocked this machine's station rank.
    virtual bool IsUnlocked() const = 0;
    /// Whether "Interact" is held at the machine, every frame the player aims at it: a press starts a manual
    /// deposit, a release stops one.
    virtual void SetInteractionHeld(bool held) = 0;
};

} // namespace velmora
