// Each authored tool's motion as closed-form code of its state: the use kick K, the working jitter J, the eased
// drive D, the accumulated spin S and the clock c, with the figures every model is authored against. Parts move
// from their rest poses; the return value scales the model's energy glow.
#include "tools/visuals/AuthoredToolVisual.h"

#include "tools/visuals/SingularityVfx.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
const engine::Vector3 Right{1.0f, 0.0f, 0.0f};
const engine::Vector3 Up{0.0f, 1.0f, 0.0f};
const engine::Vector3 Forward{0.0f, 0.0f, 1.0f};

engine::Vector3 Back(float metres) {
    return engine::Vector3{0.0f, 0.0f, -metres};
}

engine::Vector3 Down(float metres) {
    return engine::Vector3{0.0f, -metres, 0.0f};
}

/// (1 - p / T)² for the first T seconds after a use, then 0.
float Pulse(float pulseAge, float seconds) {
    // With a length of 0.34 s, an age of 0 gives 1, 0.17 s gives 0.5² = 0.25, and 0.34 s or more
    // gives 0.
    const float left = 1.0f - engine::Mathf::Clamp01(pulseAge / seconds);
    return pulseAge < seconds ? left * left : 0.0f;
}

/// One half sine of T seconds starting `delay` seconds after a use.
float DelayedPulse(float pulseAge, float delay, float seconds) {
    // The peak of 1 comes halfway through, at `delay + seconds / 2`. Outside the window the result
    // is 0, which keeps the sine from running on into its negative half.
    return pulseAge >= delay && pulseAge < delay + seconds ? std::sin((pulseAge - delay) * Pi / seconds) : 0.0f;
}

// Smoothstep: 0, 0.5 and 1 map to themselves and the slope is flat at both ends. It expects x
// within 0 to 1, so the caller clamps first.
float Smooth(float x) {
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

// `AnimateState` puts every part back to rest before calling this, and `Rotate`, `Shift` and
// `Scale` each write one channel computed from the rest pose. Calls therefore do not add up: a
// second `Shift` of the same part in one case would replace the first. The rotation, position and
// scale of one part can be combined freely.
float AuthoredToolVisual::AnimateItem(const Frame& frame) {
    const ToolMotionState& state = frame.state;
    const float c = frame.clock;
    const float d = frame.drive;
    const float s = frame.spin;
    // The use kick: 1 at a use, falling to 0 over 0.34 s.
    const float k = Pulse(frame.pulseAge, 0.34f);
    const float j = frame.jitter;
    switch (_item) {
    case ItemId::Shovel: {
        // The shovel uses its own longer pulse of 0.55 s in place of the shared kick.
        const float e = Pulse(frame.pulseAge, 0.55f);
        Shift(Part::Handling, engine::Vector3{0.0f, -0.06f * e, 0.13f * e});
        Rotate(Part::Handling, Right, 26.0f * e);
        return 1.0f;
    }
    case ItemId::Magnet:
        Rotate(Part::MagnetFan, Up, s);
        // Multiplying the jitter by the drive fades the shake out as the tool stops; at full drive
        // it is 1.5 mm either way.
        Shift(Part::Handling, Up * (0.0015f * j * d));
        return 1.0f;
    case ItemId::Vacuum:
        Rotate(Part::VacuumFan, Forward, s);
        Scale(Part::Bellows, engine::Vector3{1.0f, 1.0f, 1.0f + 0.075f * j * d});
        // The needle rests at -8 degrees and reaches 242 at a charge of 1. The rear needle takes
        // the exact opposite angle.
        Rotate(Part::PressureNeedle, Forward, 250.0f * state.Charge - 8.0f);
        Rotate(Part::PressureNeedleRear, Forward, 8.0f - 250.0f * state.Charge);
        // The sine term is smaller than the constant, so at a heat of 1 the valve flutters between
        // 4 mm and 32 mm above rest and does not dip below it.
        Shift(Part::ReliefValve, Up * (state.Heat * (0.018f + 0.014f * std::sin(35.0f * c))));
        Shift(Part::Handling,
              engine::Vector3{0.003f * state.Heat * std::sin(43.0f * c), 0.003f * state.Heat * j, 0.0f});
        return 1.0f;
    case ItemId::TinyMagnet:
        // A use throws the needle from -8 to 202 degrees, and it falls back with the kick.
        Rotate(Part::ChargeNeedle, Forward, 210.0f * k - 8.0f);
        Rotate(Part::Handling, Right, 14.0f * k);
        Shift(Part::Handling, engine::Vector3{0.0f, 0.015f * k, 0.075f * k});
        return 1.0f + 3.0f * k;
    case ItemId::Cyclone:
        Rotate(Part::BankRotor, Up, 0.28f * s);
        // Writes both the position and the scale of the handling part, so this case must not shift
        // or scale that part as well.
        PulseBankScale();
        UpdateBankLamps();
        return 1.0f;
    case ItemId::Vortex:
        Rotate(Part::WinchReel, Right, -0.6f * s);
        // The hook is out on its line while latched.
        Scale(Part::WinchHook, engine::Vector3{state.Operating ? 0.001f : 1.0f});
        // At full drive the pull varies with the jitter from 7.2 mm to 16.8 mm.
        Shift(Part::Handling, Back(0.012f * d * (1.0f + 0.4f * j)));
        return 1.0f;
    case ItemId::Singularity:
        // The clock term keeps the orbits turning while idle. Full drive adds 0.035 * 720 = 25.2
        // degrees per second to the 8 of this ring.
        Rotate(Part::Orbit0, Up, 8.0f * c + 0.035f * s);
        Rotate(Part::Orbit1, Right, -6.0f * c - 0.025f * s);
        Rotate(Part::Orbit2, Forward, 10.0f * c + 0.04f * s);
        EnsureSingularity();
        // Stays null when the model has no anchor part, in which case only the orbits move.
        if (_singularityVfx) {
            _singularityVfx->Step(frame.dt, d, k);
        }
        return 1.0f;
    case ItemId::CoinRake:
        Shift(Part::Handling, engine::Vector3{0.0f, -0.02f * k, -0.12f * k});
        Rotate(Part::RakeHead, Right, -13.0f * k);
        return 1.0f;
    case ItemId::CoinRailgun:
        Shift(Part::RailCarriage, Back(0.09f * k));
        Shift(Part::Handling, Back(0.04f * k));
        // The glow factor is 0.25 with a recovery of 1 and no kick, and 4 + 2 + 0.25 = 6.25 at a
        // use with a recovery of 0.
        return 4.0f * k + 2.0f * (1.0f - state.Recovery) + 0.25f;
    case ItemId::DrillVac: {
        Rotate(Part::DrillAuger, Up, s);
        Rotate(Part::DrillFan, Up, s + 300.0f * c * state.Heat);
        Rotate(Part::HeatNeedle, Forward, 240.0f * state.Heat - 73.0f);
        const float heat = 1.8f * Smooth(engine::Mathf::Clamp01(state.Heat));
        // Drives the separate list of heat renderers; the returned factor still applies to the
        // energy ones. A heat of 0.5 smooths to 0.5 and gives a red level of 0.9.
        SetEmission(_heat, engine::Color{heat, 0.12f * heat, 0.015f * heat, heat});
        Shift(Part::Handling, Up * (0.004f * j * d));
        return 1.0f;
    }
    case ItemId::VacuumGrenade:
        Rotate(Part::GrenadeRotor, Up, s);
        // The pin is pulled once the grenade is out.
        Shift(Part::GrenadePin, Down(state.Deployed ? 0.13f : 0.0f));
        // The deployed copy is out of the hand, so it gets no throwing motion.
        if (!state.Deployed) {
            Rotate(Part::Handling, Right, -38.0f * k);
            Shift(Part::Handling, Down(0.22f * k));
        }
        return 2.0f * state.Charge + 0.4f;
    case ItemId::CoinShotgun:
        Shift(Part::Barrel, Back(0.13f * k));
        Rotate(Part::Handling, Right, -9.0f * k);
        // The pump starts 0.1 s after the shot, is furthest back at 0.26 s and is home at 0.42 s,
        // so it trails the barrel's recoil.
        Shift(Part::Pump, Back(0.14f * DelayedPulse(frame.pulseAge, 0.1f, 0.32f)));
        return 1.0f;
    case ItemId::TeslaFork:
        if (!state.Deployed) {
            // Opposite signs turn the two posts in mirrored directions, by up to 8 degrees each at
            // full charge.
            Rotate(Part::PostL, Forward, -8.0f * state.Charge);
            Rotate(Part::PostR, Forward, 8.0f * state.Charge);
            Rotate(Part::Handling, Right, 10.0f * k);
        }
        return 1.0f + 0.2f * std::sin(37.0f * c);
    case ItemId::SeismicThumper: {
        // One half sine over 0.48 s, so unlike the kick it starts from 0 and peaks at 0.24 s.
        const float thump =
            frame.pulseAge < 0.48f ? std::sin(Pi * engine::Mathf::Clamp01(frame.pulseAge / 0.48f)) : 0.0f;
        // Charge enters with a minus sign: it raises the piston by up to 0.1 before the thump
        // drives it down by up to 0.13 at an intensity of 1.
        Shift(Part::ThumperPiston, Down(0.13f * thump * state.Intensity - 0.1f * state.Charge));
        Scale(Part::ThumperSpring, engine::Vector3{1.0f, 1.0f - 0.3f * thump - 0.35f * state.Charge, 1.0f});
        Shift(Part::Handling, Down(0.06f * thump * state.Intensity));
        return 1.0f;
    }
    case ItemId::PrismRail:
        Rotate(Part::PrismCore, Up, 32.0f * c + 0.1f * s);
        // The core shrinks to 0.72 of its size at a recovery of 1, the same state in which the
        // glow below falls to 0.5.
        Scale(Part::PrismCore, engine::Vector3{1.0f - 0.28f * state.Recovery});
        Shift(Part::PrismRails, Back(0.07f * k));
        Shift(Part::Handling, Back(0.035f * k));
        return 3.0f * (1.0f - state.Recovery) + 0.5f;
    case ItemId::GravityAnchor:
        Rotate(Part::Dish, Forward, 0.5f * s);
        Scale(Part::Dish, engine::Vector3{1.0f + 0.12f * k});
        Shift(Part::Handling, Forward * (0.09f * k));
        return 3.0f * k + 4.0f * state.Charge + 1.0f;
    // An item without a case keeps the rest pose set by `AnimateState` and an unscaled glow.
    default:
        return 1.0f;
    }
}

} // namespace velmora
