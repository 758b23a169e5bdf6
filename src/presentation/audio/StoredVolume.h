#pragma once

#include <string_view>

namespace velmora {

/// A volume from the preference store, clamped to 0..1; `fallback` when none is stored.
float StoredVolume(std::string_view key, float fallback);

} // namespace velmora
