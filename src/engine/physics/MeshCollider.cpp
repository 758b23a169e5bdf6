/*
 * Holds a collider's own copy of a mesh; every change to the mesh or mode is finished before
 * ShapeChanged is called, so a rebuild starts from complete data.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/TriangleMeshShape.h"

namespace engine {

MeshCollider::MeshCollider() : Collider(ColliderKind::TriangleMesh) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices) {
    // The check throws before anything is assigned, so bad input leaves the old mesh in place.
    physics_detail::CheckTriangleMesh(vertices, indices);
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
    _prepared.reset();
    ShapeChanged();
}

void MeshCollider::SetMesh(PreparedTriangleMesh prepared) {
    _vertices = std::move(prepared._vertices);
    _indices = std::move(prepared._indices);
    // A prepared tree is made of triangles, so convex mode drops it.
    _prepared = IsConvex() ? nullptr : std::move(prepared._shape);
    _preparedScale = prepared._scale;
    ShapeChanged();
}

void MeshCollider::ClearMesh() {
    _vertices.clear();
    _indices.clear();
    _prepared.reset();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == IsConvex()) {
        return;
    }
    SetKind(convex ? ColliderKind::ConvexMesh : ColliderKind::TriangleMesh);
    _prepared.reset();
    ShapeChanged();
}

} // namespace engine
