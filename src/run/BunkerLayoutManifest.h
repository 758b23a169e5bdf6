#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace velmora {

/// Scene data of the vault: the points of its stair route, bottom first, in world metres. Kept with the scene for
/// level authoring; the game itself does not read it.
class BunkerLayoutManifest : public engine::Component {
public:
    /// The stair route's points.
    std::vector<engine::Vector3> StairRoute;
};

} // namespace velmora
