#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace velmora {

/// One coin's identity and pose. Plain value record, copied by value; fields in order Id, Position, Rotation.
/// The pile model's poses are in the pile's local frame; extraction operations hand out world poses.
struct GranularCoinPose {
    /// Coin id; -1 in an empty pose slot.
    int Id = 0;
    /// Middle of the coin, in pile-local (or world) units.
    engine::Vector3 Position{0.0f, 0.0f, 0.0f};
    /// Orientation of the coin; all four components 0 in a cleared or empty pose.
    engine::Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};

    /// The pose of an empty slot: Id -1, everything else 0.
    static GranularCoinPose Empty() {
        GranularCoinPose pose;
        pose.Id = -1;
        return pose;
    }
};

} // namespace velmora
