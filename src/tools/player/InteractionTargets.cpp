// What each thing the player's "Interact" operates prompts while aimed at, and what a press does.
#include "tools/ICargoLift.h"
#include "tools/IDepositHopper.h"
#include "tools/IFinalCoinPodium.h"
#include "tools/IInfrastructureTerminal.h"
#include "tools/ILiftButton.h"
#include "tools/IPlayerHud.h"
#include "tools/IShopDisplayItem.h"
#include "tools/IUpgradeTerminal.h"
#include "tools/coins/ThrowableObject.h"
#include "tools/player/PlayerInteraction.h"

namespace velmora {

// Every `Aim` that calls `Prompt` does so first: `Prompt` also releases a hopper that is still
// held, so swinging the view from a hopper straight onto such a target ends the deposit.
void ThrowableObject::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt("E  \u2022  Pick up gold bar");
    if (pressed) {
        player.PickUp(*this);
    }
}

void IFinalCoinPodium::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt(Prompt());
    if (pressed) {
        Interact();
    }
}

void IShopDisplayItem::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt(HoverPrompt());
    // Set on each aimed frame, not just on a press, so the preview follows the aim while the
    // purchase waits for the key.
    player.Hud().SetShopPreview(*this);
    if (pressed) {
        player.Hud().TryBuyTool(*this);
    }
}

void IUpgradeTerminal::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt("E  \u2022  Improve the vault");
    if (pressed) {
        Interact(player.Hud());
    }
}

// Goes around `Prompt`, which would release the hopper every frame. The press is ignored because
// `HoldDeposit` reads the held state of the key itself.
void IDepositHopper::Aim(PlayerInteraction& player, bool /*pressed*/) {
    player.HoldDeposit(*this);
}

void IInfrastructureTerminal::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt("E  \u2022  Improve your skills");
    if (pressed) {
        Interact(player.Hud());
    }
}

void ILiftButton::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt(Prompt());
    if (pressed) {
        Interact();
    }
}

void ICargoLift::Aim(PlayerInteraction& player, bool pressed) {
    player.Prompt(IsUnlocked() ? "E  \u2022  Ruroz cargo lift"
                               : "Lift offline  \u2022  Learn Activate elevator in the proficiencies [Q]");
    // The press is passed on even while the lift is locked; only the prompt depends on
    // `IsUnlocked`.
    if (pressed) {
        Interact();
    }
}

} // namespace velmora
