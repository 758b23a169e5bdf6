/*
 * Turns bag space reserved in the run state into a handle that gives it back once, either with the
 * coins that arrived or by freeing it all. Moving from a handle and ending it both zero its count,
 * so its destructor then finds nothing to free.
 */
#include "run/CarryReservation.h"

#include "run/GameProgressManager.h"

#include <utility>

namespace velmora {

CarryReservation::CarryReservation(GameProgressManager& run, std::int32_t requested)
    : _run(run), _reserved(run.ReserveCarrySpace(requested)) {}

CarryReservation CarryReservation::TwoHanded(GameProgressManager& run, std::int32_t requested) {
    return Holding(run, run.ReserveTwoHandedCarrySpace(requested));
}

CarryReservation CarryReservation::Holding(GameProgressManager& run, std::int32_t reserved) {
    CarryReservation reservation;
    reservation._run = run;
    reservation._reserved = reserved;
    return reservation;
}

CarryReservation::CarryReservation(CarryReservation&& other) noexcept
    : _run(std::move(other._run)), _reserved(std::exchange(other._reserved, 0)) {}

CarryReservation& CarryReservation::operator=(CarryReservation&& other) noexcept {
    if (this != &other) {
        // Frees what this handle still holds; overwriting the count would leave that space
        // reserved with no handle to end it.
        Release();
        _run = std::move(other._run);
        _reserved = std::exchange(other._reserved, 0);
    }
    return *this;
}

CarryReservation::~CarryReservation() {
    Release();
}

std::int32_t CarryReservation::Commit(std::int32_t arrived) {
    GameProgressManager* run = _run.Get();
    // Zeroed before the run state is called, so a listener that gets back to this handle meanwhile
    // cannot end it twice.
    const std::int32_t reserved = std::exchange(_reserved, 0);
    return run != nullptr && reserved > 0 ? run->CommitCarryReservation(reserved, arrived) : 0;
}

void CarryReservation::Release() {
    GameProgressManager* run = _run.Get();
    const std::int32_t reserved = std::exchange(_reserved, 0);
    if (run != nullptr && reserved > 0) {
        run->CancelCarryReservation(reserved);
    }
}

} // namespace velmora
