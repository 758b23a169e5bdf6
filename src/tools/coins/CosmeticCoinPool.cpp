/*
 * Makes a fixed set of coins from a template and lends them out for flights. FlyCoin builds the
 * set on first use, takes a coin from the queue and launches it; Return puts it back once it has
 * landed. Configure therefore has to run before the first flight, because the set is made only
 * once.
 */
#include "tools/coins/CosmeticCoinPool.h"

#include "tools/coins/CosmeticCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velmora {

void CosmeticCoinPool::Configure(std::string templatePath, int poolCapacity) {
    _coinTemplate = std::move(templatePath);
    _capacity = std::max(poolCapacity, MinimumCapacity);
}

void CosmeticCoinPool::Initialize() {
    if (_initialized || _coinTemplate.empty() || !engine::SceneManager::HasTemplate(_coinTemplate)) {
        return;
    }
    _available.Reset(static_cast<std::size_t>(_capacity));
    for (int index = 0; index < _capacity; ++index) {
        engine::GameObject* copy = engine::SceneManager::Instantiate(_coinTemplate, &GetGameObject());
        CosmeticCoin* coin = copy != nullptr ? copy->GetComponent<CosmeticCoin>() : nullptr;
        // A copy without the component is left out of the queue, so AvailableCount can stay below
        // the configured capacity.
        if (coin == nullptr) {
            continue;
        }
        char name[24];
        std::snprintf(name, sizeof name, "Flying Coin %02d", index);
        copy->SetName(name);
        coin->RecordFullScale();
        copy->SetActive(false);
        _available.Push(coin);
    }
    _initialized = true;
}

bool CosmeticCoinPool::FlyCoin(const engine::Vector3& origin, const engine::Quaternion& rotation,
                               engine::GameObject* target, ToolId tool, float flightDuration,
                               std::function<void()> onArrived, bool exactTarget,
                               const std::optional<engine::Vector3>& intakeApproach,
                               const std::optional<engine::Vector3>& excavationCenter) {
    Initialize();
    CosmeticCoin* coin = _available.Pop();
    if (coin == nullptr) {
        return false;
    }
    // The floor is applied before the random factor: 0.02 becomes 0.08 and is passed on as 0.072
    // to 0.088, while 0.5 gives 0.45 to 0.55.
    const float duration = std::max(flightDuration, 0.08f) * engine::Random::Range(0.9f, 1.1f);
    coin->Launch(origin, rotation, target, duration, tool, *this, std::move(onArrived), exactTarget, intakeApproach,
                 excavationCenter);
    return true;
}

void CosmeticCoinPool::Return(CosmeticCoin& coin) {
    coin.GetGameObject().SetActive(false);
    _available.Push(&coin);
}

} // namespace velmora
