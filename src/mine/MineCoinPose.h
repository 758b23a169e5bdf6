#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace velmora {

/// A mine coin's identity and world pose, as the model hands it to drawing and flights.
struct MineCoinPose {
    /// The coin identity, -1 for no coin.
    int Id = -1;
    /// World position of the coin's centre (m).
    engine::Vector3 Position = engine::Vec3::Zero;
    /// World rotation (unit quaternion).
    engine::Quaternion Rotation = engine::Quat::Identity;
};

} // namespace velmora
