/*
 * Computes a distance fade from sanitised bounds: with bounds 1 and 500, a distance of 4 gives
 * 0.25 logarithmically and about 0.99 linearly.
 */
#include "engine/audio/AudioRolloff.h"

#include <algorithm>

namespace engine {

float RolloffAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float nearest = std::max(minDistance, 0.0f);
    const float farthest = std::max(maxDistance, nearest);
    if (distance <= nearest) {
        return 1.0f;
    }
    if (mode == AudioRolloffMode::Linear) {
        // Equal bounds leave no slope to divide by, so the sound drops straight to silence past
        // them.
        return farthest > nearest ? std::clamp((farthest - distance) / (farthest - nearest), 0.0f, 1.0f) : 0.0f;
    }
    return nearest / std::min(distance, farthest);
}

} // namespace engine
