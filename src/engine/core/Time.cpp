#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(double realSeconds) {
    const double real = std::max(0.0, realSeconds);
    _realtime += real;
    const double capped = std::min(real, static_cast<double>(_maximumDeltaTime));
    _unscaledDeltaTime = static_cast<float>(capped);
    _unscaledTime += capped;
    _deltaTime = static_cast<float>(capped * _timeScale);
    _time += _deltaTime;
    ++_frameCount;
    int steps = 0;
    // Small epsilon: a frame of exactly one fixed step must not lose it to rounding.
    const double epsilon = 1e-9;
    for (double next = _fixedTime + _fixedDeltaTime; next <= _time + epsilon && _fixedDeltaTime > 0.0f;
         next += _fixedDeltaTime) {
        ++steps;
    }
    return steps;
}

void Time::BeginFixedStep() {
    _fixedTime += _fixedDeltaTime;
    _inFixedStep = true;
}

void Time::EndFixedStep() {
    _inFixedStep = false;
}

void Time::Reset() {
    _time = _unscaledTime = _realtime = _fixedTime = 0.0;
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _frameCount = 0;
    _inFixedStep = false;
}

} // namespace engine
