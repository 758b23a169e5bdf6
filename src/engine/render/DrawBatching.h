#pragma once

// Engine-internal: the order a camera draws its items in, and the runs of items merged into one instanced draw.

#include "engine/render/DrawList.h"

#include <span>
#include <vector>

namespace engine {

/// A run of consecutive items drawn by one device call.
struct DrawBatch {
    int first = 0;
    int count = 0;
};

/// Opaque queues first, grouped by shader, material, mesh and sub-mesh (so equal draws sit side by side); from
/// the transparent queues on, farther items first. Lower queues always draw before higher ones.
void SortDraws(std::vector<DrawItem>& items);

/// Cuts sorted `items` into device calls: consecutive mergeable single-instance items with the same mesh,
/// sub-mesh, material and shadow receiving form one instanced call of at most `maxInstances`; every other item is
/// a call of its own.
std::vector<DrawBatch> BatchDraws(std::span<const DrawItem> items, int maxInstances);

} // namespace engine
