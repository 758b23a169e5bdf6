#pragma once

#include "tools/coins/CoinQueue.h"

#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace velmora {

class CosmeticCoin;

/// A fixed set of flying coins made once from a coin template and reused first in, first out: each is either
/// queued and switched off or in flight and switched on. The coins are children of the pool, named
/// "Flying Coin 00" onwards, and are never destroyed. Main thread only.
class CosmeticCoinPool : public engine::Component {
public:
    /// Coins made when the scene sets no other number.
    static constexpr int DefaultCapacity = 96;
    /// The fewest coins `Configure` accepts.
    static constexpr int MinimumCapacity = 8;

    /// Scene authoring: the registered template path of the coin (its root carries a `CosmeticCoin`; its scale is
    /// the coin's full size) and the number of coins, raised to at least 8.
    void Configure(std::string templatePath, int poolCapacity);
    /// Makes the coins once; again does nothing. Without a registered template the pool stays uninitialised and
    /// refuses every request.
    void Initialize();
    /// Flies a coin from `origin`/`rotation` to `target` for about `flightDuration` seconds (at least 0.08, times a
    /// random 0.9..1.1). Returns false when no coin is free; a refusal changes nothing, draws no random number and
    /// never runs `onArrived`. Otherwise `onArrived` runs exactly once, when the coin lands, after the coin is back
    /// in the pool (so it may launch again at once).
    bool FlyCoin(const engine::Vector3& origin, const engine::Quaternion& rotation, engine::GameObject* target,
                 ToolId tool, float flightDuration, std::function<void()> onArrived = {}, bool exactTarget = false,
                 const std::optional<engine::Vector3>& intakeApproach = std::nullopt,
                 const std::optional<engine::Vector3>& excavationCenter = std::nullopt);
    /// Coins not in flight.
    int AvailableCount() const { return static_cast<int>(_available.Count()); }
    /// Pool-internal: switches a landed coin off and queues it.
    void Return(CosmeticCoin& coin);

private:
    std::string _coinTemplate;
    int _capacity = DefaultCapacity;
    CoinQueue<CosmeticCoin> _available;
    bool _initialized = false;
};

} // namespace velmora
