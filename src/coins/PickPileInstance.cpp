#include "coins/PickPileInstance.h"

#include "coins/GranularPileModel.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float ParallelDirection = 1e-8f;

} // namespace

void PickPileInstance::Execute() {
    ResultLayer = -1;
    ResultId = -1;
    float best = Distance;
    const float radius = Radius();
    const float radiusSquared = radius * radius;
    for (const int layer : Layers) {
        const auto l = static_cast<std::size_t>(layer);
        for (std::size_t k = 0; k < GranularPileModel::ShellLayers; ++k) {
            Test(layer, Poses[l * GranularPileModel::ShellLayers + k], radiusSquared, best);
        }
        for (int side = SideStarts[l]; side < SideStarts[l + 1]; ++side) {
            Test(layer, Sides[static_cast<std::size_t>(side)], radiusSquared, best);
        }
    }
}

void PickPileInstance::WorldBounds(engine::Vector3& low, engine::Vector3& high) const {
    // The sphere test measures to the ray up to the nearest hit so far, never farther than the reach.
    const engine::Vector3 end = Origin + Direction * Distance;
    const engine::Vector3 radius{Radius()};
    low = glm::min(Origin, end) - radius;
    high = glm::max(Origin, end) + radius;
}

float PickPileInstance::Radius() const {
    return glm::length(MeshExtents * Scale) + glm::length(MeshCenter * Scale);
}

void PickPileInstance::Test(int layer, const GranularCoinPose& pose, float radiusSquared, float& best) {
    if (pose.Id < 0) {
        return;
    }
    const engine::Vector3 centre = engine::Mat4::MultiplyPoint(World, pose.Position);
    const float along = std::clamp(glm::dot(centre - Origin, Direction), 0.0f, best);
    const engine::Vector3 nearest = Origin + Direction * along;
    if (glm::dot(centre - nearest, centre - nearest) > radiusSquared) {
        return;
    }
    // Into the coin's mesh space, where its box is axis-aligned; distances along the world ray are kept because the
    // direction is transformed as a vector without normalising.
    const engine::Matrix4x4 coin = engine::Mat4::TRS(centre, WorldRotation * pose.Rotation * MeshRotation, Scale);
    const engine::Matrix4x4 inverse = engine::Mat4::Inverse(coin);
    const engine::Vector3 origin = engine::Mat4::MultiplyPoint(inverse, Origin) - MeshCenter;
    const engine::Vector3 direction = engine::Mat4::MultiplyVector(inverse, Direction);
    float near = 0.0f;
    float far = best;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = MeshExtents[axis];
        if (std::abs(direction[axis]) < ParallelDirection) {
            if (std::abs(origin[axis]) > half) {
                return;
            }
            continue;
        }
        const float t1 = (-half - origin[axis]) / direction[axis];
        const float t2 = (half - origin[axis]) / direction[axis];
        near = std::max(near, std::min(t1, t2));
        far = std::min(far, std::max(t1, t2));
        if (far < near) {
            return;
        }
    }
    if (near < best) {
        best = near;
        ResultLayer = layer;
        ResultId = pose.Id;
    }
}

} // namespace velmora
