#include "tools/coins/PickupReservation.h"

#include "tools/IPlayerHud.h"

#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include <algorithm>

namespace velmora {

bool PickupReservation::Begin(engine::GameObject* flightTarget, GameProgressManager* run, GameAudio* sounds,
                              IPlayerHud* display, ToolId pickupTool, float flightDuration,
                              const engine::Vector3& from) {
    carryReservation = run != nullptr ? run->ReserveCarrySpace(1) : 0;
    if (carryReservation == 0) {
        return false;
    }
    collecting = true;
    target = flightTarget;
    progress = run;
    audio = sounds;
    hud = display;
    start = from;
    age = 0.0f;
    tool = pickupTool;
    duration = std::max(flightDuration, 0.08f);
    return true;
}

float PickupReservation::Advance(float deltaTime) {
    age += deltaTime;
    return std::min(age / duration, 1.0f);
}

void PickupReservation::Commit() {
    GameProgressManager* run = progress.Get();
    const int committed = run != nullptr ? run->CommitCarryReservation(carryReservation, 1) : 0;
    carryReservation = 0;
    collecting = false;
    if (committed < 1) {
        return;
    }
    if (GameAudio* sounds = audio.Get()) {
        sounds->PlayCollection(1, tool);
    }
    if (hud != nullptr) {
        hud->ShowPickup(1);
    }
}

void PickupReservation::Cancel() {
    if (GameProgressManager* run = progress.Get(); run != nullptr && carryReservation > 0) {
        run->CancelCarryReservation(carryReservation);
    }
    carryReservation = 0;
    collecting = false;
    target.Reset();
}

} // namespace velmora
