#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Scene;
}

namespace velmora {

/// Finds, one vault floor at a time, a spot on the pile's far wall where a wall chute can hang without cutting into
/// the building: high under the floor above, below the initial coin surface, clear of concrete structure, of solid
/// colliders and of visible geometry in front of it. Reads the scene once when built and changes nothing in it.
class WallChutePlacement {
public:
    /// Gathers the concrete, the solids and the visible geometry of the scene's active objects.
    explicit WallChutePlacement(const engine::Scene& scene);

    /// The world box round a chute's body at that pose (tested against concrete).
    static engine::Bounds MountBounds(const engine::Vector3& position, const engine::Quaternion& rotation);
    /// No concrete touches the chute's body and nothing solid or visible stands in front of it.
    bool IsClear(const engine::Vector3& position, const engine::Quaternion& rotation) const;
    /// A clear spot for the floor at world height `floor` under `ceiling` (infinite for the top floor), on the wall
    /// line through `wall` with the pile's `rotation`, below the pile's initial surface and within `halfWidth` metres
    /// of the wall's middle; false (and `position` zero) when there is none.
    bool TryPlace(const engine::Vector3& wall, const engine::Quaternion& rotation, float floor, float ceiling,
                  float initialSurface, float halfWidth, engine::Vector3& position) const;

private:
    struct VisibleGeometry {
        engine::Bounds bounds;
        std::vector<engine::Bounds> triangles;
    };

    static engine::Bounds RotatedBounds(const engine::Vector3& position, const engine::Quaternion& rotation,
                                        const engine::Vector3& center, const engine::Vector3& half);

    std::vector<engine::Bounds> _concrete;
    std::vector<engine::Bounds> _solids;
    std::vector<VisibleGeometry> _visibleGeometry;
};

} // namespace velmora
