#pragma once

namespace velmora {

class PlayerInteraction;

/// Which hit colliders find an interaction target on their object or an ancestor.
enum class InteractionScope {
    /// Only a collider on the target's own object.
    OwnObject,
    /// Also a collider beneath it, when that collider's object is no target itself (a deposit station's intake).
    Parts,
    /// Any collider beneath it, even one whose object is a target itself (the final coin's podium and its lid).
    WholeAssembly,
};

/// Whatever the player's "Interact" operates: a gold bar, the final coin's podium, a shop item, the terminals, a
/// deposit hopper, a lift button or the cargo lift. The aim finds one target per hit: one that claims its whole
/// assembly first, then the one on the hit collider's own object, then the nearest ancestor that reaches its parts.
/// Each frame the player aims at it, the target shows its prompt and, on a press, acts, through the interaction.
class IInteractionTarget {
public:
    virtual ~IInteractionTarget() = default;

    virtual InteractionScope Scope() const { return InteractionScope::OwnObject; }
    /// One frame the player aims at it; `pressed` is a press of "Interact" on this frame.
    virtual void Aim(PlayerInteraction& player, bool pressed) = 0;
};

} // namespace velmora
