#pragma once

#include "tools/coins/CoinQueue.h"

#include "coins/SurfaceCoinRenderer.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace velmora {

class GranularCoinPile;
class PhysicsBurstCoin;

/// The burst coins a gold bar splashes out of the heightfield's surface, made once from a template and reused
/// first in, first out; children named "Physics Burst Coin 00" onwards, never destroyed. With a granular pile bound
/// a burst only shakes the pile. Main thread only.
class PhysicsCoinBurstPool : public engine::Component {
public:
    static constexpr int DefaultCapacity = 48;
    static constexpr int MinimumCapacity = 8;
    /// The most coins one burst asks for.
    static constexpr int MostPerBurst = 28;
    /// Surface coins within this distance of the impact can burst, metres.
    static constexpr float BurstRadius = 1.45f;

    /// Scene authoring: the registered template path of the coin (its root carries a `PhysicsBurstCoin`, a rigid
    /// body and a collider) and the number of coins, raised to at least 8.
    void Configure(std::string templatePath, int poolCapacity);
    /// Stores `surfaceCoins` when given (null never clears a stored one) and makes the coins once.
    void Initialize(SurfaceCoinRenderer* surfaceCoins);
    /// Binds the granular pile (or none); with one, bursts shake it instead.
    void SetGranularPile(GranularCoinPile* pile);
    /// Bursts up to `amount` coins at the world `point`, thrown back against `incomingVelocity` (m/s): as many as
    /// nearest(2 |v|) + 8, at most `amount` (1..28), the free coins and the surface coins within 1.45 m.
    void Burst(const engine::Vector3& point, const engine::Vector3& incomingVelocity, int amount);
    /// Ends a coin's use: with `restoreSurfaceCoin` its surface coin shows again, otherwise it is consumed.
    void Return(PhysicsBurstCoin& coin, bool restoreSurfaceCoin);
    /// Coins not in use.
    int AvailableCount() const { return static_cast<int>(_available.Count()); }

private:
    std::string _coinTemplate;
    int _capacity = DefaultCapacity;
    CoinQueue<PhysicsBurstCoin> _available;
    std::vector<SurfaceCoinRenderer::CoinHit> _reserved;
    engine::Weak<SurfaceCoinRenderer> _surfaceCoins;
    engine::Weak<GranularCoinPile> _granular;
    bool _initialized = false;
};

} // namespace velmora
