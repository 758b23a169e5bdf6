#pragma once

#include "tools/IPlayerHud.h"

#include <string>

namespace velmora {

class DepositStation;
class ICargoElevator;
class ISalvageAutomation;
class IVaultCurseEnding;
class TerminalCameraFocus;

/// What the vault's stations and podium need of the level's heads-up display, beside what the player's tools need.
/// The display sits above the vault and implements this; every machine works without one.
class IVaultHud : public IPlayerHud {
public:
    /// Replaces the toast with `text` (English, translated when drawn) for `seconds`.
    virtual void ShowNotification(const std::string& text, float seconds) = 0;
    /// The station whose banking countdown the bag readout shows; null keeps the station already bound.
    virtual void SetActiveDeposit(DepositStation* station) = 0;
    /// Opens the lift panel of `elevator`; a display without one ignores it.
    virtual void OpenCargoElevator(ICargoElevator* /*elevator*/) {}
    /// A ride is in progress: the simulation holds while the player may still look round.
    virtual void SetElevatorMoving(bool /*moving*/) {}
    /// The salvage automation whose pump the display shows (null unbinds); a display without the readout ignores it.
    virtual void SetSalvageAutomation(ISalvageAutomation* /*automation*/) {}
    /// The curse ending the display defers to (null unbinds); a display without the results ignores it.
    virtual void SetEnding(IVaultCurseEnding* /*ending*/) {}
    /// Opens the run's results; a display without them ignores it.
    virtual void ShowCompletionResults() {}
    /// The curse ending takes the view: the results and the pause close, the toast ends, the prompt clears and the
    /// cursor locks. A display without them ignores it.
    virtual void BeginEndingPresentation() {}
    /// Keep Playing's reload will not come: input and the results' buttons work again. A display without that freeze
    /// ignores it.
    virtual void EndContinuationFreeze() {}
    /// Opens the proficiency screen from the upgrade terminal, with its camera focus (may be null); a display without
    /// the screen ignores it.
    virtual void OpenInfrastructure(TerminalCameraFocus* /*focus*/) {}
    /// Opens the proficiency screen; a display without it ignores it.
    virtual void OpenUpgradeTree() {}
};

} // namespace velmora
