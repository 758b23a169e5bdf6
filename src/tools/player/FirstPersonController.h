#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <limits>

namespace engine {
class CharacterController;
class Collider;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class GameAudio;
class IPlayerHud;
class IToolMotionImpacts;
class ToolController;

/// The player's body: walks its character controller with "Move", turns with the look input and pitches the camera
/// child, falls under gravity, jumps and glides, carries the tools' recoil, slam and jackhammer leap, shakes the
/// camera after heavy impacts, plays footsteps on coins or stone, and puts the player back at the spawn point.
/// The tool motions report their end to the `IToolMotionImpacts` on the same object, when there is one.
class FirstPersonController : public engine::Component {
public:
    /// Walking speed before the run's movement bonus, m/s.
    static constexpr float BaseMoveSpeed = 6.0f;
    /// Degrees of look per unit of mouse motion before the player's look multiplier.
    static constexpr float LookSensitivity = 0.11f;
    /// m/s², up positive.
    static constexpr float Gravity = -24.0f;
    /// Metres of a jump before the run's jump bonus.
    static constexpr float JumpHeight = 1.65f;
    /// Metres walked between footsteps.
    static constexpr float StepDistance = 2.15f;
    /// Degrees the camera pitches at most, up or down.
    static constexpr float PitchLimit = 85.0f;
    /// Below this height (m) the body is put back at its spawn point.
    static constexpr float FallGuardHeight = -3.0f;
    /// Longest horizontal recoil, m/s.
    static constexpr float MaximumToolImpulse = 14.0f;
    /// Seconds a slam rises before it drops when it starts on the ground.
    static constexpr float SlamRiseSeconds = 0.32f;
    /// Seconds a slam or leap may stay in the air before it is abandoned.
    static constexpr float SlamTimeout = 15.0f;
    /// Longest jackhammer leap, metres.
    static constexpr float MaximumLeapDistance = 25.0f;

    /// Finds the character controller, the tool controller and the motion reports on this object, keeps the
    /// services (each may be null) and records the current position and rotation as the spawn point.
    void Initialize(engine::Transform& cameraTransform, IPlayerHud* hud, GameAudio* audio, CoinFieldManager* coinField);

    /// A spawn point exists and so does the character controller.
    bool CanReturnToSpawn() const;
    /// Ends every tool motion and puts the body at the spawn point facing as it spawned, the camera level; false
    /// (nothing changes) before `Initialize`.
    bool ReturnToSpawn();
    /// Upward speed of a jump, m/s: sqrt(2 × 24 × 1.65 × the run's jump multiplier).
    float JumpVelocity() const;
    /// Metres fallen from the highest point of the running slam or leap; 0 without one.
    float SlamDropHeight() const;
    /// The horizontal recoil velocity, m/s.
    const engine::Vector3& ToolImpulse() const { return _toolImpulse; }
    /// A slam or leap is in progress.
    bool ToolSlamActive() const { return _toolSlamActive; }

    /// A recoil: its horizontal part adds to the impulse (at most 14 m/s long), its vertical part to the vertical
    /// speed (kept within -27..10 m/s), and the view kicks up 3.5 degrees.
    void AddToolImpulse(const engine::Vector3& impulse);
    /// Shakes the camera with a strength of `power`, kept within 0.15..1.
    void PlaySlamImpact(float power);
    /// Starts a slam: a short hop first when on the ground, then a fast drop until it lands. False while the
    /// controller is disabled or a slam runs.
    bool BeginToolSlam();
    /// Starts a slam that leaps toward `target` (at most 25 m away horizontally), arriving at its height.
    bool BeginJackhammerLeap(const engine::Vector3& target);
    /// Ends any slam or leap without an impact, and the recoil and shake with it.
    void CancelToolMotion();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Look();
    void Walk(float dt);
    void PlayFootstep(bool landing);
    bool IsOnCoinPile() const;
    float Height() const;
    void PlaceAt(const engine::Vector3& position);
    void StepToolSlam(float dt);
    void StepJackhammerLeap(float dt);
    void LandSlam();
    void ShakeCamera();

    engine::CharacterController* _controller = nullptr;
    engine::Transform* _cameraTransform = nullptr;
    IPlayerHud* _hud = nullptr;
    GameAudio* _audio = nullptr;
    CoinFieldManager* _coinField = nullptr;
    engine::Collider* _coinFieldCollider = nullptr;
    ToolController* _tools = nullptr;
    IToolMotionImpacts* _impacts = nullptr;
    engine::Subscription _afterUpdates;

    /// Camera pitch in degrees, -85..85, positive down.
    float _pitch = 0.0f;
    /// m/s, up positive.
    float _verticalVelocity = 0.0f;
    /// Metres walked since the last footstep.
    float _distanceSinceStep = 0.0f;
    engine::Vector3 _spawnPoint{};
    engine::Quaternion _spawnRotation = engine::Quat::Identity;
    bool _spawnInitialized = false;
    bool _wasGrounded = false;
    /// Horizontal recoil velocity, m/s.
    engine::Vector3 _toolImpulse{};
    /// Seconds since the slam began, and the highest height reached during it (m).
    float _slamAge = 0.0f;
    float _slamPeak = 0.0f;
    /// Highest height since the body was last grounded, m.
    float _airbornePeak = std::numeric_limits<float>::lowest();
    /// Camera shake strength, 0..1.
    float _impactShake = 0.0f;
    bool _toolSlamActive = false;
    /// The slam began on the ground and rises first.
    bool _slamLift = false;
    bool _jackhammerLeap = false;
    engine::Vector3 _jackhammerDestination{};
    float _jackhammerHorizontalSpeed = 0.0f;
    float _jackhammerVerticalSpeed = 0.0f;
};

} // namespace velmora
