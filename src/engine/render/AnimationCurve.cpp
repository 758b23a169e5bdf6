/*
 * Keeps a curve's keys sorted by time as they are added, and leaves interpolation between them to
 * SampleKeys, which gets 0 as the value for a curve without keys.
 */
#include "engine/render/AnimationCurve.h"

#include "engine/render/KeyInterpolation.h"

#include <algorithm>

namespace engine {

// Adding one by one sorts the keys; of two with the same time, the later in the list wins.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) {
        AddKey(key.time, key.value);
    }
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve{{0.0f, value}, {1.0f, value}};
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve{{startTime, startValue}, {endTime, endValue}};
}

float AnimationCurve::Evaluate(float time) const {
    return SampleKeys(_keys, time, 0.0f, [](const Keyframe& key) { return key.value; });
}

void AnimationCurve::AddKey(float time, float value) {
    // Finds the first key not earlier than `time`: with keys at 0 and 1, a new one at 0.5 goes in
    // before the key at 1.
    auto at =
        std::lower_bound(_keys.begin(), _keys.end(), time, [](const Keyframe& key, float t) { return key.time < t; });
    if (at != _keys.end() && at->time == time) {
        at->value = value;
    } else {
        _keys.insert(at, Keyframe{time, value});
    }
}

} // namespace engine
