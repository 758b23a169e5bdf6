#pragma once

#include <vector>

namespace engine {

/// One point of a curve.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

/// A value over time through keys, straight between neighbouring keys and flat before the first and after the
/// last (widths along lines, particle sizes over their lifetime).
class AnimationCurve {
public:
    /// A curve with no keys evaluates to 0.
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    /// The value at `time`.
    float Evaluate(float time) const;
    /// Inserts a key, replacing one at the same time.
    void AddKey(float time, float value);
    const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
