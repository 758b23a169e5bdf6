#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace physics_detail {
class TriangleMeshShape;
} // namespace physics_detail

/// A triangle mesh made ready for a `MeshCollider` on any thread: checked as `MeshCollider::SetMesh` checks a mesh,
/// scaled, and with its query tree built, so that a surface rebuilt often keeps the costly part of each rebuild
/// off the main thread. `MeshCollider::SetMesh(PreparedTriangleMesh)` takes it on the main thread.
class PreparedTriangleMesh {
public:
    /// Vertices in the collider object's local space, three 32-bit indices per triangle, and the object's world
    /// scale (`Transform::LossyScale`) the tree is built for. Throws std::invalid_argument for the meshes
    /// `MeshCollider::SetMesh` refuses. Lists without a triangle prepare an empty mesh.
    PreparedTriangleMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices, const Vector3& scale);
    PreparedTriangleMesh(PreparedTriangleMesh&& other) noexcept;
    PreparedTriangleMesh& operator=(PreparedTriangleMesh&& other) noexcept;
    ~PreparedTriangleMesh();

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    /// The world scale the tree was built for.
    const Vector3& Scale() const { return _scale; }

private:
    friend class MeshCollider;

    std::vector<Vector3> _vertices;
    std::vector<std::uint32_t> _indices;
    Vector3 _scale;
    /// Null when there is no triangle.
    std::unique_ptr<physics_detail::TriangleMeshShape> _shape;
};

} // namespace engine
