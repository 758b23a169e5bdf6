#pragma once

namespace engine {

/// How a positional voice fades with distance from the listener.
enum class AudioRolloffMode {
    /// Full volume up to the minimum distance, then minimum ÷ distance, held from the maximum distance on.
    Logarithmic = 0,
    /// Full volume up to the minimum distance, falling in a straight line to silence at the maximum distance.
    Linear = 1,
};

/// The volume factor (0..1) at `distance` metres for a voice heard fully within `minDistance` metres and fading
/// out to `maxDistance` metres. A maximum below the minimum counts as the minimum.
float RolloffAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

} // namespace engine
