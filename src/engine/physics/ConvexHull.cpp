/*
 * Builds a convex hull from mesh vertices and finds the point of it nearest to a given position.
 * `BuildConvexHull` lets Bullet compute the faces, then derives from each an outward plane and a
 * fan of triangles, adding up the volume on the way. Inputs that enclose practically no volume
 * yield no hull. `ClosestPoint` uses the planes to recognise inside points and the triangles to
 * measure from outside, so both must describe the same faces.
 */
#include "engine/physics/ConvexHull.h"

#include "engine/physics/BulletConversions.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

/// Hulls thinner than this (cubic metres of volume) are treated as flat.
constexpr float MinimumVolume = 1e-9f;
/// Bullet rounds a hull outwards by its margin; keep it small next to the hull's size.
constexpr float LargestMargin = 0.01f;

} // namespace

Vector3 ConvexHull::ClosestPoint(const Vector3& point) const {
    if (InsideConvex(point, planes)) {
        return point;
    }
    Vector3 best = point;
    float bestDistanceSquared = std::numeric_limits<float>::infinity();
    // Three entries in a row form one triangle. Squared distances order the candidates the same
    // way without a square root, and on a tie the earlier triangle stays.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 candidate = ClosestPointOnTriangle(point, triangles[i], triangles[i + 1], triangles[i + 2]);
        const float distanceSquared = glm::dot(candidate - point, candidate - point);
        if (distanceSquared < bestDistanceSquared) {
            bestDistanceSquared = distanceSquared;
            best = candidate;
        }
    }
    return best;
}

std::optional<ConvexHull> BuildConvexHull(std::span<const Vector3> vertices, const Vector3& scale) {
    if (vertices.size() < 4) {
        return std::nullopt;
    }
    std::vector<Vector3> scaled(vertices.size());
    std::transform(vertices.begin(), vertices.end(), scaled.begin(),
                   [&scale](const Vector3& vertex) { return vertex * scale; });
    btConvexHullComputer computer;
    // The two zeros turn shrinking off, so the hull reaches out to the input points.
    computer.compute(&scaled[0].x, sizeof(Vector3), static_cast<int>(scaled.size()), 0.0f, 0.0f);
    // A closed solid needs at least four faces, as a tetrahedron has.
    if (computer.faces.size() < 4) {
        return std::nullopt;
    }
    // The average of the hull's vertices lies inside it, which makes it a reference for turning
    // normals outwards and a common tip for the volume's tetrahedra.
    Vector3 centroid = Vec3::Zero;
    for (int i = 0; i < computer.vertices.size(); ++i) {
        centroid += FromBullet(computer.vertices[i]);
    }
    centroid /= static_cast<float>(computer.vertices.size());

    ConvexHull hull;
    float volume = 0.0f;
    std::vector<Vector3> corners;
    for (int face = 0; face < computer.faces.size(); ++face) {
        corners.clear();
        // A face is stored as the index of one of its edges; following the next edge until the
        // first returns visits each corner once.
        const btConvexHullComputer::Edge* start = &computer.edges[computer.faces[face]];
        const btConvexHullComputer::Edge* edge = start;
        do {
            corners.push_back(FromBullet(computer.vertices[edge->getTargetVertex()]));
            edge = edge->getNextEdgeOfFace();
        } while (edge != start);
        // Newell's normal copes with faces whose first corners happen to be collinear.
        Vector3 normal = Vec3::Zero;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            normal += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
        }
        normal = Vec3::Normalize(normal);
        // The sum's sign depends on the winding, so a normal that points towards the centroid is
        // flipped.
        if (glm::dot(normal, corners[0] - centroid) < 0.0f) {
            normal = -normal;
        }
        hull.planes.push_back(HullPlane{normal, glm::dot(normal, corners[0])});
        // Fans the face out from its first corner: four corners give triangles 0-1-2 and 0-2-3.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            hull.triangles.insert(hull.triangles.end(), {corners[0], corners[i], corners[i + 1]});
            // Each triangle and the centroid span a tetrahedron, whose volume is a sixth of the
            // triple product. A unit cube has 12 of them at 1/12 each, which adds up to 1.
            volume += std::fabs(glm::dot(corners[0] - centroid,
                                         glm::cross(corners[i] - centroid, corners[i + 1] - centroid))) /
                      6.0f;
        }
    }
    // Catches slivers that pass the face count; a cube with 1 mm sides is right at the limit.
    if (volume < MinimumVolume) {
        return std::nullopt;
    }
    // Bullet copies the points into the shape, so `computer` may go out of scope. The stride is
    // that of `btVector3`, which is padded to four floats.
    hull.shape = std::make_unique<btConvexHullShape>(&computer.vertices[0].x(), computer.vertices.size(),
                                                     static_cast<int>(sizeof(btVector3)));
    btVector3 min;
    btVector3 max;
    hull.shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    hull.shape->setMargin(std::min(LargestMargin, 0.1f * std::min({size.x(), size.y(), size.z()})));
    return hull;
}

} // namespace engine::physics_detail
