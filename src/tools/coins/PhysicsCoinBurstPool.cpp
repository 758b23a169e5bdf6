/*
 * Answers an impact by throwing up coins that stand in for coins on the surface. Burst reserves
 * surface coins first, then pairs each with a free pooled coin and launches it; Return settles the
 * reservation by releasing or committing it and queues the coin again. So a launched coin carries
 * one open reservation until Return. When a pile is bound, Burst hands the impact to it and uses
 * none of this.
 */
#include "tools/coins/PhysicsCoinBurstPool.h"

#include "tools/coins/PhysicsBurstCoin.h"

#include "coins/GranularCoinPile.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace velmora {

void PhysicsCoinBurstPool::Configure(std::string templatePath, int poolCapacity) {
    _coinTemplate = std::move(templatePath);
    _capacity = std::max(poolCapacity, MinimumCapacity);
}

void PhysicsCoinBurstPool::Initialize(SurfaceCoinRenderer* surfaceCoins) {
    // Stored before the early return, so a later call can still swap the renderer after the coins
    // are made.
    if (surfaceCoins != nullptr) {
        _surfaceCoins = surfaceCoins;
    }
    if (_initialized || _coinTemplate.empty() || !engine::SceneManager::HasTemplate(_coinTemplate)) {
        return;
    }
    _reserved.reserve(MostPerBurst);
    _available.Reset(static_cast<std::size_t>(_capacity));
    for (int index = 0; index < _capacity; ++index) {
        engine::GameObject* copy = engine::SceneManager::Instantiate(_coinTemplate, &GetGameObject());
        auto* coin = copy != nullptr ? copy->GetComponent<PhysicsBurstCoin>() : nullptr;
        auto* body = copy != nullptr ? copy->GetComponent<engine::Rigidbody>() : nullptr;
        if (coin == nullptr || body == nullptr) {
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "Physics Burst Coin %02d", index);
        copy->SetName(name);
        coin->Initialize(*this, *body);
        copy->SetActive(false);
        _available.Push(coin);
    }
    _initialized = true;
}

void PhysicsCoinBurstPool::SetGranularPile(GranularCoinPile* pile) {
    _granular = pile;
}

void PhysicsCoinBurstPool::Burst(const engine::Vector3& point, const engine::Vector3& incomingVelocity, int amount) {
    // The pile is held weakly, so once it is gone bursts go back to throwing surface coins.
    if (GranularCoinPile* pile = _granular.Get()) {
        pile->Agitate(point, amount);
        return;
    }
    Initialize(nullptr);
    SurfaceCoinRenderer* surface = _surfaceCoins.Get();
    if (surface == nullptr || _available.Count() == 0) {
        return;
    }
    // Limits the request to 1..28, so an amount of zero or less still asks for one coin.
    const int cap = std::max(std::min(amount, MostPerBurst), 1);
    const float speed = engine::Vec3::Magnitude(incomingVelocity);
    // At 3 m/s this wants 14 coins and at 10 m/s 28; with an amount of 20 and 5 free coins, both
    // end up as 5.
    const int wanted = engine::Mathf::RoundToInt(2.0f * speed) + 8;
    const int count = std::min(std::clamp(wanted, 1, cap), AvailableCount());
    if (surface->ReserveCoinsInRadius(point, BurstRadius, count, _reserved) == 0) {
        return;
    }
    // Below about 0.32 m/s the direction is too weak to use, and a zero vector has none, so
    // straight up stands in.
    const engine::Vector3 direction = engine::Vec3::SqrMagnitude(incomingVelocity) > 0.1f
                                          ? engine::Vec3::Normalize(incomingVelocity)
                                          : engine::Vec3::Up;
    const engine::Vector3 base = direction * 0.8f;
    for (const SurfaceCoinRenderer::CoinHit& source : _reserved) {
        PhysicsBurstCoin* coin = _available.Pop();
        if (coin == nullptr) {
            // A reservation beyond the free coins shows again.
            surface->ReleaseCoin(source);
            continue;
        }
        const engine::Vector3 scatter = engine::Random::OnUnitSphere();
        const float outward = engine::Random::Range(1.5f, 4.0f);
        const float upward = engine::Random::Range(2.5f, 6.0f);
        const engine::Vector3 tumble = engine::Random::InsideUnitSphere();
        const float lifetime = engine::Random::Range(3.8f, 6.2f);
        coin->Launch(source, base + scatter * outward + engine::Vec3::Up * upward, tumble * 24.0f, lifetime);
    }
}

void PhysicsCoinBurstPool::Return(PhysicsBurstCoin& coin, bool restoreSurfaceCoin) {
    // The source coin has to be settled before the coin is queued, since its next Launch
    // overwrites it.
    if (SurfaceCoinRenderer* surface = _surfaceCoins.Get()) {
        if (restoreSurfaceCoin) {
            surface->ReleaseCoin(coin.SourceCoin());
        } else {
            surface->CommitCoin(coin.SourceCoin());
        }
    }
    coin.ResetForPool();
    coin.GetGameObject().SetActive(false);
    _available.Push(&coin);
}

} // namespace velmora
