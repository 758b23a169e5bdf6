#pragma once

#include "tools/IPlayerHud.h"

#include <string>

namespace velmora {

class DepositMachine;

/// What the vault's stations and podium need of the level's heads-up display, beside what the player's tools need.
/// The display sits above the vault and implements this; every machine works without one.
class IVaultHud : public IPlayerHud {
public:
    /// Replaces the toast with `text` (English, translated when drawn) for `seconds`.
    virtual void ShowNotification(const std::string& text, float seconds) = 0;
    /// The station whose banking countdown the bag readout shows; null keeps the station already bound.
    virtual void SetActiveDeposit(DepositMachine* machine) = 0;
};

} // namespace velmora
