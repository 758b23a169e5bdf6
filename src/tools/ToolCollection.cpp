/*
 * Turns one use of a tool into coins in the bag. The usual path reserves bag space, extracts no
 * more coins than were reserved, and lands the number really taken, which is what the caller gets
 * back. An active use wraps the plain ray collection with recording and pickup effects; the plain
 * collection in turn hands the shovel to the special ray collection. Collection around a world
 * point follows the same path after first gathering loose coins. The extractions share one
 * feedback list with the flights, so the call that flies the feedback must follow its own
 * extraction before another one starts.
 */
#include "tools/ToolCollection.h"

#include "tools/IPlayerHud.h"
#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velmora {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
/// How far off the aimed surface a scoop's pickup effects start, metres.
constexpr float EffectSurfaceOffset = 0.025f;

} // namespace

// Returns the coins of the use plus what the pickup effects add: 5 coins collected and 2 from
// effects give 7. A loose coin counts as 1 here although it is still in flight.
int ToolCollection::CollectActiveGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool, float now) {
    if (_context.tools.ToolUseBlockedByDeposit()) {
        return 0;
    }
    engine::RaycastHit hit;
    // The effect point is found before collecting, because the collection may remove the very coin
    // under the aim. With nothing hit, the effects start at the end of the tool's reach.
    const engine::Vector3 point = _context.casts->CastPickup(_context.Body(), ray, tool.reach, hit)
                                      ? hit.point + hit.normal * EffectSurfaceOffset
                                      : ray.GetPoint(tool.reach);
    const int amount = CollectGranularFromRay(ray, tool);
    if (_context.run == nullptr) {
        return amount;
    }
    // The record gets the collected amount alone, before any coins from effects, and is made for a
    // use that took nothing as well.
    _context.run->Tools().RecordHandPickup(amount, now, tool.interval);
    // The shovel's plain scoop rolls no pickup effects; its techniques roll their own.
    return tool.id == ToolId::Shovel
               ? amount
               : amount + _context.tools.PickupEffects().ResolvePickupEffects(point, tool, amount, now);
}

int ToolCollection::CollectGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool) {
    // A full bag ends the use here, before a loose coin's flight could start.
    if (_context.coinField == nullptr || !_context.coinField->UsesGranularPile() || _context.run == nullptr ||
        _context.run->IsCarryFull()) {
        return 0;
    }
    // A copy, so the caller's definition keeps its values. The capped reach also governs the aim
    // below, so the shovel finds loose coins only within the cap.
    ToolDefinition shovel = tool;
    if (tool.id == ToolId::Shovel) {
        shovel.reach = std::min(shovel.reach, ShovelReachCap);
        shovel.radius = std::min(shovel.radius, _context.run->Tools().ShovelScoopRadiusCap());
    }
    const engine::Transform& player = _context.Body();
    engine::RaycastHit hit;
    const bool aimed = _context.casts->CastPickup(player, ray, shovel.reach, hit);
    // A loose coin under the aim is taken instead of the pile; it enters the bag when its flight lands.
    if (auto* loose = aimed ? hit.collider->GetGameObject().GetComponent<LooseCoinPickup>() : nullptr) {
        // A refused pickup returns 0 and ends the use; the pile is not tried instead.
        return loose->BeginPickup(_context.tools.Flights().PickupIntake(tool.id), _context.coins, tool.id,
                                  ToolFlights::PickupFlightDuration(tool))
                   ? 1
                   : 0;
    }
    // The shovel's use feedback starts even when the scoop comes up empty, while the scoop
    // animation waits for at least one coin. The other tools start their feedback only after coins
    // have landed.
    if (tool.id == ToolId::Shovel) {
        _context.tools.Flights().StartUseFeedback();
        const int amount = CollectSpecialRay(ray, shovel, shovel.strength);
        if (HeldToolDisplay* display = _context.tools.Display(); amount > 0 && display != nullptr) {
            display->PlayScoop();
        }
        return amount;
    }
    // Space is reserved before extraction so that no coin leaves the pile without a place in the
    // bag. The reserved number, not the tool's strength, limits the main extraction.
    CarryReservation carry = _context.coins.Reserve(tool.strength);
    if (!carry) {
        return 0;
    }
    const int maximum = carry.Reserved();
    // Means something only when the aim hit; both uses below check `aimed` first.
    const engine::Vector3 focus = hit.point + hit.normal * ScoopSurfaceOffset;
    int taken = 0;
    // Three attempts follow, each made only if the one before took nothing: the scoop around the
    // aimed point, a coin exposed along the ray, and one exposed near the aimed point. Without an
    // aimed hit, only the second is made.
    if (aimed) {
        taken = _context.coinField->ExtractGranular(focus, tool.radius, maximum,
                                                    _context.tools.Flights().GranularFeedback(),
                                                    tool.id == ToolId::Magnet, -Infinity, std::nullopt, Infinity);
    }
    if (taken == 0) {
        // One visible coin the aim meets before anything that hides it.
        engine::RaycastHit blocker;
        const float distance =
            _context.casts->CastCoinBlocker(player, ray, tool.reach, blocker) && blocker.distance < tool.reach
                ? blocker.distance
                : tool.reach;
        taken = _context.coinField->ExtractExposedGranular(ray, distance, _context.tools.Flights().GranularFeedback());
    }
    if (taken == 0 && aimed) {
        taken = _context.coinField->ExtractExposedGranularNearPoint(player, ray.origin, tool.reach, focus, tool.radius,
                                                                    _context.tools.Flights().GranularFeedback());
    }
    const int amount = _context.coins.Land(carry, taken, tool.id);
    if (amount > 0) {
        // The bag is already credited: the flights only show the coins entering the tool.
        _context.tools.Flights().StartUseFeedback();
        _context.tools.Flights().FlySpecialFeedback(tool, _context.tools.Flights().ToolIntake(tool.id));
    }
    return amount;
}

// The shovel scoops around one point; other tools sweep along the ray. The result is what landed
// in the bag, at most the space reserved from `budget`.
int ToolCollection::CollectSpecialRay(const engine::Ray& ray, const ToolDefinition& tool, int budget, int beam,
                                      bool cone) {
    if (_context.coinField == nullptr || _context.run == nullptr) {
        return 0;
    }
    const engine::Transform& player = _context.Body();
    if (tool.id == ToolId::Shovel) {
        const float distance = std::min(tool.reach, ShovelReachCap);
        engine::RaycastHit hit;
        // The nearest thing met must itself be a coin collider, so a wall or bare floor in front
        // of the pile gives 0.
        if (!_context.casts->CastPickup(player, ray, distance, hit) || !PlayerWorldRaycast::IsCoin(*hit.collider)) {
            return 0;
        }
        CarryReservation carry = _context.coins.Reserve(budget);
        if (!carry) {
            return 0;
        }
        const engine::Vector3 point = hit.point + hit.normal * ScoopSurfaceOffset;
        const int taken = _context.coinField->ExtractGranular(point, tool.radius, carry.Reserved(),
                                                              _context.tools.Flights().GranularFeedback(), false,
                                                              -Infinity, ray.origin, distance);
        _context.tools.Flights().FlySpecialFeedback(tool, _context.tools.Flights().ToolIntake(tool.id));
        return _context.coins.Land(carry, taken, tool.id);
    }
    // Beams and cones stop at the first wall.
    engine::RaycastHit blocker;
    const float distance =
        _context.casts->CastCoinBlocker(player, ray, tool.reach, blocker) && blocker.distance < tool.reach
            ? blocker.distance
            : tool.reach;
    const ItemDefinition* item = ItemCatalog::Get(tool.id);
    // The beam is drawn before bag space is reserved, so it shows even when there is no room for a
    // coin.
    if (item != nullptr && item->Pattern() == CollectorPattern::Ray) {
        engine::RaycastHit hit;
        const engine::Vector3 end =
            _context.casts->CastPickup(player, ray, distance, hit) ? hit.point : ray.GetPoint(distance);
        _context.tools.Effects().ShowBeam(_context.tools.Effects().ToolMuzzle(tool.id), end, beam);
    }
    CarryReservation carry = _context.coins.Reserve(budget);
    if (!carry) {
        return 0;
    }
    const int maximum = carry.Reserved();
    int taken = 0;
    if (_context.coinField->UsesGranularPile()) {
        taken = _context.coinField->ExtractGranularRay(ray, distance, tool.radius, maximum,
                                                       _context.tools.Flights().GranularFeedback(), cone);
        _context.tools.Flights().FlySpecialFeedback(tool, _context.tools.Flights().ToolIntake(tool.id));
    } else if (distance >= 0.1f) {
        // The heightfield has no beam: spheres along the ray, a radius (at least 0.2 m) apart.
        _context.tools.Flights().GranularFeedback().clear();
        // With a distance of 0.9 m and a radius of 0.3 m the centres lie at 0.1, 0.4 and 0.7 m.
        // Each sphere may take only what is left: out of 10, a first sphere with 6 coins leaves 4
        // for the next. The least step keeps the loop advancing even at radius 0.
        for (float s = 0.1f; taken < maximum && s <= distance; s += std::max(tool.radius, 0.2f)) {
            taken +=
                _context.coinField->RemoveSphere(ray.GetPoint(s), tool.radius, maximum - taken, maximum - taken).Coins;
        }
    }
    return _context.coins.Land(carry, taken, tool.id);
}

// Loose coins come first and use up part of the budget. With a budget of 10 and 3 loose coins, 7
// are asked of the bag; if the pile then yields 5 and they land, the result is 8. Without bag
// space for the rest, the loose coins are still reported.
int ToolCollection::CollectSpecialAt(const engine::Vector3& target, const ToolDefinition& tool, int budget,
                                     bool surfaceOnly) {
    if (_context.run == nullptr) {
        return 0;
    }
    const int loose = _context.tools.Flights().CollectLooseCoins(target, tool.radius, tool, budget);
    CarryReservation carry = _context.coins.Reserve(budget - loose);
    if (!carry) {
        return loose;
    }
    const int removed = ExtractSpecialAt(target, tool, carry.Reserved(), surfaceOnly);
    _context.tools.Flights().FlySpecialFeedback(tool, _context.tools.Flights().ToolIntake(tool.id));
    return loose + _context.coins.Land(carry, removed, tool.id);
}

// Neither reserves nor lands anything: the caller must hold bag space for up to `maximum` coins
// and land the result itself.
int ToolCollection::ExtractSpecialAt(const engine::Vector3& target, const ToolDefinition& tool, int maximum,
                                     bool surfaceOnly) {
    // Cleared ahead of the early return, so a caller that flies the feedback next does not show
    // coins of an earlier extraction.
    _context.tools.Flights().GranularFeedback().clear();
    if (_context.coinField == nullptr || maximum <= 0) {
        return 0;
    }
    if (_context.coinField->UsesGranularPile()) {
        // `surfaceOnly` matters only for the magnet on the granular pile; other tools and the
        // heightfield ignore it.
        return _context.coinField->ExtractGranular(
            target, tool.radius, maximum, _context.tools.Flights().GranularFeedback(),
            surfaceOnly && tool.id == ToolId::Magnet, -Infinity, std::nullopt, Infinity);
    }
    // The heightfield gets no feedback list, so the list stays empty after this path.
    return _context.coinField->RemoveSphere(target, tool.radius, maximum, maximum).Coins;
}

} // namespace velmora
