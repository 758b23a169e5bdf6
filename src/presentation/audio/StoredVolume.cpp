/*
 * Reads a preference as a volume, clamping the fallback like a stored value.
 */
#include "presentation/audio/StoredVolume.h"

#include "engine/io/PlayerPrefs.h"

#include <algorithm>

namespace velmora {

float StoredVolume(std::string_view key, float fallback) {
    return std::clamp(engine::PlayerPrefs::GetFloat(key, fallback), 0.0f, 1.0f);
}

} // namespace velmora
