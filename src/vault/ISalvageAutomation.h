#pragma once

namespace velmora {

/// The salvage automation's bag pump as the heads-up display reads it, and the walk tracking that Unstuck resets.
/// The vault's automation implements it and binds itself to the display when it initialises.
class ISalvageAutomation {
public:
    virtual ~ISalvageAutomation() = default;

    /// True while a pump cycle moves coins from the bag to the bank.
    virtual bool PumpCycleActive() const = 0;
    /// Coins the running cycle banks in all.
    virtual int PumpCycleGoal() const = 0;
    /// How far the running cycle is, 0..1.
    virtual float PumpCycleProgress() const = 0;
    /// True while the receipt of the last cycle shows.
    virtual bool PumpReceiptShowing() const = 0;
    /// Coins the last cycle banked.
    virtual int LastPumpDeposited() const = 0;
    /// Seconds until the next cycle starts.
    virtual float PumpNextCycleSeconds() const = 0;
    /// Forgets the distance walked (after the body was moved back to its spawn point).
    virtual void ResetTravelTracking() = 0;
};

} // namespace velmora
