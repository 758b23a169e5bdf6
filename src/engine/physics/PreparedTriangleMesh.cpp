/*
 * Checks a triangle mesh, then builds its scaled shape ahead of use and keeps the source lists
 * beside it.
 */
#include "engine/physics/PreparedTriangleMesh.h"

#include "engine/physics/TriangleMeshShape.h"

namespace engine {

PreparedTriangleMesh::PreparedTriangleMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                                           const Vector3& scale)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _scale(scale) {
    physics_detail::CheckTriangleMesh(_vertices, _indices);
    auto shape = std::make_unique<physics_detail::TriangleMeshShape>();
    // A false result leaves `_shape` null.
    if (shape->Rebuild(_vertices, _indices, _scale)) {
        _shape = std::move(shape);
    }
}

// Defaulted here because `unique_ptr` needs the complete `TriangleMeshShape` to delete it, and the
// header only declares it.
PreparedTriangleMesh::PreparedTriangleMesh(PreparedTriangleMesh&& other) noexcept = default;
PreparedTriangleMesh& PreparedTriangleMesh::operator=(PreparedTriangleMesh&& other) noexcept = default;
PreparedTriangleMesh::~PreparedTriangleMesh() = default;

} // namespace engine
