#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PreparedTriangleMesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

namespace physics_detail {
struct MeshColliderAccess;
} // namespace physics_detail

/// A collider made from a mesh: by default the triangles themselves (one-sided: rays and sweeps hit a triangle only
/// from the side its clockwise winding faces), or, when convex, the convex hull of the vertices. The object's world
/// scale applies to the vertices. Rebuilding from a fresh mesh is fast (well under a millisecond for ten thousand
/// triangles), so a surface that changes often can be replaced as it changes.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Replaces the mesh: vertices in the object's local space (metres before scaling) and three 32-bit indices per
    /// triangle. Empty lists leave the collider without a shape (out of the physics scene) until a mesh is set.
    /// Throws std::invalid_argument when the index count is not a multiple of 3, an index is out of range, a
    /// vertex is not finite, or there are more than 2,097,151 triangles.
    void SetMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);
    /// Replaces the mesh with one prepared on any thread: the same as `SetMesh` with its vertices and indices, but
    /// the prepared tree is used as it is while the object's world scale is still the one it was prepared for
    /// (else, and in convex mode, the shape is built here as usual).
    void SetMesh(PreparedTriangleMesh prepared);
    /// Removes the mesh; the collider leaves the physics scene until a mesh is set again.
    void ClearMesh();

    /// The mesh as last set (local space, unscaled).
    std::span<const Vector3> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }

    /// Convex mode collides with the hull of the vertices (indices are not needed). A hull needs four points that
    /// do not all lie in one plane; otherwise the collider stays out of the physics scene and a warning is logged.
    bool IsConvex() const { return Kind() == ColliderKind::ConvexMesh; }
    void SetConvex(bool convex);

private:
    friend struct physics_detail::MeshColliderAccess;

    std::vector<Vector3> _vertices;
    std::vector<std::uint32_t> _indices;
    /// The tree of the last prepared mesh until the physics scene takes it (which it may do while reading the
    /// collider); null otherwise.
    mutable std::unique_ptr<physics_detail::TriangleMeshShape> _prepared;
    Vector3 _preparedScale = Vec3::One;
};

} // namespace engine
