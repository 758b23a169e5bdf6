#pragma once

#include "tools/PlayerWorldRaycast.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <optional>
#include <string>

namespace engine {
class Camera;
}

namespace velmora {

class IDepositHopper;
class IPlayerHud;
class ThrowableObject;

/// The player's "Interact": each frame it casts from the camera, finds the `IInteractionTarget` the player looks at
/// and lets it write its prompt to the heads-up display and, on a press, operate: a gold bar, the final coin's podium,
/// a shop display item, the terminals, a lift button or the cargo lift. A deposit hopper is held rather than pressed:
/// it banks while "Interact" is held and stops the moment the player looks away, is blocked or loses focus.
class PlayerInteraction : public engine::Component {
public:
    /// Wiring by the scene's composition root; without both nothing is targeted.
    void Initialize(engine::Camera* playerCamera, IPlayerHud* hud);

    /// Stops holding the hopper's interaction, if one is held.
    void ReleaseDeposit();
    /// For the target aimed at: lets go of any hopper and prompts `prompt` without a key glyph.
    void Prompt(const std::optional<std::string>& prompt);
    /// For the hopper aimed at: prompts it and holds its interaction while "Interact" is held.
    void HoldDeposit(IDepositHopper& hopper);
    /// The display the prompts go to (bound while a target is aimed at).
    IPlayerHud& Hud() const { return *_hud; }
    /// Takes a gold bar in hand: its body turns kinematic and stops detecting collisions.
    void PickUp(ThrowableObject& throwable);
    /// Throws the bar in hand along the view at 10 m/s, 1.2 m/s up, tumbling.
    void ThrowHeldObject();
    /// The gold bar in hand, or null.
    ThrowableObject* HeldObject() const { return _heldObject.Get(); }

    void Update() override;
    /// Carries the bar in hand in front of the camera, after every per-frame update.
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    /// Lets go of the bar in hand where it is.
    void DropHeldObject();

    engine::Camera* _camera = nullptr;
    IPlayerHud* _hud = nullptr;
    /// The machine of the hopper whose interaction is held, and that hopper (valid while the machine lives).
    engine::Weak<engine::Component> _heldDeposit;
    IDepositHopper* _heldHopper = nullptr;
    engine::Weak<ThrowableObject> _heldObject;
    PlayerWorldRaycast _worldRay;
};

} // namespace velmora
