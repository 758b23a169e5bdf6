#pragma once

// Engine-internal: identities that tie an asset to the device objects made for it.

#include <cstdint>

namespace engine {

/// A process-unique, never reused id for a new asset's device objects.
std::uint64_t NewGpuId();
/// Tells the active device that the asset with this id is gone, so it frees what it made for it.
void ForgetGpuResource(std::uint64_t gpuId);

} // namespace engine
