#include "screens/hud/QolHintQueue.h"

namespace velmora {

void QolHintQueue::Queue(QolHint hint, double now) {
    if (_active) {
        _queued.push_back(std::move(hint));
        return;
    }
    _active = std::move(hint);
    _startedAt = now;
}

std::optional<float> QolHintQueue::Advance(double now) {
    if (!_active) {
        return std::nullopt;
    }
    const auto t = static_cast<float>(now - _startedAt);
    const float hold = _active->HoldDuration();
    if (t >= hold + 2.0f * FadeSeconds) {
        _active.reset();
        if (_queued.empty()) {
            return std::nullopt;
        }
        _active = std::move(_queued.front());
        _queued.pop_front();
        _startedAt = now;
        return 0.0f;
    }
    if (t < FadeSeconds) {
        return t / FadeSeconds;
    }
    if (t < hold + FadeSeconds) {
        return 1.0f;
    }
    return 1.0f - (t - FadeSeconds - hold) / FadeSeconds;
}

} // namespace velmora
