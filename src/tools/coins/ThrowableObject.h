#pragma once

#include "tools/IInteractionTarget.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace engine {
class Rigidbody;
struct Collision;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class GameAudio;
class GameProgressManager;
class IPlayerHud;
class PhysicsCoinBurstPool;

/// A gold bar the player picks up, carries and throws. A bar that strikes the coin field at 2.6 m/s or more bursts
/// coins at the point of impact (or shakes the granular pile) and plays the pile-impact sound, at most once every
/// 0.35 s. Impacts are reported by its collider after the physics step. Main thread only.
class ThrowableObject : public engine::Component, public IInteractionTarget {
public:
    /// The slowest impact that counts, m/s.
    static constexpr float ImpactSpeed = 2.6f;
    /// The wait after a counted impact, seconds.
    static constexpr float ImpactInterval = 0.35f;

    /// Takes the bar's rigid body and collider from its own object and stores the pool and the audio; the field,
    /// run state and HUD are accepted and not used.
    void Initialize(CoinFieldManager* field, GameProgressManager* progress, PhysicsCoinBurstPool* burstPool,
                    GameAudio* audio, IPlayerHud* hud);
    /// The bar's rigid body (null before `Initialize`).
    engine::Rigidbody* Body() const { return _body; }
    /// Coins an impact at `speed` m/s asks for: nearest(2.2 x speed) within 8..28.
    static int ImpactCoins(float speed);

    /// Prompts the pick-up and, on a press, puts the bar in the player's hand.
    void Aim(PlayerInteraction& player, bool pressed) override;

private:
    void OnCollision(const engine::Collision& collision);

    engine::Rigidbody* _body = nullptr;
    engine::Weak<PhysicsCoinBurstPool> _burstPool;
    engine::Weak<GameAudio> _audio;
    double _nextImpact = 0.0;
    engine::Subscription _collisionEnter;
};

} // namespace velmora
