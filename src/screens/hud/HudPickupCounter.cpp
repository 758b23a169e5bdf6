#include "screens/hud/HudPickupCounter.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float HudPickupCounter::KickStrength(int amount) {
    const float a = static_cast<float>(std::log10(static_cast<double>(amount) + 1.0) / 3.0);
    if (a < 0.0f) {
        return 0.7f;
    }
    if (a > 1.0f) {
        return 2.0f;
    }
    return 0.7f + 1.3f * a;
}

bool HudPickupCounter::Add(int amount, double now) {
    if (amount <= 0) {
        return false;
    }
    _kickUntil = now + KickSeconds;
    _kickStrength = KickStrength(amount);
    if (now > _until || now - _windowStarted > WindowSeconds) {
        _amount = 0;
        _windowStarted = now;
    }
    _amount += amount;
    _until = now + DisplaySeconds;
    return true;
}

float HudPickupCounter::Kick(double now) const {
    return _kickStrength * std::clamp(static_cast<float>((_kickUntil - now) / KickSeconds), 0.0f, 1.0f);
}

int HudPickupCounter::Shown(double now) const {
    return now < _until && _amount > 0 ? _amount : 0;
}

float HudPickupCounter::Alpha(double now) const {
    return std::clamp(static_cast<float>(4.0 * (_until - now)), 0.0f, 1.0f);
}

} // namespace velmora
