/*
 * Begin must succeed before Advance, and then either Commit or Cancel ends the flight by settling
 * the one coin of space held in carry.
 */
#include "tools/coins/PickupReservation.h"

#include <algorithm>

namespace velmora {

bool PickupReservation::Begin(engine::GameObject* flightTarget, const CoinTransfer& coins, ToolId pickupTool,
                              float flightDuration, const engine::Vector3& from) {
    carry = coins.Reserve(1);
    if (!carry) {
        return false;
    }
    collecting = true;
    target = flightTarget;
    transfer = coins;
    start = from;
    age = 0.0f;
    tool = pickupTool;
    // The floor also keeps Advance from dividing by zero when a caller passes no duration.
    duration = std::max(flightDuration, 0.08f);
    return true;
}

float PickupReservation::Advance(float deltaTime) {
    age += deltaTime;
    return std::min(age / duration, 1.0f);
}

void PickupReservation::Commit() {
    transfer.Land(carry, 1, tool);
    collecting = false;
}

void PickupReservation::Cancel() {
    carry.Release();
    collecting = false;
    target.Reset();
}

} // namespace velmora
