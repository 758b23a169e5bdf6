#pragma once

#include "engine/core/Weak.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"

namespace velmora {

/// A static collider that stops pickups, with its world bounds as they were when the record was made.
struct StaticBlocker {
    engine::Weak<engine::Collider> collider;
    engine::Bounds bounds;
};

} // namespace velmora
