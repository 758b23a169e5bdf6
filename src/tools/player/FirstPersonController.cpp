/*
 * Moves the player's body and camera each frame, with walking, falling, gliding, footsteps and
 * recovery from a fall. `Update` picks one path per frame: stand by while the controller is
 * disabled, step a running slam, or walk. Walking and the tool motions share `_verticalVelocity`,
 * `_toolImpulse` and `_airbornePeak`, so a motion must leave these fit for the next `Walk`.
 * `_pitch` holds the true view angle, and camera shake is laid over it after all updates without
 * changing it. `Initialize` has to run first, since `Update` does nothing without a controller.
 */
#include "tools/player/FirstPersonController.h"

#include "tools/IPlayerHud.h"
#include "tools/IToolMotionImpacts.h"
#include "tools/ToolController.h"

#include "coins/CoinFieldManager.h"
#include "input/GameInput.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/GameAudio.h"
#include "progression/ItemId.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// While grounded a falling body is held at this speed so the capsule stays pressed to the ground, m/s.
constexpr float GroundPress = -2.0f;
/// A landing faster than this down plays a landing footstep, m/s.
constexpr float LandingSpeed = -4.0f;
/// The balloon rig's glide, m/s down.
constexpr float GlideSpeed = -2.0f;
/// How fast the recoil dies away, m/s per second.
constexpr float ImpulseDecay = 22.0f;
/// The coin-ground ray starts this far above the body's position and reaches this far down, metres.
constexpr float GroundProbeLift = 0.25f;
// Counted from the lifted start, so the ray ends 0.65 m below the body's position.
constexpr float GroundProbeLength = 0.9f;
constexpr float ClearAreaPadding = 0.05f;
/// Shake strength lost per second.
constexpr float ShakeDecay = 1.6f;

engine::Vector3 Horizontal(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

// The body must already stand at its starting place, because its pose at this call becomes the
// spawn point.
void FirstPersonController::Initialize(engine::Transform& cameraTransform, IPlayerHud* hud, GameAudio* audio,
                                       CoinFieldManager* coinField) {
    engine::GameObject& body = GetGameObject();
    _controller = body.GetComponent<engine::CharacterController>();
    _tools = body.GetComponent<ToolController>();
    _impacts = body.GetComponent<IToolMotionImpacts>();
    _cameraTransform = &cameraTransform;
    _hud = hud;
    _audio = audio;
    _coinField = coinField;
    _coinFieldCollider =
        coinField != nullptr ? coinField->GetGameObject().GetComponentInChildren<engine::Collider>(true) : nullptr;
    _spawnPoint = GetTransform().Position();
    _spawnRotation = GetTransform().Rotation();
    _spawnInitialized = true;
    _wasGrounded = _controller != nullptr && _controller->isGrounded();
}

void FirstPersonController::OnEnable() {
    // Running after all updates lets the shake overwrite the camera rotation that `Look` set in
    // the same frame. The hook captures this object, so `OnDisable` drops it.
    _afterUpdates = engine::PlayerLoop::AddHook(engine::FramePhase::AfterAllUpdates, [this] { ShakeCamera(); });
}

void FirstPersonController::OnDisable() {
    _afterUpdates.Reset();
}

bool FirstPersonController::CanReturnToSpawn() const {
    return _spawnInitialized && _controller != nullptr;
}

float FirstPersonController::JumpVelocity() const {
    const GameProgressManager* run = GameProgressManager::Instance();
    const float multiplier = run != nullptr ? run->JumpHeightMultiplier() : 1.0f;
    // Gravity is negative, hence the sign change. With no bonus this gives sqrt(79.2), about 8.9
    // m/s. The multiplier scales height rather than speed: 1.21 raises the speed by a factor of
    // 1.1.
    return std::sqrt(2.0f * -Gravity * JumpHeight * multiplier);
}

float FirstPersonController::Height() const {
    return GetTransform().Position().y;
}

void FirstPersonController::Update() {
    if (_controller == nullptr || !PresentationSettings::WindowHasFocus()) {
        return;
    }
    if (!_controller->IsActiveAndEnabled()) {
        // Carried by the cargo lift.
        CancelToolMotion();
        // `CancelToolMotion` reports only a running leap, so the thumper is told here.
        if (_impacts != nullptr) {
            _impacts->CancelThumperImpact();
        }
        if (_hud != nullptr && _hud->CanLookDuringLift()) {
            Look();
        }
        // Cleared so that the body starts from rest when the controller is enabled again, with no
        // stored fall speed or half-finished step.
        _verticalVelocity = 0.0f;
        _distanceSinceStep = 0.0f;
        _wasGrounded = false;
        return;
    }
    const bool blocked = _hud != nullptr && _hud->BlocksGameplay();
    if (blocked && _toolSlamActive) {
        return; // the slam waits, frozen
    }
    const float dt = engine::Time::deltaTime();
    if (!blocked) {
        Look();
        if (_toolSlamActive) {
            StepToolSlam(dt);
            return;
        }
    }
    // Also reached while the display blocks play: `Walk` then ignores input but still applies
    // gravity, so a body in the air keeps falling.
    Walk(dt);
}

void FirstPersonController::Look() {
    const engine::Vector2 delta = GameInput::LookDelta(LookSensitivity);
    GetTransform().SetRotation(engine::Quat::AngleAxis(delta.x, GetTransform().Up()) * GetTransform().Rotation());
    const float up = PresentationSettings::InvertLook() ? -delta.y : delta.y;
    // Positive pitch looks down, so an upward look is subtracted. The camera rotation is set from
    // this total rather than turned a little further, so earlier shake cannot build up in it.
    _pitch = std::clamp(_pitch - up, -PitchLimit, PitchLimit);
    if (_cameraTransform != nullptr) {
        _cameraTransform->SetLocalRotation(engine::Quat::AngleAxis(_pitch, engine::Vec3::Right));
    }
}

void FirstPersonController::Walk(float dt) {
    const bool frozen =
        (_hud != nullptr && _hud->BlocksGameplay()) || (_tools != nullptr && _tools->Drill().DrillMovementLocked());
    engine::Vector2 input = frozen ? engine::Vector2{0.0f, 0.0f} : GameInput::Move();
    // Diagonal input (1, 1) is 1.41 long and would walk 41% too fast; it becomes about (0.71,
    // 0.71). Shorter input is kept, so a partial push still walks slowly.
    if (glm::length(input) > 1.0f) {
        input = glm::normalize(input);
    }
    const GameProgressManager* run = GameProgressManager::Instance();
    const float speed = BaseMoveSpeed * (run != nullptr ? run->MovementSpeedMultiplier() : 1.0f);
    const engine::Transform& body = GetTransform();
    const engine::Vector3 walk = Horizontal(body.Right() * input.x + body.Forward() * input.y) * speed;

    const bool grounded = _controller->isGrounded();
    if (grounded) {
        _airbornePeak = Height();
        // Must come before the ground press below, which would overwrite the fall speed tested
        // here. Walking off a ledge starts at -2 m/s, so about 0.08 s of falling is enough to pass
        // -4.
        if (!_wasGrounded && _verticalVelocity < LandingSpeed) {
            PlayFootstep(true);
        }
        // Only downward speed is replaced, so an upward recoil can still lift the body off the
        // ground.
        if (_verticalVelocity < 0.0f) {
            _verticalVelocity = GroundPress;
        }
        // "Jump" is read only on the ground, so there is no jump in mid-air.
        if (!frozen && GameInput::Pressed("Jump")) {
            _verticalVelocity = JumpVelocity();
        }
    } else {
        _airbornePeak = std::max(_airbornePeak, Height());
        _verticalVelocity += Gravity * dt;
        // Tested after gravity is added, so a held glide stays at exactly -2 m/s. The rising part
        // of a jump is not affected.
        if (!frozen && _verticalVelocity < GlideSpeed && GameInput::Held("Jump") && run != nullptr &&
            run->OwnsItem(ItemId::HoverRig)) {
            _verticalVelocity = GlideSpeed;
        }
    }
    const engine::Vector3 velocity =
        frozen ? engine::Vector3{0.0f, _verticalVelocity, 0.0f}
               : walk + Horizontal(_toolImpulse) + engine::Vector3{0.0f, _verticalVelocity, 0.0f};
    const float impulse = glm::length(_toolImpulse);
    // Takes a fixed 22 m/s per second off the length and keeps the direction, so the longest
    // recoil, 14 m/s, is gone in about 0.64 s. A remainder smaller than this frame's loss becomes
    // zero, which also keeps a zero length out of the division.
    _toolImpulse =
        impulse > ImpulseDecay * dt ? _toolImpulse * ((impulse - ImpulseDecay * dt) / impulse) : engine::Vector3{};

    const engine::Vector3 before = body.Position();
    const engine::CollisionFlags flags = _controller->Move(velocity * dt);
    // Without this, a body that hits a ceiling would hang there until gravity had used up its
    // upward speed.
    if (engine::HasFlag(flags, engine::CollisionFlags::Above) && _verticalVelocity > 0.0f) {
        _verticalVelocity = 0.0f;
    }
    const bool touchedGround = engine::HasFlag(flags, engine::CollisionFlags::Below);
    const bool groundedAfter = _controller->isGrounded();
    if (touchedGround || groundedAfter || grounded) {
        // Needs input longer than 0.1, so sliding from recoil alone makes no footsteps. The
        // distance is what the body really moved, so pushing against a wall adds nothing.
        if (glm::dot(input, input) > 0.01f) {
            _distanceSinceStep += glm::length(Horizontal(body.Position() - before));
            if (_distanceSinceStep >= StepDistance) {
                // Keeps the overshoot so that steps stay evenly spaced: 2.25 m plays a step and
                // carries 0.10 m over.
                _distanceSinceStep = std::fmod(_distanceSinceStep, StepDistance);
                PlayFootstep(false);
            }
        }
    } else {
        _distanceSinceStep = 0.0f;
    }
    _wasGrounded = touchedGround || groundedAfter;

    // Only the position returns to the spawn; the player keeps facing the same way, unlike in
    // `ReturnToSpawn`.
    if (Height() < FallGuardHeight) {
        PlaceAt(_spawnPoint);
        _verticalVelocity = 0.0f;
        _distanceSinceStep = 0.0f;
        _wasGrounded = false;
        // Forgets the height of the old fall, which would otherwise count toward the drop of the
        // next slam.
        _airbornePeak = _spawnPoint.y;
    }
}

void FirstPersonController::PlaceAt(const engine::Vector3& position) {
    // The transform is moved while the controller is off. Callers must already know that the
    // controller exists.
    _controller->SetEnabled(false);
    GetTransform().SetPosition(position);
    _controller->SetEnabled(true);
}

void FirstPersonController::PlayFootstep(bool landing) {
    if (_audio != nullptr) {
        _audio->PlayFootstep(IsOnCoinPile(), landing);
    }
}

bool FirstPersonController::IsOnCoinPile() const {
    if (_coinField == nullptr || _coinFieldCollider == nullptr) {
        return false;
    }
    const engine::Ray probe(GetTransform().Position() + engine::Vec3::Up * GroundProbeLift, engine::Vec3::Down);
    engine::RaycastHit hit;
    // The nearest hit must belong to this coin field, so anything else lying on top of the coins
    // counts as stone.
    if (!engine::Physics::Raycast(probe, GroundProbeLength, hit, engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Ignore) ||
        hit.collider->GetGameObject().GetComponentInParent<CoinFieldManager>() != _coinField) {
        return false;
    }
    const engine::Vector3 local = _coinField->GetTransform().InverseTransformPoint(hit.point);
    int x = 0;
    int z = 0;
    // The clear area is tested in the field's own space, the column with the world point.
    // `TryGetColumn` has to succeed before x and z are used to ask for coins.
    return !_coinField->IsInClearArea(local.x, local.z, ClearAreaPadding) &&
           _coinField->TryGetColumn(hit.point, x, z) && _coinField->GetRemainingCoins(x, z) > 0;
}

bool FirstPersonController::ReturnToSpawn() {
    if (!CanReturnToSpawn()) {
        return false;
    }
    CancelToolMotion();
    if (_tools != nullptr) {
        _tools->CancelForUnstuck();
    }
    _controller->SetEnabled(false);
    GetTransform().SetPositionAndRotation(_spawnPoint, _spawnRotation);
    _pitch = 0.0f;
    if (_cameraTransform != nullptr) {
        _cameraTransform->SetLocalRotation(engine::Quat::Identity);
    }
    _distanceSinceStep = 0.0f;
    _wasGrounded = false;
    // Has to follow `CancelToolMotion`, which resets this peak to the lowest float.
    _airbornePeak = _spawnPoint.y;
    _controller->SetEnabled(true);
    return true;
}

void FirstPersonController::ShakeCamera() {
    // While the display blocks play the strength is held, and the shake goes on afterwards.
    if (_impactShake <= 0.0f || _cameraTransform == nullptr || (_hud != nullptr && _hud->BlocksGameplay())) {
        return;
    }
    // Full strength lasts 0.625 s. The frame that reaches zero still writes the rotation below,
    // which leaves the camera at exactly `_pitch`.
    _impactShake = std::max(0.0f, _impactShake - ShakeDecay * engine::Time::deltaTime());
    if (!PresentationSettings::ToolMotion()) {
        return; // the shake runs down unseen
    }
    const auto t = static_cast<float>(engine::Time::time());
    const float s = _impactShake;
    // At strength 1 the view swings at most 0.55 degrees sideways and 1.3 degrees up or down. The
    // two rates differ, so the motion does not follow one fixed line.
    _cameraTransform->SetLocalRotation(
        engine::Quat::AngleAxis(s * std::sin(43.0f * t) * 0.55f, engine::Vec3::Up) *
        engine::Quat::AngleAxis(_pitch + s * std::sin(57.0f * t) * 1.3f, engine::Vec3::Right));
}

} // namespace velmora
