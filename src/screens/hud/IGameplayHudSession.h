#pragma once

#include <optional>
#include <string>

namespace velmora {

/// What a level session (the mine's level driver) gives the heads-up display in place of the vault's save manager
/// and tools: its save status, slot, bag-full hint, crosshair target, banking countdown and the save operations.
class IGameplayHudSession {
public:
    virtual ~IGameplayHudSession() = default;

    /// The save status line; none when there is nothing to say.
    virtual std::optional<std::string> StatusMessage() const = 0;
    /// The save slot of the run, 1..3.
    virtual int SaveSlot() const = 0;
    /// The text of the one-time bag-full hint; none for the display's own.
    virtual std::optional<std::string> BagFullHint() const = 0;
    /// True while the crosshair rests on a coin within reach.
    virtual bool CoinTargetInRange() const = 0;
    /// True while a banking countdown runs.
    virtual bool IsDepositing() const = 0;
    /// Seconds left in that countdown.
    virtual float DepositSecondsRemaining() const = 0;
    /// Saves the run; true when it was written.
    virtual bool Save() = 0;
    /// Replaces the slot's run with a fresh one; true when it was written.
    virtual bool StartNewGame() = 0;
    /// Writes a completed run as the next vault; true when it was written.
    virtual bool ContinueCompletedRun() = 0;
    /// Last work before the scene is left.
    virtual void PrepareToLeave() = 0;
};

} // namespace velmora
