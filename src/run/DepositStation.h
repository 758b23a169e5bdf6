#pragma once

#include "engine/core/Component.h"

namespace velmora {

/// What the run state knows of a deposit station: its identity. The run state lets one station at a time bank the
/// bag (`GameProgressManager::ActiveDeposit`) and compares stations by identity only. The vault's deposit machines
/// derive from it; a destroyed station reads as no active deposit.
class DepositStation : public engine::Component {
public:
    ~DepositStation() override = default;
};

} // namespace velmora
