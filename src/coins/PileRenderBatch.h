#pragma once

#include "engine/math/Bounds.h"

namespace velmora {

/// One instanced draw of the granular pile: a run of the sorted instance list that shares one `Group`. Plain
/// record; fields in order `Start`, `Count`, `Bounds`.
struct PileRenderBatch {
    /// Drawn batches never hold more instances than this, the limit of one instanced draw.
    static constexpr int MaximumCount = 1023;

    /// Index of the first instance.
    int Start = 0;
    /// Instances drawn, 1 .. `MaximumCount`.
    int Count = 0;
    /// World box holding every instance's mesh box.
    engine::Bounds Bounds;
};

} // namespace velmora
