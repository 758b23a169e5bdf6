/*
 * Takes coins off the field's surface, one by hand or many by tool, and matches the drawn coins to
 * the real ones. A use reserves bag space and surface coins, starts flights and records them in a
 * pooled batch. Each landing counts the batch down; the last one calls ResolveBatch, which removes
 * the coins from the field, lands them in the bag and returns the batch. Where no surface coin can
 * be reserved, the field is dug at once without flights.
 */
#include "tools/HeightfieldPickups.h"

#include "tools/IPlayerHud.h"
#include "tools/PlayerWorldRaycast.h"
#include "tools/SurfacePickupBatch.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/PhysicsBurstCoin.h"
#include "tools/kinds/ToolContext.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "progression/ItemCatalog.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <memory>

namespace velmora {

namespace {

/// How far past the aimed hit a hand may still reserve a surface coin, metres.
constexpr float HandReachPastHit = 0.08f;
/// Surface coins one use of a tool that neither pulls nor sucks flies.
constexpr int PlainVisualLimit = 6;
constexpr int SuctionVisualLimit = 24;

} // namespace

HeightfieldPickups::HeightfieldPickups(ToolContext& context) : _context(context) {}

HeightfieldPickups::~HeightfieldPickups() = default;

// Batches are reused from the pool, so the counts must restart at 0 here. The batch owns the bag
// reservation from now on.
void HeightfieldPickups::SurfacePickupBatch::Begin(ToolController& owner, const engine::Vector3& target, float radius,
                                                   int strength, CarryReservation reservation, ToolId tool,
                                                   bool single) {
    _owner = &owner;
    Target = target;
    Radius = radius;
    Strength = strength;
    Carry = std::move(reservation);
    Tool = tool;
    Single = single;
    Count = 0;
    _remaining = 0;
}

bool HeightfieldPickups::SurfacePickupBatch::Add(const SurfaceCoinRenderer::CoinHit& coin) {
    if (Count >= Capacity) {
        return false;
    }
    // _remaining counts the coins still in the air, so callers add a coin only after its flight
    // has started.
    _coins[static_cast<std::size_t>(Count++)] = coin;
    ++_remaining;
    return true;
}

void HeightfieldPickups::SurfacePickupBatch::OnCoinArrived() {
    // With three coins the first two landings leave 2 and 1 and return; the third reaches 0 and
    // settles the whole batch.
    if (--_remaining > 0) {
        return;
    }
    if (ToolController* owner = _owner.Get()) {
        owner->Heightfield().ResolveBatch(*this);
    }
}

void HeightfieldPickups::SurfacePickupBatch::Clear() {
    _owner.Reset();
    Carry.Release();
    Count = 0;
    _remaining = 0;
}

HeightfieldPickups::SurfacePickupBatch& HeightfieldPickups::TakeBatch() {
    if (_batchPool.empty()) {
        // The callback holds the batch weakly, so a landing after the controller (and its batches) are gone does
        // nothing.
        auto made = std::make_shared<SurfacePickupBatch>();
        made->ArrivalCallback = [weak = std::weak_ptr<SurfacePickupBatch>(made)] {
            if (const std::shared_ptr<SurfacePickupBatch> alive = weak.lock()) {
                alive->OnCoinArrived();
            }
        };
        // _batches owns the batches made here, while _batchPool holds plain pointers to the idle
        // ones.
        _batches.push_back(std::move(made));
        _batchPool.push_back(_batches.back().get());
    }
    SurfacePickupBatch* batch = _batchPool.back();
    _batchPool.pop_back();
    return *batch;
}

void HeightfieldPickups::ReleaseBatch(SurfacePickupBatch& batch) {
    // Clearing first frees bag space still held. A batch must be released once per use, or two
    // later uses would share it.
    batch.Clear();
    _batchPool.push_back(&batch);
}

SurfaceCoinRenderer* HeightfieldPickups::SurfaceCoins() const {
    return _context.coinField != nullptr ? _context.coinField->GetGameObject().GetComponent<SurfaceCoinRenderer>()
                                         : nullptr;
}

void HeightfieldPickups::ResolveBatch(SurfacePickupBatch& batch) {
    SurfaceCoinRenderer* surface = SurfaceCoins();
    // Without a run or a field the amount stays 0, so the drawn coins all go back to the surface
    // below.
    int amount = 0;
    if (_context.run != nullptr && _context.coinField != nullptr) {
        // The field loses its coins only now, at landing. A hand takes one from the coin's own
        // column; a tool digs the sphere it aimed at, which can yield more than were drawn.
        const int taken =
            batch.Single
                ? _context.coinField->RemoveSingleCoin(batch.Coins()[0].ColumnX, batch.Coins()[0].ColumnZ)
                : _context.coinField->RemoveSphere(batch.Target, batch.Radius, batch.Strength, batch.Carry.Reserved())
                      .Coins;
        amount = _context.coins.Land(batch.Carry, taken, batch.Tool);
    }
    if (surface != nullptr) {
        // Drawn coins are settled against what entered the bag: with 6 flown and 20 added all 6
        // are committed, with 4 added the other 2 are released.
        const int committed = std::min(std::max(amount, 0), batch.Count);
        surface->CommitCoins(batch.Coins(), committed);
        surface->ReleaseCoins(batch.Coins().subspan(static_cast<std::size_t>(committed)), batch.Count - committed);
    }
    // This comes last because it zeroes the Count read above.
    ReleaseBatch(batch);
}

bool HeightfieldPickups::BeginLoosePickup(const engine::RaycastHit& hit, const ToolDefinition& tool,
                                          engine::GameObject* target) {
    // The hit must come from a successful cast, as its collider is dereferenced here.
    engine::GameObject& object = hit.collider->GetGameObject();
    if (auto* loose = object.GetComponent<LooseCoinPickup>()) {
        loose->BeginPickup(target, _context.coins, tool.id, tool.flightDuration);
        return true;
    }
    if (auto* burst = object.GetComponent<PhysicsBurstCoin>()) {
        burst->BeginPickup(target, _context.coinField, _context.coins, tool.id, tool.flightDuration);
        return true;
    }
    return false;
}

void HeightfieldPickups::UseHands(const engine::Ray& ray, const ToolDefinition& tool) {
    engine::GameObject* eye = _context.camera != nullptr ? &_context.camera->GetGameObject() : nullptr;
    engine::RaycastHit hit;
    const bool aimed = _context.casts->CastPickup(_context.Body(), ray, tool.reach, hit);
    if (aimed && BeginLoosePickup(hit, tool, eye)) {
        return;
    }
    SurfaceCoinRenderer* surface = SurfaceCoins();
    CosmeticCoinPool* pool = _context.tools.Flights().CoinPool();
    SurfaceCoinRenderer::CoinHit coin;
    // An aimed hand may not reach far through what it hit: with reach 2 and a hit at 1.5 the limit
    // is 1.58.
    const float maxDistance = aimed ? std::min(tool.reach, hit.distance + HandReachPastHit) : tool.reach;
    if (surface != nullptr && surface->TryReserveCoin(ray, maxDistance, coin, _context.run->PickupRadiusMultiplier())) {
        CarryReservation reservation = _context.coins.Reserve(1);
        // Without bag space the coin goes back to the surface and the use ends.
        if (!reservation) {
            surface->ReleaseCoin(coin);
            return;
        }
        SurfacePickupBatch& batch = TakeBatch();
        batch.Begin(_context.tools, coin.Position, 0.0f, 1, std::move(reservation), ToolId::Hands, true);
        if (pool == nullptr || !pool->FlyCoin(coin.Position, coin.Rotation, eye, ToolId::Hands, tool.flightDuration,
                                              batch.ArrivalCallback)) {
            // Nothing is charged for a coin that never flew: releasing the batch frees its space.
            surface->ReleaseCoin(coin);
            ReleaseBatch(batch);
            return;
        }
        batch.Add(coin);
        return;
    }
    int x = 0;
    int z = 0;
    // No drawn coin could be reserved, so the hit column gives one directly, provided the ray
    // struck this field.
    if (aimed && hit.collider->GetGameObject().GetComponentInParent<CoinFieldManager>() == _context.coinField &&
        _context.coinField->TryGetColumn(hit.point, x, z)) {
        if (CarryReservation carry = _context.coins.Reserve(1)) {
            _context.coins.Land(carry, _context.coinField->RemoveSingleCoin(x, z), tool.id);
        }
    }
}

void HeightfieldPickups::UseSurfaceBatch(const engine::Ray& ray, const ToolDefinition& tool) {
    engine::RaycastHit hit;
    const bool aimed = _context.casts->CastPickup(_context.Body(), ray, tool.reach, hit);
    const engine::Vector3 point = aimed ? hit.point : ray.GetPoint(tool.reach);
    // Loose coins use up strength first: strength 10 with 3 collected leaves 7 for the surface.
    const int remaining =
        tool.strength - _context.tools.Flights().CollectLooseCoins(point, tool.radius, tool, tool.strength);
    if (remaining <= 0) {
        return;
    }
    CosmeticCoinPool* pool = _context.tools.Flights().CoinPool();
    const int limit = ToolFlights::IsMagnetic(tool.id)    ? ToolFlights::PickupFeedbackLimit(tool)
                      : ItemCatalog::UsesSuction(tool.id) ? SuctionVisualLimit
                                                          : PlainVisualLimit;
    // A missing pool gives 0, which skips the flight branch, so pool is never null inside it; the
    // Capacity cap leaves room in the batch.
    const int visual =
        std::min({limit, remaining, pool != nullptr ? pool->AvailableCount() : 0, SurfacePickupBatch::Capacity});
    CarryReservation carry = _context.coins.Reserve(remaining);
    if (!carry) {
        return;
    }
    const int reserved = carry.Reserved();
    SurfaceCoinRenderer* surface = SurfaceCoins();
    if (surface != nullptr && visual > 0 &&
        surface->ReserveCoinsInRadius(point, tool.radius, std::min(visual, reserved), _reservedCoins) > 0) {
        SurfacePickupBatch& batch = TakeBatch();
        batch.Begin(_context.tools, point, tool.radius, tool.strength, std::move(carry), tool.id, false);
        const float duration = ToolFlights::PickupFlightDuration(tool);
        for (const SurfaceCoinRenderer::CoinHit& coin : _reservedCoins) {
            if (pool->FlyCoin(coin.Position, coin.Rotation, _context.tools.Flights().ToolIntake(tool.id), tool.id,
                              duration, batch.ArrivalCallback)) {
                batch.Add(coin);
            } else {
                surface->ReleaseCoin(coin);
            }
        }
        // Without a flight there is no landing to settle the batch, so it is released here and
        // nothing is taken from the field.
        if (batch.Count == 0) {
            ReleaseBatch(batch);
        }
        return;
    }
    // With nothing to fly the coins are taken at once, but only where the ray hit this field. A
    // miss still lands 0, which settles the reservation.
    const bool onField =
        aimed && hit.collider->GetGameObject().GetComponentInParent<CoinFieldManager>() == _context.coinField;
    const int taken = onField ? _context.coinField->RemoveSphere(point, tool.radius, tool.strength, reserved).Coins : 0;
    _context.coins.Land(carry, taken, tool.id);
}

} // namespace velmora
