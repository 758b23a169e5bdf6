#include "engine/physics/MeshCollider.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

/// Bullet's quantized tree keeps a triangle index in 21 bits.
constexpr std::size_t MaximumTriangles = (std::size_t{1} << 21) - 1;

} // namespace

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("A mesh collider needs three indices per triangle.");
    }
    if (indices.size() / 3 > MaximumTriangles) {
        throw std::invalid_argument("A mesh collider takes at most 2,097,151 triangles.");
    }
    if (vertices.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument("A mesh collider takes at most 2,147,483,647 vertices.");
    }
    for (const std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            throw std::invalid_argument("A mesh collider's index points past its last vertex.");
        }
    }
    for (const Vector3& vertex : vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            throw std::invalid_argument("A mesh collider's vertices must be finite.");
        }
    }
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
    ShapeChanged();
}

void MeshCollider::ClearMesh() {
    _vertices.clear();
    _indices.clear();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == IsConvex()) {
        return;
    }
    SetKind(convex ? ColliderKind::ConvexMesh : ColliderKind::TriangleMesh);
    ShapeChanged();
}

} // namespace engine
