#pragma once

#include <deque>
#include <optional>
#include <string>

namespace velmora {

/// One quality-of-life hint: its text, an optional prompt key shown beside it, and how long it holds (s, at least 0).
class QolHint {
public:
    QolHint(std::string text, std::optional<std::string> inputKey, float holdDuration)
        : _text(std::move(text)), _inputKey(std::move(inputKey)),
          _holdDuration(holdDuration < 0.0f ? 0.0f : holdDuration) {}

    const std::string& Text() const { return _text; }
    const std::optional<std::string>& InputKey() const { return _inputKey; }
    float HoldDuration() const { return _holdDuration; }

private:
    std::string _text;
    std::optional<std::string> _inputKey;
    float _holdDuration;
};

/// The hints, one at a time, first in first out: each fades in over 0.3 s, holds, fades out over 0.3 s, and the
/// next one starts once the one on screen has gone. Times are unscaled seconds.
class QolHintQueue {
public:
    static constexpr float FadeSeconds = 0.3f;

    /// Makes the hint active at `now` when none is, else queues it.
    void Queue(QolHint hint, double now);
    /// Advances to `now` and gives the active hint's alpha: when the active hint has run its course the next one
    /// becomes active at alpha 0. None when no hint is active.
    std::optional<float> Advance(double now);
    const std::optional<QolHint>& Active() const { return _active; }

private:
    std::deque<QolHint> _queued;
    std::optional<QolHint> _active;
    double _startedAt = 0.0;
};

} // namespace velmora
