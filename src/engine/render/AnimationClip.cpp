/*
 * Poses a model from stored keyframe tracks. SampleAnimation evaluates a track's three curves at
 * one time and writes the result to the transform its path leads to, while Length looks at key
 * times alone. No playback time is kept here, so the caller passes the seconds for each pose.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Keys are kept sorted by time, so the last one is the latest.
float LastKey(const AnimationCurve& curve) {
    return curve.Keys().empty() ? 0.0f : curve.Keys().back().time;
}

} // namespace

void AnimationClip::AddTrack(std::string path, AnimatedProperty property, AnimationCurve x, AnimationCurve y,
                             AnimationCurve z) {
    _tracks.push_back(Track{std::move(path), property, std::move(x), std::move(y), std::move(z)});
}

float AnimationClip::Length() const {
    float length = 0.0f;
    for (const Track& track : _tracks) {
        length = std::max({length, LastKey(track.x), LastKey(track.y), LastKey(track.z)});
    }
    return length;
}

// Tracks apply in the order they were added, so a later track for the same object and property
// overwrites an earlier one.
void AnimationClip::SampleAnimation(GameObject& root, float seconds) const {
    for (const Track& track : _tracks) {
        GameObject* target = track.path.empty() ? &root : root.FindChild(track.path);
        if (target == nullptr) {
            continue;
        }
        // The three axes are written together, so a curve without keys puts 0 on its axis.
        const Vector3 value{track.x.Evaluate(seconds), track.y.Evaluate(seconds), track.z.Evaluate(seconds)};
        Transform& transform = target->GetTransform();
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            transform.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            transform.SetLocalEulerAngles(value);
            break;
        case AnimatedProperty::LocalScale:
            transform.SetLocalScale(value);
            break;
        }
    }
}

} // namespace engine
