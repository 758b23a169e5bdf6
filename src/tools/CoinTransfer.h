#pragma once

#include "run/CarryReservation.h"

#include "progression/ToolId.h"

#include "engine/core/Weak.h"

namespace velmora {

class GameAudio;
class GameProgressManager;
class IPlayerHud;

/// The one road of coins into the bag that every tool, flight, loose coin and burst takes: bag space is reserved
/// before a coin leaves the stock, the coins that arrived are committed (the rest of the space freed), and a pickup
/// plays the collection sound and counts on the display. It follows its services weakly; any may be missing, and
/// without a run state nothing is reserved. Main thread only.
class CoinTransfer {
public:
    CoinTransfer() = default;
    CoinTransfer(GameProgressManager* run, GameAudio* audio, IPlayerHud* hud);

    /// Bag space for up to `requested` coins; empty without a run state or room.
    CarryReservation Reserve(int requested) const;
    /// The two-handed grab's bag space, which persistent master grip lets past the bag's capacity.
    CarryReservation ReserveTwoHanded(int requested) const;
    /// Commits the `arrived` coins of `reservation` and credits them: the coins added to the bag.
    int Land(CarryReservation& reservation, int arrived, ToolId tool) const;
    /// The pickup sound and the display's counter for `amount` coins, when above 0.
    void Credit(int amount, ToolId tool) const;
    /// The run state, or null once it is gone.
    GameProgressManager* Run() const { return _run.Get(); }

private:
    engine::Weak<GameProgressManager> _run;
    engine::Weak<GameAudio> _audio;
    IPlayerHud* _hud = nullptr;
};

} // namespace velmora
