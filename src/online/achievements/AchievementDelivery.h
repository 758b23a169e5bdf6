#pragma once

#include "online/achievements/IAchievementStore.h"

#include <cstdint>
#include <functional>

namespace velmora {

/// Delivers newly earned achievement bits to the store, retrying every 65 s; the pending bits are persisted through
/// `persist` and leave the pending mask only when the store confirms that the stats were stored.
class AchievementDelivery {
public:
    using Persist = std::function<void(std::int32_t pending)>;

    /// Seconds between attempts and before a store without an answer is taken as lost.
    static constexpr double RetrySeconds = 65.0;
    static constexpr double StoreTimeoutSeconds = 25.0;

    /// Starts with the stored `pending` mask; a mask with bits above the 16th is masked and persisted at once.
    AchievementDelivery(std::int32_t pending, Persist persist);

    /// Adds the bits of `mask` not queued before in this process and persists the pending mask.
    void Queue(std::int32_t mask);
    /// Sets the pending achievements and asks the store to store, at real time `now` seconds.
    void Tick(IAchievementStore& store, double now);
    /// The store's answer to the store in flight.
    void Stored(bool success);

    /// Bits waiting for the store.
    std::int32_t Pending() const { return _pending; }
    /// Bits of the store in flight.
    std::int32_t InFlight() const { return _inFlight; }

private:
    std::int32_t _seen = 0;
    double _nextAttempt = 0.0;
    double _deadline = 0.0;
    Persist _persist;
    std::int32_t _pending = 0;
    std::int32_t _inFlight = 0;
};

} // namespace velmora
