#pragma once

// Engine-internal: turns sorted draw items into device calls, merging equal single-instance items into instanced
// calls, and counts them.

#include "engine/render/DrawList.h"

#include <span>

namespace engine {

/// Largest number of merged single-instance items in one instanced call.
inline constexpr int MaxMergedInstances = 4096;

/// Issues `items` (sorted) to the active device. With `overrideMaterial` every item draws with it instead of its
/// own material (the shadow pass), counted as shadow draws.
void SubmitDraws(std::span<const DrawItem> items, const Material* overrideMaterial);

} // namespace engine
