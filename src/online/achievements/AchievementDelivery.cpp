/*
 * Moves achievement bits from Queue through a batch in flight to confirmation by Stored. Tick
 * sends one batch at a time, and a refused, failed or unanswered batch stays pending for a later
 * attempt.
 */
#include "online/achievements/AchievementDelivery.h"

#include "online/achievements/AchievementRules.h"

namespace velmora {

AchievementDelivery::AchievementDelivery(std::int32_t pending, Persist persist) : _persist(std::move(persist)) {
    _seen = _pending = pending & AchievementRules::All;
    if (pending != _pending && _persist) {
        _persist(_pending);
    }
}

void AchievementDelivery::Queue(std::int32_t mask) {
    // Confirmed bits stay in the seen mask, so repeated evaluations of the same run do not send
    // them again.
    const std::int32_t fresh = mask & AchievementRules::All & ~_seen;
    if (fresh == 0) {
        return;
    }
    _seen |= mask & AchievementRules::All;
    _pending |= fresh;
    if (_persist) {
        _persist(_pending);
    }
}

void AchievementDelivery::Tick(IAchievementStore& store, double now) {
    if (_inFlight != 0) {
        // A batch sent at 0 s is given up at 25 s, and the next attempt waits until 65 s.
        if (now < _deadline) {
            return;
        }
        _inFlight = 0;
    }
    if (_pending == 0 || now < _nextAttempt) {
        return;
    }
    _nextAttempt = now + RetrySeconds;
    std::int32_t batch = 0;
    for (std::size_t bit = 0; bit < AchievementRules::ApiNames.size(); ++bit) {
        if ((_pending & (1 << bit)) == 0) {
            continue;
        }
        bool achieved = false;
        const std::string_view name = AchievementRules::ApiNames[bit];
        // An achievement already set still joins the batch, since only a confirmed batch clears
        // its pending bit.
        if ((store.Get(name, achieved) && achieved) || store.Set(name)) {
            batch |= 1 << bit;
        }
    }
    if (batch == 0) {
        return;
    }
    _inFlight = batch;
    _deadline = now + StoreTimeoutSeconds;
    if (!store.Store()) {
        _inFlight = 0;
    }
}

void AchievementDelivery::Stored(bool success) {
    if (_inFlight == 0) {
        return;
    }
    if (success) {
        _pending &= ~_inFlight;
        if (_persist) {
            _persist(_pending);
        }
    }
    _inFlight = 0;
}

} // namespace velmora
