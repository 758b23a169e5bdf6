#pragma once

#include "progression/ToolDefinition.h"

#include "engine/math/Vector.h"

#include <limits>

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The right-button techniques of the three basic tools: the hands' timed two-handed grip, the shovel's charged
/// power scoop and, once learned, its jackhammer leap that ends in a crater, and the magnet's pulse. Every
/// skill-derived number comes from the run state; the coins go through the pocket collection and its pickup effects.
class ToolTechniques {
public:
    /// Seconds a shovel charge (power scoop or jackhammer) is held before it fires.
    static constexpr float ShovelChargeSeconds = 0.65f;
    /// How far past the hands' reach a two-handed grip holds, metres.
    static constexpr float GripSlack = 0.25f;

    explicit ToolTechniques(ToolContext& context) : _context(context) {}

    /// The frame's "Secondary" edges at game time `now` (s): true when a technique consumed the input, so the
    /// ordinary use is skipped this frame.
    bool HandleProficiencyInput(float now, bool pressed, bool held, bool released);
    /// The hands' timed grip: set on aimed gold, released inside the sweet window for a wide grab.
    bool HandleTwoHandedTechnique(float now, bool pressed, bool held, bool released);
    /// The aimed coin point for the effective hands row; false unless the hands are held.
    bool TryGetTwoHandedTarget(engine::Vector3& target);
    /// The top of the aimed pile layer (4 cm above it) within the row's reach; without a pile the aimed point.
    bool TryGetAimedCoinTarget(const ToolDefinition& tool, engine::Vector3& target);
    /// Sets the grip's cooldown from `now`: the fumble cooldown after a miss or a lost grip.
    void StartTwoHandedCooldown(float now, bool fumbled);
    /// The timing gauge of a charging grip, each 0..1 of the gauge's span; false (all 0) when none charges.
    bool TryGetTwoHandedTiming(float& needle, float& sweetStart, float& sweetEnd) const;
    /// The magnet's pulse at `now`: an empowered volley at the aimed gold; false (spending nothing) when the line is
    /// blocked or no volley can start.
    bool TryMagnetPulse(float now);
    /// The shovel's jackhammer: a charge that launches the leap by itself after 0.65 s.
    bool HandleJackhammer(float now, bool pressed, bool held, bool released);
    /// The body's leap landed at `point` after `drop` metres: the crater, its coins and its label.
    void ResolveJackhammerImpact(const engine::Vector3& point, float now, float drop);
    void CancelJackhammerImpact() { _jackhammerRunning = false; }
    /// The released power scoop: a wide cone scoop of several scoops' coins; the coins taken.
    int FirePowerScoop(float now);
    /// Drops every technique in progress; cooldowns survive.
    void CancelProficiencyGestures();
    /// The part of the cancel shared with the ghost hands and the pocket bank: a running leap ends.
    void CancelSignatureActions();
    /// A deposit took the tools mid-gesture: the grip's and the shovel's charges drop and the grip's streak ends.
    void InterruptCharges();
    /// After a load: the grip, power scoop and pulse cooldowns start afresh.
    void ResetTechniqueCooldowns();

    bool PowerScoopCharging() const { return _powerCharging; }
    /// 0..1 of the shovel charge's time; 0 when none is held.
    float PowerScoopCharge() const;
    float PowerScoopReadyAt() const { return _powerScoopReady; }
    float MagnetPulseReadyAt() const { return _magnetPulseReady; }
    bool TwoHandedCharging() const { return _twoHandedCharging; }
    float TwoHandedReadyAt() const { return _twoHandedReady; }
    /// The streak level of the last hits, 0..3.
    int TwoHandedStreak() const { return _twoHandedStreak; }
    bool JackhammerRunning() const { return _jackhammerRunning; }
    /// Seconds until the next jackhammer.
    float JackhammerCooldownRemaining() const;
    int LastTwoHandedCoins() const { return _lastTwoHandedCoins; }
    int LastJackhammerCoins() const { return _lastJackhammerCoins; }
    /// Metres fallen before the last impact.
    float LastJackhammerDrop() const { return _lastJackhammerDrop; }
    /// The techniques' part of the readout.
    void Readout(ToolReadoutState& state) const;

private:
    ToolContext& _context;
    bool _powerCharging = false;
    float _powerChargeStarted = 0.0f;
    float _powerScoopReady = 0.0f;
    float _magnetPulseReady = 0.0f;
    bool _twoHandedCharging = false;
    float _twoHandedStarted = 0.0f;
    float _twoHandedReady = 0.0f;
    float _twoHandedCooldownDuration = 0.0f;
    /// Time of the last hit; -infinity after any miss.
    float _twoHandedLastSuccess = -std::numeric_limits<float>::infinity();
    engine::Vector3 _twoHandedTarget{0.0f};
    int _twoHandedStreak = 0;
    float _jackhammerReady = 0.0f;
    bool _jackhammerRunning = false;
    int _lastTwoHandedCoins = 0;
    int _lastJackhammerCoins = 0;
    float _lastJackhammerDrop = 0.0f;
};

} // namespace velmora
