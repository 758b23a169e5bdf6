#pragma once

#include "engine/core/Component.h"

namespace velmora {

/// A deposit station as the run, the tools and the display meet it. The run state lets one station at a time bank the
/// bag (`GameProgressManager::ActiveDeposit`) and compares stations by identity; the tools ask the active one whether
/// it stops tool use, the display shows its countdown and cancels it when the player is sent back to the spawn point.
/// The vault's deposit machines derive from it; a destroyed station reads as no active deposit.
class DepositStation : public engine::Component {
public:
    ~DepositStation() override = default;

    /// True while a manually started deposit runs at this station.
    virtual bool BlocksToolUse() const = 0;
    /// A session banks the bag here.
    virtual bool IsDepositing() const = 0;
    /// Seconds to bank the whole bag at the session rate (the carried final coin included).
    virtual float SecondsRemaining() const = 0;
    /// Stops any session, whoever started it.
    virtual void CancelDeposit() = 0;
};

} // namespace velmora
