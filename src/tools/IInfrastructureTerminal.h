#pragma once

namespace velmora {

class IPlayerHud;

/// The vault's infrastructure terminal, on the collider's own object.
class IInfrastructureTerminal {
public:
    virtual ~IInfrastructureTerminal() = default;

    /// Opens the display's proficiency screen.
    virtual void Interact(IPlayerHud& hud) = 0;
};

} // namespace velmora
