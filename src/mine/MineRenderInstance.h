#pragma once

#include "mine/MineCoinPose.h"

#include "engine/math/Matrix.h"

namespace velmora {

/// One coin as the culling program and the coin shaders read it: a structured-buffer element of 32 bytes.
struct MineRenderInstance {
    MineRenderInstance() = default;
    /// Position and rotation from the pose, `size` as the uniform scale (m).
    MineRenderInstance(const MineCoinPose& pose, float size)
        : position{pose.Position.x, pose.Position.y, pose.Position.z},
          scale(size), rotation{pose.Rotation.x, pose.Rotation.y, pose.Rotation.z, pose.Rotation.w} {}

    /// World position of the coin's centre (m).
    float position[3] = {0.0f, 0.0f, 0.0f};
    /// Uniform scale: the model's pitch times the coin diameter in pitches (m).
    float scale = 0.0f;
    /// World rotation as x, y, z, w.
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    engine::Vector3 Position() const { return {position[0], position[1], position[2]}; }
    engine::Quaternion Rotation() const {
        return engine::Quaternion{rotation[3], rotation[0], rotation[1], rotation[2]};
    }
    /// Translation, rotation and uniform scale as one object-to-world matrix (the rotation is already unit).
    engine::Matrix4x4 Matrix() const {
        engine::Matrix4x4 matrix = glm::mat4_cast(Rotation());
        matrix[0] *= scale;
        matrix[1] *= scale;
        matrix[2] *= scale;
        matrix[3] = engine::Vector4{position[0], position[1], position[2], 1.0f};
        return matrix;
    }
};

static_assert(sizeof(MineRenderInstance) == 32, "The culling program reads 32-byte coins.");

} // namespace velmora
