/*
 * Holds a scaled copy of a triangle mesh, builds a bounding volume tree over it for Bullet, and
 * answers ray, closest-point and sphere queries in the mesh's own frame. A rebuild scales the
 * vertices, measures the bounds, sorts the triangles along a Morton curve and writes the tree from
 * that order. The Bullet shape points into these buffers and this tree rather than owning copies,
 * so they must live as long as it does. Queries go through that shape, so a rebuild with at least
 * one triangle has to come first.
 */
#include "engine/physics/TriangleMeshShape.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PrimitiveGeometry.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine::physics_detail {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Bullet as packed float triples");

/// Bullet's quantized tree keeps a triangle index in 21 bits.
constexpr std::size_t MaximumTriangles = (std::size_t{1} << 21) - 1;

constexpr int RadixBits = 10;
constexpr int RadixBuckets = 1 << RadixBits;

/// Spreads the low 10 bits of `value` so that two zero bits follow each one (a Morton code axis).
std::uint32_t SpreadBits(std::uint32_t value) {
    // Each step moves the upper half of every remaining group of bits further left, and the mask
    // removes the duplicates. For example 5, with bits 0 and 2 set, becomes 65, with bits 0 and 6
    // set.
    value &= 0x3ffu;
    value = (value | (value << 16)) & 0x030000ffu;
    value = (value | (value << 8)) & 0x0300f00fu;
    value = (value | (value << 4)) & 0x030c30c3u;
    value = (value | (value << 2)) & 0x09249249u;
    return value;
}

// A sort entry holds the Morton code in its high 32 bits and the triangle index in its low 32.
std::uint32_t CodeOf(std::uint64_t entry) {
    return static_cast<std::uint32_t>(entry >> 32);
}

} // namespace

// Throws on the first broken rule. The rebuild repeats none of these checks and indexes the
// vertices directly, so input has to pass here first. An empty mesh passes.
void CheckTriangleMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("A mesh collider needs three indices per triangle.");
    }
    if (indices.size() / 3 > MaximumTriangles) {
        throw std::invalid_argument("A mesh collider takes at most 2,097,151 triangles.");
    }
    // Vertex counts are handed to Bullet as int.
    if (vertices.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument("A mesh collider takes at most 2,147,483,647 vertices.");
    }
    for (const std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            throw std::invalid_argument("A mesh collider's index points past its last vertex.");
        }
    }
    // Looks at vertices that no triangle uses as well. A NaN or infinity could spoil the bounds
    // that every leaf is quantized against.
    for (const Vector3& vertex : vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            throw std::invalid_argument("A mesh collider's vertices must be finite.");
        }
    }
}

std::unique_ptr<TriangleMeshShape> MeshColliderAccess::TakePrepared(const MeshCollider& collider,
                                                                    const Vector3& scale) {
    // The prepared shape leaves the collider whatever its scale. If the scale differs, even
    // slightly, the shape is destroyed on return and the caller gets null; a second call also
    // finds nothing.
    std::unique_ptr<TriangleMeshShape> prepared = std::move(collider._prepared);
    return prepared && collider._preparedScale == scale ? std::move(prepared) : nullptr;
}

void QuickQuantizedBvh::Rebuild(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    const int count = static_cast<int>(indices.size() / 3);
    m_useQuantization = true;
    setQuantizationValues(aabbMin, aabbMax);
    _leaves.resize(count);
    _order.resize(count);
    for (int triangle = 0; triangle < count; ++triangle) {
        const Vector3& a = vertices[indices[3 * triangle]];
        const Vector3& b = vertices[indices[3 * triangle + 1]];
        const Vector3& c = vertices[indices[3 * triangle + 2]];
        LeafBox& leaf = _leaves[triangle];
        // The last argument picks the rounding: minima go down and maxima go up, so the quantized
        // box still encloses the triangle and no query misses it through rounding.
        quantizeWithClamp(leaf.min, ToBullet(glm::min(a, glm::min(b, c))), 0);
        quantizeWithClamp(leaf.max, ToBullet(glm::max(a, glm::max(b, c))), 1);
        // The sum of two 16-bit bounds has 17 bits; its top 10 place the box centre on a 1024-step grid per axis.
        std::uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            // Two bounds of 65535 add up to 131070, and the shift by 7 turns that into 1023, the
            // largest value SpreadBits keeps.
            const std::uint32_t centre = (static_cast<std::uint32_t>(leaf.min[axis]) + leaf.max[axis]) >> 7;
            // Within each group of three bits x is the highest, then y, then z.
            code |= SpreadBits(centre) << (2 - axis);
        }
        _order[triangle] = (static_cast<std::uint64_t>(code) << 32) | static_cast<std::uint32_t>(triangle);
    }
    // Has to run before Emit, which finds its splits by binary search over sorted codes.
    SortByMortonCode();
    // A binary tree with one triangle per leaf has 2n - 1 nodes, so 4 triangles need 7. The array
    // gets its full size here because Emit writes by index and does not grow it.
    m_quantizedContiguousNodes.resize(count > 0 ? 2 * count - 1 : 0);
    m_curNodeIndex = 0;
    if (count > 0) {
        Emit(0, count);
    }
    // Subtree headers serve only Bullet's cache-friendly traversal and its refit; the default stackless walk
    // that every query here uses does not read them.
    m_SubtreeHeaders.clear();
    m_subtreeHeaderCount = 0;
}

void QuickQuantizedBvh::SortByMortonCode() {
    // Three stable passes of 10 bits each over the 30-bit code; the triangle index rides along in the low word.
    _scratch.resize(_order.size());
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = 32 + pass * RadixBits;
        // The extra slot lets each count sit one place up, so the running sum leaves the first
        // output position of a bucket in its own slot. Digits 2, 0, 2 give starts of 0 for bucket
        // 0 and 1 for bucket 2, so the two 2s land at positions 1 and 2.
        std::array<std::size_t, RadixBuckets + 1> starts{};
        for (const std::uint64_t entry : _order) {
            ++starts[((entry >> shift) & (RadixBuckets - 1)) + 1];
        }
        for (int bucket = 0; bucket < RadixBuckets; ++bucket) {
            starts[bucket + 1] += starts[bucket];
        }
        // Reading in order keeps entries with equal digits in their earlier order. The later
        // passes depend on this, or they would undo the sorting by lower digits.
        for (const std::uint64_t entry : _order) {
            _scratch[starts[(entry >> shift) & (RadixBuckets - 1)]++] = entry;
        }
        _order.swap(_scratch);
    }
}

// Writes the subtree for a non-empty range of sorted entries and returns its node count. A node
// takes its index before its children do, which puts the left child right after it and the right
// child after the whole left subtree, the depth-first layout that Bullet's stackless walk expects.
int QuickQuantizedBvh::Emit(int begin, int end) {
    const int nodeIndex = m_curNodeIndex++;
    if (end - begin == 1) {
        const int triangle = static_cast<int>(static_cast<std::uint32_t>(_order[begin]));
        btQuantizedBvhNode& leaf = m_quantizedContiguousNodes[nodeIndex];
        std::copy_n(_leaves[triangle].min, 3, leaf.m_quantizedAabbMin);
        std::copy_n(_leaves[triangle].max, 3, leaf.m_quantizedAabbMax);
        // A value of 0 or more marks a leaf; inner nodes store a negative one.
        leaf.m_escapeIndexOrTriangleIndex = triangle; // mesh part 0
        return 1;
    }
    // Split where the highest bit that differs across the range flips (a spatial split in Morton order); a range
    // of equal codes is halved.
    int middle = begin + (end - begin) / 2;
    const std::uint32_t first = CodeOf(_order[begin]);
    const std::uint32_t last = CodeOf(_order[end - 1]);
    if (first != last) {
        // Codes 4 (100) and 7 (111) differ by 011, so the split is at bit 1. All higher bits agree
        // and the codes are sorted, so that bit is 0 up to some entry and 1 from there on.
        const int bit = 31 - std::countl_zero(first ^ last);
        int low = begin;
        int high = end - 1;
        // Finds the first entry with the bit set. The first entry lacks it and the last has it, so
        // neither side of the split is empty and the recursion ends.
        while (low < high) {
            const int probe = low + (high - low) / 2;
            if ((CodeOf(_order[probe]) >> bit) & 1u) {
                high = probe;
            } else {
                low = probe + 1;
            }
        }
        middle = low;
    }
    const int leftSize = Emit(begin, middle);
    const int rightSize = Emit(middle, end);
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[nodeIndex];
    const btQuantizedBvhNode& left = m_quantizedContiguousNodes[nodeIndex + 1];
    const btQuantizedBvhNode& right = m_quantizedContiguousNodes[nodeIndex + 1 + leftSize];
    // The children's boxes are quantized on the same grid, so their union needs no further
    // rounding.
    for (int axis = 0; axis < 3; ++axis) {
        node.m_quantizedAabbMin[axis] = std::min(left.m_quantizedAabbMin[axis], right.m_quantizedAabbMin[axis]);
        node.m_quantizedAabbMax[axis] = std::max(left.m_quantizedAabbMax[axis], right.m_quantizedAabbMax[axis]);
    }
    const int size = 1 + leftSize + rightSize;
    // The size tells the walk how many nodes to skip when a query misses this box: a node with two
    // leaves stores -3.
    node.m_escapeIndexOrTriangleIndex = -size;
    return size;
}

/// Bullet's mesh shape with bounds that can be replaced after a rebuild (they are fixed at construction in Bullet).
class TriangleMeshShape::BoundedShape final : public btBvhTriangleMeshShape {
public:
    // The flags ask for quantized bounds and stop Bullet from building a tree of its own; Rebuild
    // supplies one.
    explicit BoundedShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true, false) {}
    void SetLocalBounds(const btVector3& min, const btVector3& max) {
        m_localAabbMin = min;
        m_localAabbMax = max;
    }
};

// Registers only the memory layout of the single mesh part. Its counts and pointers are filled in
// by Rebuild.
TriangleMeshShape::TriangleMeshShape() {
    btIndexedMesh part;
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_vertexStride = sizeof(Vector3);
    _interface.addIndexedMesh(part, PHY_INTEGER);
}

// Defined here because destroying the owned BoundedShape needs its complete type.
TriangleMeshShape::~TriangleMeshShape() = default;

// Returns false for a mesh without triangles. The bounds, tree and shape are not updated in that
// case, so the caller must not query the shape.
bool TriangleMeshShape::Rebuild(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices,
                                const Vector3& scale) {
    _vertices.resize(vertices.size());
    std::transform(vertices.begin(), vertices.end(), _vertices.begin(),
                   [&scale](const Vector3& vertex) { return vertex * scale; });
    _indices.assign(indices.begin(), indices.end());
    // The product is negative when one or three axes are mirrored. A scale of (-1, -1, 1) gives a
    // positive product: it is a half turn, which keeps the winding.
    if (scale.x * scale.y * scale.z < 0.0f) {
        // A mirroring scale reverses every winding; swapping two corners keeps each face facing outwards.
        for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
            std::swap(_indices[i + 1], _indices[i + 2]);
        }
    }
    if (_indices.empty()) {
        return false;
    }
    _boundsMin = Vector3(std::numeric_limits<float>::max());
    _boundsMax = Vector3(-std::numeric_limits<float>::max());
    // Goes through the indices rather than the vertices, so a vertex no triangle uses cannot
    // enlarge the bounds.
    for (const std::uint32_t index : _indices) {
        _boundsMin = glm::min(_boundsMin, _vertices[index]);
        _boundsMax = glm::max(_boundsMax, _vertices[index]);
    }
    // Set again on each rebuild, since resizing the vectors may have moved their storage.
    btIndexedMesh& part = _interface.getIndexedMeshArray()[0];
    part.m_numTriangles = TriangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_indices.data());
    part.m_numVertices = static_cast<int>(_vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
    _interface.setPremadeAabb(ToBullet(_boundsMin), ToBullet(_boundsMax));
    _bvh.Rebuild(_vertices, _indices, ToBullet(_boundsMin), ToBullet(_boundsMax));
    // The shape is created once and then reused, so pointers to it stay good across later
    // rebuilds. Bullet does not take ownership of the tree it is given.
    if (!_shapeOwner) {
        _shapeOwner = std::make_unique<BoundedShape>(&_interface);
        _shapeOwner->setOptimizedBvh(&_bvh);
        _shape = _shapeOwner.get();
    }
    _shapeOwner->SetLocalBounds(ToBullet(_boundsMin), ToBullet(_boundsMax));
    return true;
}

// The result is not normalised: its length is twice the triangle's area. Corners (0, 0, 0), (2, 0,
// 0) and (0, 2, 0) give (0, 0, 4). A triangle without area gives zero.
Vector3 TriangleMeshShape::FaceNormal(int triangle) const {
    const Vector3& a = _vertices[_indices[3 * triangle]];
    const Vector3& b = _vertices[_indices[3 * triangle + 1]];
    const Vector3& c = _vertices[_indices[3 * triangle + 2]];
    return glm::cross(b - a, c - a);
}

std::optional<std::pair<float, Vector3>> TriangleMeshShape::Raycast(const Vector3& origin, const Vector3& direction,
                                                                    float maxDistance) {
    struct NearestFrontFace final : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;
        btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
            if (fraction < best) {
                best = fraction;
                bestNormal = normal;
            }
            // The returned fraction becomes Bullet's new limit, so triangles further along the ray
            // are dropped early.
            return best;
        }
        btScalar best = 1.0f;
        btVector3 bestNormal{0.0f, 0.0f, 0.0f};
    };
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * maxDistance);
    // Filtering back faces means a ray that starts inside a closed mesh passes out through it
    // without a hit.
    NearestFrontFace callback(from, to, btTriangleRaycastCallback::kF_FilterBackfaces);
    _shape->performRaycast(&callback, from, to);
    // The fraction starts at 1, so 1 means nothing was hit; a surface exactly at the maximum
    // distance counts as a miss.
    if (callback.best >= 1.0f) {
        return std::nullopt;
    }
    return std::pair{callback.best * maxDistance, FromBullet(callback.bestNormal)};
}

// Hands the visitor the corners of each triangle whose tree box overlaps the given box. Those
// boxes are rounded outwards, so a triangle slightly outside can turn up too, and visitors must do
// their own exact test.
template <class Visit>
void TriangleMeshShape::ForEachTriangleInBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    struct Adapter final : btTriangleCallback {
        explicit Adapter(Visit& visitor) : visitor(visitor) {}
        void processTriangle(btVector3* corners, int, int) override {
            visitor(FromBullet(corners[0]), FromBullet(corners[1]), FromBullet(corners[2]));
        }
        Visit& visitor;
    };
    Adapter adapter(visit);
    _shape->processAllTriangles(&adapter, ToBullet(min), ToBullet(max));
}

Vector3 TriangleMeshShape::ClosestPoint(const Vector3& point) {
    // Grow a search box around the point until it meets a triangle; then one more search within the best distance
    // found so far finds every triangle that could be nearer.
    const float span = glm::length(_boundsMax - _boundsMin);
    const float outside = glm::length(point - glm::clamp(point, _boundsMin, _boundsMax));
    // Starts a little past the nearest side of the bounds: with a span of 64 and a point 10
    // outside, the first reach is 11. The floor keeps the box from having no size when the mesh is
    // tiny.
    float reach = std::max(outside + span / 64.0f, 1e-3f);
    Vector3 best = point;
    float bestDistanceSquared = std::numeric_limits<float>::infinity();
    const auto consider = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 candidate = ClosestPointOnTriangle(point, a, b, c);
        const float distanceSquared = glm::dot(candidate - point, candidate - point);
        if (distanceSquared < bestDistanceSquared) {
            bestDistanceSquared = distanceSquared;
            best = candidate;
        }
    };
    while (bestDistanceSquared == std::numeric_limits<float>::infinity()) {
        ForEachTriangleInBox(point - Vector3(reach), point + Vector3(reach), consider);
        reach *= 2.0f;
        // Ends the doubling once the box is far larger than the mesh, with one last pass over the
        // full bounds, so the loop cannot run forever.
        if (reach > 4.0f * (span + outside) + 1.0f) {
            ForEachTriangleInBox(_boundsMin, _boundsMax, consider);
            break;
        }
    }
    if (bestDistanceSquared == std::numeric_limits<float>::infinity()) {
        return point;
    }
    const float bestDistance = std::sqrt(bestDistanceSquared);
    // The first triangle met need not be the nearest: one in a corner of the box can be up to 1.73
    // times the reach away, while a closer one lies just beyond a side. This box encloses the
    // sphere of the best distance, so anything nearer is visited.
    ForEachTriangleInBox(point - Vector3(bestDistance), point + Vector3(bestDistance), consider);
    return best;
}

bool TriangleMeshShape::TouchesSphere(const Vector3& center, float radius) {
    bool touches = false;
    ForEachTriangleInBox(center - Vector3(radius), center + Vector3(radius),
                         [&](const Vector3& a, const Vector3& b, const Vector3& c) {
                             // The walk does not stop at the first touch, so the flag spares the
                             // remaining triangles the exact test. That test is needed because the
                             // corners of the box reach beyond the sphere.
                             if (!touches) {
                                 const Vector3 nearest = ClosestPointOnTriangle(center, a, b, c);
                                 touches = glm::dot(nearest - center, nearest - center) <= radius * radius;
                             }
                         });
    return touches;
}

} // namespace engine::physics_detail
