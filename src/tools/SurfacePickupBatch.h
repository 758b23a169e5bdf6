#pragma once

#include "tools/HeightfieldPickups.h"
#include "tools/ToolController.h"

#include "coins/SurfaceCoinRenderer.h"
#include "run/CarryReservation.h"

#include "engine/core/Weak.h"

#include <array>
#include <functional>

namespace velmora {

/// One heightfield use whose surface coins are in flight: the stock is charged only when the last flight lands.
/// A hand pickup is a batch of one coin taken from its own column. The arrival callback is bound once, so every
/// flight of a batch shares it; it does nothing once the batch or its controller is gone.
class HeightfieldPickups::SurfacePickupBatch {
public:
    /// The most surface coins one batch flies.
    static constexpr int Capacity = 32;

    /// Sets every property and zeroes the coins and flights; `single` takes the coin from its own column.
    void Begin(ToolController& owner, const engine::Vector3& target, float radius, int strength,
               CarryReservation reservation, ToolId tool, bool single);
    /// Appends a coin whose flight started; false when the batch is full.
    bool Add(const SurfaceCoinRenderer::CoinHit& coin);
    /// Counts one landing; the last one resolves the batch with its owner's heightfield pickups.
    void OnCoinArrived();
    /// Drops the owner, frees what the reservation still holds and zeroes the coins and flights.
    void Clear();

    /// Shared by every flight of the batch; bound once when the batch is made.
    std::function<void()> ArrivalCallback;
    engine::Vector3 Target{0.0f};
    float Radius = 0.0f;
    int Strength = 0;
    /// The bag space of the batch's coins, committed when the last one lands.
    CarryReservation Carry;
    ToolId Tool = ToolId::Hands;
    /// Coins added.
    int Count = 0;
    /// A hand pickup: one coin from its own column.
    bool Single = false;
    std::span<const SurfaceCoinRenderer::CoinHit> Coins() const {
        return {_coins.data(), static_cast<std::size_t>(Count)};
    }

private:
    std::array<SurfaceCoinRenderer::CoinHit, Capacity> _coins{};
    engine::Weak<ToolController> _owner;
    int _remaining = 0;
};

} // namespace velmora
