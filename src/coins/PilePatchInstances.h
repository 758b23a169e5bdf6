#pragma once

#include "coins/GranularCoinPose.h"
#include "coins/PileRenderBatch.h"
#include "coins/PileRenderInstance.h"

#include <vector>

namespace velmora {

/// The drawn coins of one 8 x 8-column patch of the granular pile, kept between instance builds so a patch whose
/// shown poses did not change is not placed, sorted or batched again. Plain record owned by the pile's drawing.
struct PilePatchInstances {
    /// The pile-local poses the patch showed at its last build, in build order.
    std::vector<GranularCoinPose> Shown;
    /// Their world instances, sorted by `Group` (stable in build order).
    std::vector<PileRenderInstance> Instances;
    /// The same instances in build order, one per entry of `Shown`, so the next build keeps those whose pose stayed.
    std::vector<PileRenderInstance> Placed;
    /// The batches over `Instances`, `Start` counted from the patch's first instance.
    std::vector<PileRenderBatch> Batches;
    /// Whether the last build placed the patch again (its shown poses changed), so its drawn coins must be uploaded.
    bool Rebuilt = false;
};

} // namespace velmora
