#pragma once

#include "tools/IInteractionTarget.h"

namespace velmora {

class IPlayerHud;

/// The vault's infrastructure terminal, on the collider's own object.
class IInfrastructureTerminal : public IInteractionTarget {
public:
    virtual ~IInfrastructureTerminal() = default;

    /// Opens the display's proficiency screen.
    virtual void Interact(IPlayerHud& hud) = 0;

    /// Prompts and, on a press, operates it.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
