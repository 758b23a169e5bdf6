/*
 * Collects the coins whose box comes within `Radius` of the focus and whose centre is in reach of
 * the eye, nearest first. `Execute` passes the shell and side poses of the listed layers to
 * `Test`, which rejects distant centres cheaply before measuring the box itself. `WorldBounds`
 * encloses the same search region.
 */
#include "coins/FindExposedCoinsNearPoint.h"

#include "coins/GranularPileModel.h"

#include <algorithm>

namespace velmora {

void FindExposedCoinsNearPoint::Execute() {
    Candidates.clear();
    const float extent = Extent();
    const float broad = Radius + extent;
    const float reach = Reach + extent;
    for (const int layer : Layers) {
        const auto l = static_cast<std::size_t>(layer);
        for (std::size_t k = 0; k < GranularPileModel::ShellLayers; ++k) {
            Test(layer, Poses[l * GranularPileModel::ShellLayers + k], broad * broad, reach * reach);
        }
        // A layer's side coins end where the next layer's begin, so `SideStarts` needs one entry
        // past the highest layer.
        for (int side = SideStarts[l]; side < SideStarts[l + 1]; ++side) {
            Test(layer, Sides[static_cast<std::size_t>(side)], broad * broad, reach * reach);
        }
    }
    std::sort(Candidates.begin(), Candidates.end(),
              [](const ExposedPickupCandidate& a, const ExposedPickupCandidate& b) {
                  return a.DistanceSquared < b.DistanceSquared;
              });
}

void FindExposedCoinsNearPoint::WorldBounds(engine::Vector3& low, engine::Vector3& high) const {
    // A listed coin's centre lies within the broad radius of the focus and within the reach of the eye.
    const float extent = Extent();
    const engine::Vector3 broad{Radius + extent};
    const engine::Vector3 reach{Reach + extent};
    // Where the two regions do not overlap, `low` exceeds `high` on some axis.
    low = glm::max(Focus - broad, Eye - reach);
    high = glm::min(Focus + broad, Eye + reach);
}

// A radius round the coin's centre that holds its whole scaled box.
float FindExposedCoinsNearPoint::Extent() const {
    // Rotation does not change this length, so it holds for a coin lying at any angle.
    return glm::length((glm::abs(MeshCenter) + MeshExtents) * Scale);
}

void FindExposedCoinsNearPoint::Test(int layer, const GranularCoinPose& pose, float broadSquared, float reachSquared) {
    if (pose.Id < 0) {
        return;
    }
    const engine::Vector3 centre = engine::Mat4::MultiplyPoint(World, pose.Position);
    // Passing over distant coins here saves them the matrix inverse below.
    if (glm::dot(centre - Focus, centre - Focus) > broadSquared ||
        glm::dot(centre - Eye, centre - Eye) > reachSquared) {
        return;
    }
    const engine::Quaternion rotation = WorldRotation * pose.Rotation * MeshRotation;
    const engine::Matrix4x4 coin = engine::Mat4::TRS(centre, rotation, Scale);
    // In the coin's own space the box is aligned with the axes, so a clamp per axis finds the
    // nearest point. A focus inside the box stays where it is and gives distance 0. `Scale` must
    // not be zero on any axis, or the matrix has no inverse.
    const engine::Vector3 local = engine::Mat4::MultiplyPoint(engine::Mat4::Inverse(coin), Focus);
    const engine::Vector3 clamped = glm::clamp(local, MeshCenter - MeshExtents, MeshCenter + MeshExtents);
    const engine::Vector3 closest = engine::Mat4::MultiplyPoint(coin, clamped);
    // Measured back in world space, because lengths in the coin's space are distorted by `Scale`.
    const float distanceSquared = glm::dot(closest - Focus, closest - Focus);
    if (distanceSquared > Radius * Radius) {
        return;
    }
    Candidates.push_back(ExposedPickupCandidate{.Layer = layer,
                                                .Id = pose.Id,
                                                .Position = centre,
                                                .ClosestPoint = closest,
                                                .Rotation = rotation,
                                                .DistanceSquared = distanceSquared});
}

} // namespace velmora
