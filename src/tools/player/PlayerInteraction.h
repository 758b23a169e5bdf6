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

class IPlayerHud;
class ThrowableObject;

/// The player's "Interact": each frame it casts from the camera, writes the prompt of what the player looks at to
/// the heads-up display and, on a press, operates it: the final coin's podium, a shop display item, the terminals,
/// a lift button or the cargo lift. A deposit hopper is held rather than pressed: it banks while "Interact" is held
/// and stops the moment the player looks away, is blocked or loses focus.
class PlayerInteraction : public engine::Component {
public:
    /// Wiring by the scene's composition root; without both nothing is targeted.
    void Initialize(engine::Camera* playerCamera, IPlayerHud* hud);

    /// Stops holding the hopper's interaction, if one is held.
    void ReleaseDeposit();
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
    /// Lets go of any hopper, prompts `prompt` without a key glyph and, on a press, runs `operate`.
    template <class Operate> void Offer(const std::optional<std::string>& prompt, bool pressed, Operate operate);
    /// Prompts and operates the hopper the aim found, holding it while "Interact" is held.
    void HoldDeposit(engine::Component& machine, bool unlocked);
    /// Lets go of the bar in hand where it is.
    void DropHeldObject();

    engine::Camera* _camera = nullptr;
    IPlayerHud* _hud = nullptr;
    /// The machine of the hopper whose interaction is held.
    engine::Weak<engine::Component> _heldDeposit;
    engine::Weak<ThrowableObject> _heldObject;
    PlayerWorldRaycast _worldRay;
};

} // namespace velmora
