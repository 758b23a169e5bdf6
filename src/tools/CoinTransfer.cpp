/*
 * Hands out bag reservations and turns arrived coins into credited ones: a caller reserves first,
 * then passes the same reservation to Land, which commits it and calls Credit.
 */
#include "tools/CoinTransfer.h"

#include "tools/IPlayerHud.h"

#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

namespace velmora {

CoinTransfer::CoinTransfer(GameProgressManager* run, GameAudio* audio, IPlayerHud* hud)
    : _run(run), _audio(audio), _hud(hud) {}

CarryReservation CoinTransfer::Reserve(int requested) const {
    GameProgressManager* run = _run.Get();
    return run != nullptr ? CarryReservation(*run, requested) : CarryReservation();
}

CarryReservation CoinTransfer::ReserveTwoHanded(int requested) const {
    GameProgressManager* run = _run.Get();
    return run != nullptr ? CarryReservation::TwoHanded(*run, requested) : CarryReservation();
}

int CoinTransfer::Land(CarryReservation& reservation, int arrived, ToolId tool) const {
    // Feedback follows what Commit returns, not the arrived count, so sound and counter match the
    // coins added to the bag.
    const int amount = reservation.Commit(arrived);
    Credit(amount, tool);
    return amount;
}

void CoinTransfer::Credit(int amount, ToolId tool) const {
    if (amount <= 0) {
        return;
    }
    if (GameAudio* audio = _audio.Get()) {
        audio->PlayCollection(amount, tool);
    }
    if (_hud != nullptr) {
        _hud->ShowPickup(amount);
    }
}

} // namespace velmora
