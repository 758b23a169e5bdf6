#pragma once

namespace velmora {

class IPlayerHud;

/// The vault's upgrade terminal, on the collider's own object.
class IUpgradeTerminal {
public:
    virtual ~IUpgradeTerminal() = default;

    /// Opens the display's proficiency screen.
    virtual void Interact(IPlayerHud& hud) = 0;
};

} // namespace velmora
