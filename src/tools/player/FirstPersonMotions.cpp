// The motions the special tools drive: recoil, the thumper's slam with its short hop, the jackhammer leap, and the
// camera shake of heavy impacts.
#include "tools/player/FirstPersonController.h"

#include "tools/IToolMotionImpacts.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

/// Longest span of one slam step, and the longest frame a slam advances by, seconds.
constexpr float SlamSubstep = 0.02f;
constexpr float LongestSlamFrame = 0.25f;
/// The hop before a slam's drop: 4.5 m/s up, slowing to 0.5 m/s.
constexpr float SlamHopSpeed = 4.5f;
constexpr float SlamHopSlowdown = 4.0f;
/// The drop: 27 m/s down, 15 m/s faster each second, at most 65 m/s.
constexpr float SlamDropSpeed = 27.0f;
constexpr float SlamDropGain = 15.0f;
constexpr float SlamDropLimit = 65.0f;
/// The leap's gravity (m/s²), its speed across (m/s), its shortest flight (s) and least upward speed (m/s).
constexpr float LeapGravity = 24.0f;
constexpr float LeapSpeed = 18.0f;
constexpr float ShortestLeap = 0.65f;
constexpr float LeastLeapRise = 7.5f;
/// A leap's impact is taken this far above the bottom of the body, metres.
constexpr float LeapImpactLift = 0.04f;
// Degrees.
constexpr float RecoilViewKick = 3.5f;
constexpr float LowestRecoilSpeed = -27.0f;
constexpr float HighestRecoilSpeed = 10.0f;
// Slower than the -4 m/s that `Walk` takes for a hard landing, so the next walking frame does not
// play a second landing footstep.
constexpr float LandedPress = -2.0f;

engine::Vector3 Horizontal(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

engine::Vector3 Shortened(const engine::Vector3& v, float length) {
    const float current = glm::length(v);
    // A zero vector is returned as it is, so there is no division by zero for lengths of 0 or
    // more.
    return current > length ? v * (length / current) : v;
}

} // namespace

float FirstPersonController::SlamDropHeight() const {
    // Reads 0 once the slam flag is cleared, so a landing must take the drop first.
    return _toolSlamActive ? std::max(0.0f, _slamPeak - Height()) : 0.0f;
}

void FirstPersonController::AddToolImpulse(const engine::Vector3& impulse) {
    // The limit applies to the sum: two recoils of 10 m/s the same way give 14, not 20.
    _toolImpulse = Shortened(_toolImpulse + Horizontal(impulse), MaximumToolImpulse);
    _verticalVelocity = std::clamp(_verticalVelocity + impulse.y, LowestRecoilSpeed, HighestRecoilSpeed);
    // Changes the real pitch, so the view stays raised until the player looks down again.
    _pitch = std::clamp(_pitch - RecoilViewKick, -PitchLimit, PitchLimit);
}

void FirstPersonController::PlaySlamImpact(float power) {
    // Replaces a running shake instead of adding to it.
    _impactShake = std::clamp(power, 0.15f, 1.0f);
}

bool FirstPersonController::BeginToolSlam() {
    if (_controller == nullptr || !_controller->IsActiveAndEnabled() || _toolSlamActive) {
        return false;
    }
    _slamLift = _controller->isGrounded();
    // In the air the peak reaches back before the slam: from a jump that topped out at 5 m, a slam
    // begun at 3 m already has 2 m of drop. On the ground, earlier heights do not count.
    _slamPeak = _slamLift ? Height() : std::max(Height(), _airbornePeak);
    _slamAge = 0.0f;
    // The slam takes its speed from its age or the leap's own fields, so the previous fall speed
    // is dropped.
    _verticalVelocity = 0.0f;
    _toolSlamActive = true;
    _toolImpulse = engine::Vector3{};
    return true;
}

bool FirstPersonController::BeginJackhammerLeap(const engine::Vector3& target) {
    if (!BeginToolSlam()) {
        return false;
    }
    // Set only after `BeginToolSlam` succeeds, so a refused leap cannot turn a running slam into
    // one.
    _jackhammerLeap = true;
    const engine::Vector3 position = GetTransform().Position();
    const engine::Vector3 offset = Shortened(Horizontal(target - position), MaximumLeapDistance);
    _jackhammerDestination = position + offset;
    const float distance = glm::length(offset);
    // 18 m takes 1 s. A 9 m leap would take 0.5 s, so it is stretched to 0.65 s and crosses at
    // about 13.8 m/s.
    const float flight = std::max(distance / LeapSpeed, ShortestLeap);
    _jackhammerHorizontalSpeed = distance / flight;
    // Height is compared from the bottom of the body, the part that must reach the target. For a
    // level 18 m leap the rise is 12 m/s, which gravity brings back down after 1 s. The 7.5 m/s
    // minimum matters only for targets below the feet, since a level leap needs at least 7.8.
    const float feet = _controller->WorldBounds().Min().y;
    // Under the leap's gravity this arrives at the target's height after the flight time.
    _jackhammerVerticalSpeed = std::max(LeastLeapRise, LeapGravity * 0.5f * flight + (target.y - feet) / flight);
    return true;
}

void FirstPersonController::CancelToolMotion() {
    // Tested before the flags are cleared. A plain slam gets no report from here, so the caller
    // has to cancel the thumper itself.
    if (_jackhammerLeap && _toolSlamActive && _impacts != nullptr) {
        _impacts->CancelJackhammerImpact();
    }
    _jackhammerLeap = false;
    _toolSlamActive = false;
    _verticalVelocity = 0.0f;
    // Lowest float means no height is known, so the next comparison takes the body's current
    // height.
    _airbornePeak = std::numeric_limits<float>::lowest();
    _impactShake = 0.0f;
    _toolImpulse = engine::Vector3{};
}

void FirstPersonController::StepToolSlam(float dt) {
    if (dt <= 0.0f || !_toolSlamActive) {
        return;
    }
    if (_jackhammerLeap) {
        StepJackhammerLeap(dt);
        return;
    }
    // A 0.05 s frame runs as steps of 0.02, 0.02 and 0.01, so even at top speed one move covers at
    // most 1.3 m. Time beyond 0.25 s is discarded, and landing ends the loop early.
    for (float remaining = std::min(dt, LongestSlamFrame); remaining > 0.0f && _toolSlamActive;) {
        const float step = std::min(SlamSubstep, remaining);
        remaining -= step;
        _slamAge += step;
        // Age runs on through the hop, so a drop after it begins near 32 m/s, while one begun in
        // the air starts near 27. The 65 m/s limit is reached at an age of about 2.5 s.
        const bool rising = _slamLift && _slamAge < SlamRiseSeconds;
        const float speed = rising ? SlamHopSpeed - SlamHopSlowdown * engine::Mathf::Clamp01(_slamAge / SlamRiseSeconds)
                                   : -std::min(SlamDropSpeed + SlamDropGain * _slamAge, SlamDropLimit);
        const engine::CollisionFlags flags = _controller->Move(engine::Vec3::Up * (speed * step));
        _slamPeak = std::max(_slamPeak, Height());
        if (rising && engine::HasFlag(flags, engine::CollisionFlags::Above)) {
            // A ceiling ends the hop: moving the age forward makes the next step a drop.
            _slamAge = std::max(_slamAge, SlamRiseSeconds);
        }
        // Ground contact is ignored during the hop, because the body starts on the ground and
        // would otherwise land at once.
        if (engine::HasFlag(flags, engine::CollisionFlags::Below) && (!_slamLift || _slamAge >= SlamRiseSeconds)) {
            LandSlam();
        }
    }
    // After 15 s without a landing the slam ends as cancelled, with no impact.
    if (_toolSlamActive && _slamAge > SlamTimeout) {
        _toolSlamActive = false;
        if (_impacts != nullptr) {
            _impacts->CancelThumperImpact();
        }
    }
}

void FirstPersonController::LandSlam() {
    // Taken while the slam still counts as active. The state is then settled before the impact is
    // reported, so code called from there finds the slam over.
    const float drop = SlamDropHeight();
    _toolSlamActive = false;
    _airbornePeak = Height();
    _verticalVelocity = LandedPress;
    if (_impacts != nullptr) {
        _impacts->ResolveThumperImpact(drop);
    }
    PlayFootstep(true);
}

void FirstPersonController::StepJackhammerLeap(float dt) {
    for (float remaining = std::min(dt, LongestSlamFrame); remaining > 0.0f && _toolSlamActive;) {
        const float step = std::min(SlamSubstep, remaining);
        remaining -= step;
        _slamAge += step;
        const float rise = _jackhammerVerticalSpeed;
        _jackhammerVerticalSpeed = rise - LeapGravity * step;
        // The mean of the speeds at the start and end of the step gives the exact path under
        // constant gravity, whatever the step length. From 12 m/s a 0.02 s step moves at 11.76 and
        // ends at 11.52.
        const float meanRise = rise - LeapGravity * 0.5f * step;
        // Aimed again at the destination on each step and cut to the distance left, so the leap
        // does not overshoot; once above the target it falls straight down.
        const engine::Vector3 across = Shortened(Horizontal(_jackhammerDestination - GetTransform().Position()),
                                                 step * _jackhammerHorizontalSpeed);
        const engine::CollisionFlags flags = _controller->Move(across + engine::Vec3::Up * (step * meanRise));
        _slamPeak = std::max(_slamPeak, Height());
        if (engine::HasFlag(flags, engine::CollisionFlags::Above) && _jackhammerVerticalSpeed > 0.0f) {
            _jackhammerVerticalSpeed = 0.0f;
        }
        // Contact counts only when the body is no longer rising, so the ground it leaves does not
        // end the leap.
        if (meanRise <= 0.0f && engine::HasFlag(flags, engine::CollisionFlags::Below)) {
            const float drop = SlamDropHeight();
            _jackhammerLeap = false;
            _toolSlamActive = false;
            _verticalVelocity = LandedPress;
            _airbornePeak = Height();
            if (_impacts != nullptr) {
                const engine::Vector3 position = GetTransform().Position();
                const engine::Vector3 impact{position.x, _controller->WorldBounds().Min().y + LeapImpactLift,
                                             position.z};
                _impacts->ResolveJackhammerImpact(impact, static_cast<float>(engine::Time::time()), drop);
            }
        }
    }
    if (_toolSlamActive && _slamAge > SlamTimeout) {
        // Both flags are still set here, so this also reports the leap as cancelled.
        CancelToolMotion();
    }
}

} // namespace velmora
