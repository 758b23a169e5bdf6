/*
 * Opens the upgrade tree when a player interacts, provided a run state is bound here or exists
 * globally and the display passed in is the vault's.
 */
#include "vault/InfrastructureTerminal.h"

#include "vault/IVaultHud.h"

#include "run/GameProgressManager.h"

namespace velmora {

void InfrastructureTerminal::SetProgress(GameProgressManager* progress) {
    _progress = progress;
}

void InfrastructureTerminal::Interact(IPlayerHud& hud) {
    GameProgressManager* progress = _progress.Get() != nullptr ? _progress.Get() : GameProgressManager::Instance();
    if (progress == nullptr) {
        return;
    }
    if (auto* vault = dynamic_cast<IVaultHud*>(&hud)) {
        vault->OpenUpgradeTree();
    }
}

} // namespace velmora
