#pragma once

#include "engine/math/Vector.h"

#include <functional>
#include <span>

namespace engine {
class Collider;
}

namespace velmora {

/// A search for the walkable floor under a sample point among `colliders`: true with the floor height (m) and its
/// unit normal when one is found.
using FindSupport = std::function<bool(std::span<engine::Collider* const> colliders, const engine::Vector3& point,
                                       float& floor, engine::Vector3& normal)>;

/// The mine's support search: the highest face no steeper than 60 degrees that a ray from 3 m above the point meets
/// within 5 m. It fails when the ray starts inside a collider's box (a pillar or low ceiling covers the point) or
/// meets such a face more than 1.5 m above the point (a ledge or ceiling). Disabled colliders and triggers are
/// passed over.
bool FindMineSupport(std::span<engine::Collider* const> colliders, const engine::Vector3& point, float& floor,
                     engine::Vector3& normal);

} // namespace velmora
