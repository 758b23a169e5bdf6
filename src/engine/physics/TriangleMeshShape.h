#pragma once

// Engine-internal: the triangle-mesh shape behind MeshCollider, built so that replacing the mesh is cheap.
//
// Bullet's own BVH build for the pile's ~10,000-triangle collision mesh takes 7-9 ms (median splits that
// re-scan every leaf at every level), which at 12.5 rebuilds a second is a visible hitch. The tree here is the same
// quantized, stackless layout Bullet walks for every ray, sweep and contact query, but built in linear passes:
// quantize each triangle's box, radix-sort the triangles by the Morton code of their box centres, and split each
// range where the highest differing code bit changes. The build is well under a millisecond and queries cost about
// what they cost on Bullet's tree (figures in bench/engine/PhysicsMeshRebuildBench.cpp).

#include "engine/math/Vector.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class MeshCollider;
} // namespace engine

namespace engine::physics_detail {

/// Throws std::invalid_argument when the index count is not a multiple of 3, an index is out of range, a vertex is
/// not finite, or there are more than 2,097,151 triangles (Bullet's quantized tree keeps a triangle in 21 bits).
void CheckTriangleMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);

/// Bullet's quantized BVH with a linear-time build (see the file comment).
class QuickQuantizedBvh final : public btOptimizedBvh {
public:
    /// Rebuilds the tree over the triangles; the vertices and indices are read only during the call.
    /// `aabbMin`/`aabbMax` enclose every vertex.
    void Rebuild(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices, const btVector3& aabbMin,
                 const btVector3& aabbMax);

private:
    struct LeafBox {
        unsigned short min[3];
        unsigned short max[3];
    };

    void SortByMortonCode();
    /// Writes the subtree of sorted leaves [begin, end) at the next node index; returns its node count.
    int Emit(int begin, int end);

    std::vector<LeafBox> _leaves;
    std::vector<std::uint64_t> _order; // Morton code << 32 | triangle index
    std::vector<std::uint64_t> _scratch;
};

/// The triangles of one mesh collider in Bullet's form: vertices already scaled, indices, the tree and the shape.
/// The shape object stays the same across rebuilds, so collision objects can keep pointing at it.
class TriangleMeshShape {
public:
    TriangleMeshShape();
    ~TriangleMeshShape();
    TriangleMeshShape(const TriangleMeshShape&) = delete;
    TriangleMeshShape& operator=(const TriangleMeshShape&) = delete;

    /// Replaces the triangles with `vertices` scaled by `scale` (a mirroring scale keeps the faces facing the same
    /// way). Returns false, leaving no usable shape, when there is no triangle.
    bool Rebuild(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices, const Vector3& scale);

    btBvhTriangleMeshShape& Shape() { return *_shape; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

    /// The front-facing normal (not unit length) of a triangle in shape space: the side its clockwise winding faces.
    Vector3 FaceNormal(int triangle) const;
    /// The nearest front-facing hit of a ray in shape space within `maxDistance`; `direction` is unit length.
    std::optional<std::pair<float, Vector3>> Raycast(const Vector3& origin, const Vector3& direction,
                                                     float maxDistance);
    /// The point of the surface nearest to `point` (shape space).
    Vector3 ClosestPoint(const Vector3& point);
    /// True when some triangle comes within `radius` of `center` (shape space).
    bool TouchesSphere(const Vector3& center, float radius);

private:
    /// Calls `visit(a, b, c)` for every triangle whose box overlaps the query box.
    template <class Visit> void ForEachTriangleInBox(const Vector3& min, const Vector3& max, Visit&& visit);

    class BoundedShape;

    std::vector<Vector3> _vertices;
    std::vector<std::uint32_t> _indices;
    Vector3 _boundsMin = Vec3::Zero;
    Vector3 _boundsMax = Vec3::Zero;
    btTriangleIndexVertexArray _interface;
    QuickQuantizedBvh _bvh;
    std::unique_ptr<BoundedShape> _shapeOwner;
    btBvhTriangleMeshShape* _shape = nullptr;
};

/// The physics scene's way to the tree a mesh collider was handed ready-made.
struct MeshColliderAccess {
    /// Takes the collider's prepared tree when it was built for `scale`; null otherwise. Any prepared tree is
    /// released either way.
    static std::unique_ptr<TriangleMeshShape> TakePrepared(const MeshCollider& collider, const Vector3& scale);
};

} // namespace engine::physics_detail
