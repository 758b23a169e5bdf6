#pragma once

namespace velmora {

/// The pickup counter under the banked total and the crosshair's kick: each pickup adds to a sum counted over a
/// window of at most 0.6 s and kicks the crosshair by a strength that grows with the logarithm of the amount.
/// Times are unscaled seconds.
class HudPickupCounter {
public:
    static constexpr float KickSeconds = 0.16f;
    static constexpr float WindowSeconds = 0.6f;
    static constexpr float DisplaySeconds = 0.85f;

    /// Adds a pickup of `amount` coins at `now`; false (nothing changes) for 0 or less.
    bool Add(int amount, double now);
    /// The kick strength of a pickup: 0.7 + 1.3 log10(amount + 1) / 3, within 0.7..2.
    static float KickStrength(int amount);
    /// The extra crosshair size at `now`.
    float Kick(double now) const;
    /// The sum on show at `now`, 0 when none shows.
    int Shown(double now) const;
    /// The counter's alpha at `now`: it fades over its last 0.25 s.
    float Alpha(double now) const;

private:
    int _amount = 0;
    double _until = 0.0;
    double _windowStarted = 0.0;
    double _kickUntil = 0.0;
    float _kickStrength = 0.0f;
};

} // namespace velmora
