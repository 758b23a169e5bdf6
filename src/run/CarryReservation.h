#pragma once

#include "engine/core/Weak.h"

#include <cstdint>

namespace velmora {

class GameProgressManager;

/// Bag space promised to coins on their way into the bag: reserved from the run state on construction, ended once
/// by `Commit` with the coins that arrived (the rest freed) or by `Release`, and freed on destruction when neither
/// came. Move-only; a moved-from reservation holds nothing. It follows the run state weakly, so a reservation that
/// outlives its run ends with nothing to free.
class CarryReservation {
public:
    /// Holds nothing.
    CarryReservation() = default;
    /// Reserves up to `requested` coins of bag space in `run` (nothing for a negative request or a full bag).
    CarryReservation(GameProgressManager& run, std::int32_t requested);
    /// The two-handed grab's reservation: with persistent master grip the bag may fill past its capacity.
    static CarryReservation TwoHanded(GameProgressManager& run, std::int32_t requested);

    CarryReservation(CarryReservation&& other) noexcept;
    CarryReservation& operator=(CarryReservation&& other) noexcept;
    CarryReservation(const CarryReservation&) = delete;
    CarryReservation& operator=(const CarryReservation&) = delete;
    ~CarryReservation();

    /// Coins of bag space held, 0 once ended.
    std::int32_t Reserved() const { return _reserved; }
    explicit operator bool() const { return _reserved > 0; }
    /// Ends the reservation with the `arrived` coins put into the bag, at most those held; the rest is freed.
    /// Returns the coins added to the bag (0 once ended or without the run state).
    std::int32_t Commit(std::int32_t arrived);
    /// Frees the held space; the reservation holds nothing afterwards.
    void Release();

private:
    /// A reservation of `reserved` coins the run state has already made.
    static CarryReservation Holding(GameProgressManager& run, std::int32_t reserved);

    engine::Weak<GameProgressManager> _run;
    std::int32_t _reserved = 0;
};

} // namespace velmora
