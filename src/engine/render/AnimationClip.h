#pragma once

#include "engine/render/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// The part of a transform a track of an `AnimationClip` drives.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

/// A keyframed animation of a model: tracks of three curves (x, y, z) that pose the local position, Euler rotation
/// (degrees, applied as `Transform::SetLocalEulerAngles`) or scale of the model's named descendants. Sampling writes
/// the poses at once; nothing plays by itself.
class AnimationClip {
public:
    /// Adds a track for the object at `path` below the sampled root ("/"-separated names, empty for the root itself).
    void AddTrack(std::string path, AnimatedProperty property, AnimationCurve x, AnimationCurve y, AnimationCurve z);

    /// Seconds up to the last key of any track; 0 without keys.
    float Length() const;
    /// Poses every track's object at `seconds` (curves hold their ends outside their keys); tracks whose path names
    /// no descendant of `root` are skipped.
    void SampleAnimation(GameObject& root, float seconds) const;

private:
    struct Track {
        std::string path;
        AnimatedProperty property;
        AnimationCurve x;
        AnimationCurve y;
        AnimationCurve z;
    };

    std::vector<Track> _tracks;
};

} // namespace engine
