#pragma once

#include "tools/IInteractionTarget.h"

namespace velmora {

class IPlayerHud;

/// The vault's upgrade terminal, on the collider's own object.
class IUpgradeTerminal : public IInteractionTarget {
public:
    virtual ~IUpgradeTerminal() = default;

    /// Opens the display's proficiency screen.
    virtual void Interact(IPlayerHud& hud) = 0;

    /// Prompts and, on a press, operates it.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
