#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace velmora {

/// Where the coin field lies in the world: the pieces of its transform that the heightfield's world-space
/// operations need. A plain value, taken from the field's transform at the time of the call.
struct FieldFrame {
    engine::Matrix4x4 LocalToWorld = engine::Mat4::Identity;
    engine::Matrix4x4 WorldToLocal = engine::Mat4::Identity;
    /// World rotation.
    engine::Quaternion Rotation = engine::Quat::Identity;
    /// World scale as the transform reports it.
    engine::Vector3 LossyScale{1.0f, 1.0f, 1.0f};

    /// The frame of `transform` now.
    static FieldFrame Of(const engine::Transform& transform);

    engine::Vector3 ToWorld(const engine::Vector3& local) const {
        return engine::Mat4::MultiplyPoint(LocalToWorld, local);
    }
    engine::Vector3 ToLocal(const engine::Vector3& world) const {
        return engine::Mat4::MultiplyPoint(WorldToLocal, world);
    }
};

} // namespace velmora
