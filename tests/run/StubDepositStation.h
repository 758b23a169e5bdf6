#pragma once

#include "run/DepositStation.h"

namespace velmora::test {

/// A deposit station with no machine behind it: it never banks and blocks tool use only when told to.
class StubDepositStation : public DepositStation {
public:
    bool BlocksToolUse() const override { return blocks; }
    bool IsDepositing() const override { return false; }
    float SecondsRemaining() const override { return 0.0f; }
    void CancelDeposit() override {}

    bool blocks = false;
};

} // namespace velmora::test
