/*
 * Passes the player's use of the terminal on to the display, with the run state serving only as a
 * gate.
 */
#include "vault/UpgradeTerminal.h"

#include "vault/IVaultHud.h"
#include "vault/TerminalCameraFocus.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"

namespace velmora {

void UpgradeTerminal::SetProgress(GameProgressManager* progress) {
    _progress = progress;
}

void UpgradeTerminal::Interact(IPlayerHud& hud) {
    GameProgressManager* progress = _progress.Get() != nullptr ? _progress.Get() : GameProgressManager::Instance();
    if (progress == nullptr) {
        return;
    }
    // For any other kind of display the cast gives null and nothing opens.
    if (auto* vault = dynamic_cast<IVaultHud*>(&hud)) {
        vault->OpenInfrastructure(GetGameObject().GetComponent<TerminalCameraFocus>());
    }
}

} // namespace velmora
