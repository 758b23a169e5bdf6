// The road of a scoop from the coin stock into the bag: reserve bag space first, take at most that many coins
// through the coin field, then commit the reservation with the count actually taken.
#include "tools/ToolController.h"

#include "tools/IPlayerHud.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velmora {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

} // namespace

// A scoop that finds nothing is still reported to the run, with an amount of 0, while one blocked
// by a deposit is not reported at all.
int ToolController::CollectActiveGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool, float now) {
    if (ToolUseBlockedByDeposit()) {
        return 0;
    }
    const int amount = CollectGranularFromRay(ray, tool);
    if (_progress != nullptr) {
        _progress->RecordHandPickup(amount, now, tool.interval);
    }
    return amount;
}

// Tries its sources from the widest to the narrowest and stops at the first that yields coins. The
// checks that can end the scoop early come before the reservation, so none of them leaves bag
// space held.
int ToolController::CollectGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool) {
    if (_coinField == nullptr || !_coinField->UsesGranularPile() || _progress == nullptr || _progress->IsCarryFull()) {
        return 0;
    }
    // The caps apply to a copy: a shovel row with a reach of 7 m casts only 5 m, while the other
    // tools keep their full reach.
    ToolDefinition shovel = tool;
    if (tool.id == ToolId::Shovel) {
        shovel.reach = std::min(shovel.reach, ShovelReachCap);
        shovel.radius = std::min(shovel.radius, _progress->ShovelScoopRadiusCap());
    }
    const engine::Transform& player = GetTransform();
    engine::RaycastHit hit;
    const bool aimed = _worldRay.CastPickup(player, ray, shovel.reach, hit);
    // A loose coin under the aim is taken instead of the pile; it enters the bag when its flight lands.
    if (auto* loose = aimed ? hit.collider->GetGameObject().GetComponent<LooseCoinPickup>() : nullptr) {
        // The result counts the coin as soon as its flight starts. No space is reserved on this
        // path, and a refused pickup ends the scoop with 0 instead of falling back to the pile.
        return loose->BeginPickup(PickupIntake(tool.id), _progress, _audio, _hud, tool.id, PickupFlightDuration(tool))
                   ? 1
                   : 0;
    }
    // The shovel leaves before the reservation below because CollectSpecialRay makes its own;
    // reserving here as well would hold the space twice.
    if (tool.id == ToolId::Shovel) {
        _specialVisuals = 0;
        const int amount = CollectSpecialRay(ray, shovel, shovel.strength);
        if (amount > 0 && _display != nullptr) {
            _display->PlayScoop();
        }
        return amount;
    }
    // The grant can be smaller than the strength when the bag is nearly full. From here on each
    // path must reach FinishSpecial, even with nothing taken, so that the reservation is closed.
    const int maximum = _progress->ReserveCarrySpace(tool.strength);
    if (maximum <= 0) {
        return 0;
    }
    // Without a hit this point means nothing, so both uses below are guarded by the aimed flag.
    const engine::Vector3 focus = hit.point + hit.normal * ScoopSurfaceOffset;
    int taken = 0;
    if (aimed) {
        taken = _coinField->ExtractGranular(focus, tool.radius, maximum, _granularFeedback, tool.id == ToolId::Magnet,
                                            -Infinity, std::nullopt, Infinity);
    }
    if (taken == 0) {
        // One visible coin the aim meets before anything that hides it.
        engine::RaycastHit blocker;
        // The search ends at the nearer of blocker and reach: with a reach of 3 m and a blocker at
        // 1.8 m it covers 1.8 m, and a blocker at or beyond the reach changes nothing.
        const float distance =
            _worldRay.CastCoinBlocker(player, ray, tool.reach, blocker) && blocker.distance < tool.reach
                ? blocker.distance
                : tool.reach;
        taken = _coinField->ExtractExposedGranular(ray, distance, _granularFeedback);
    }
    if (taken == 0 && aimed) {
        taken = _coinField->ExtractExposedGranularNearPoint(player, ray.origin, tool.reach, focus, tool.radius,
                                                            _granularFeedback);
    }
    const int amount = FinishSpecial(maximum, taken, tool);
    if (amount > 0) {
        // The bag is already credited: the flights only show the coins entering the tool.
        _specialVisuals = 0;
        FlySpecialFeedback(tool, ToolIntake(tool.id));
    }
    return amount;
}

// The shovel's scoop: one cast, one reservation, one extraction around the hit.
int ToolController::CollectSpecialRay(const engine::Ray& ray, const ToolDefinition& tool, int budget) {
    if (_coinField == nullptr || _progress == nullptr) {
        return 0;
    }
    const float distance = std::min(tool.reach, ShovelReachCap);
    engine::RaycastHit hit;
    // Only the first thing hit counts. If it is not a coin the scoop ends here, before any space
    // is reserved, and does not look further along the ray.
    if (!_worldRay.CastPickup(GetTransform(), ray, distance, hit) || !PlayerWorldRaycast::IsCoin(*hit.collider)) {
        return 0;
    }
    const int maximum = _progress->ReserveCarrySpace(budget);
    if (maximum <= 0) {
        return 0;
    }
    const engine::Vector3 point = hit.point + hit.normal * ScoopSurfaceOffset;
    const int taken = _coinField->ExtractGranular(point, tool.radius, maximum, _granularFeedback, false, -Infinity,
                                                  ray.origin, distance);
    FlySpecialFeedback(tool, ToolIntake(tool.id));
    // Reached with zero coins taken as well, which closes the reservation.
    return FinishSpecial(maximum, taken, tool);
}

// Closes the reservation with the real count: after reserving 10 and removing 7, the commit is
// given both numbers. Sound and counter follow the amount the commit returns, so an empty scoop
// stays silent.
int ToolController::FinishSpecial(int reserved, int removed, const ToolDefinition& tool) {
    const int amount = _progress->CommitCarryReservation(reserved, removed);
    if (amount > 0) {
        if (_audio != nullptr) {
            _audio->PlayCollection(amount, tool.id);
        }
        if (_hud != nullptr) {
            _hud->ShowPickup(amount);
        }
    }
    return amount;
}

} // namespace velmora
