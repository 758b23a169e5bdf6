#pragma once

#include "engine/math/Matrix.h"

#include <cstdint>

namespace velmora {

/// One drawn coin of the granular pile. Plain record; fields in order `objectToWorld`, `Group`. The matrix comes
/// first so the instance list is handed to the instanced draw as it stands.
struct PileRenderInstance {
    /// The coin mesh's object-to-world transform.
    engine::Matrix4x4 objectToWorld{1.0f};
    /// Sort key: the coin's patch (8 x 8-column block of the grid) in the high 32 bits, the 32 bits of its height
    /// band floor(world y / 4) in the low 32 bits.
    std::int64_t Group = 0;

    /// Orders by `Group` as a signed 64-bit number: by patch, then by band read as unsigned (negative bands after
    /// the positive ones). Negative, 0 or positive.
    int CompareTo(const PileRenderInstance& other) const {
        return Group < other.Group ? -1 : (Group > other.Group ? 1 : 0);
    }
};

} // namespace velmora
