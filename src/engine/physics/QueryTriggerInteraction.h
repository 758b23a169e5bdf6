#pragma once

namespace engine {

/// Whether a physics query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore = 0, Collide = 1 };

} // namespace engine
