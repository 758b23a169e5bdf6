#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One part of a mesh's index list, drawn with one material: triangles whose indices, plus `baseVertex`,
/// refer to the mesh's vertices. `bounds` is the part's local box.
struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
    int baseVertex = 0;
    Bounds bounds;
};

/// A named blend shape: offsets added to the positions and normals at full weight (100).
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

/// Triangle geometry: positions, optional normals, texture coordinates and colours per vertex, 32-bit indices
/// split into sub-meshes (one per material), local bounds and blend shapes. Meshes made in code may change every
/// frame (mark them dynamic); the device uploads a mesh again after each change.
/// Front faces wind clockwise as seen from in front (the left-handed world's convention).
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    /// A copy with its own device objects.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UVs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    /// Replaces the positions. Per-vertex arrays of another length are dropped, and indices must be set again
    /// when the count changes.
    void SetVertices(std::vector<Vector3> vertices);
    /// Per-vertex arrays: empty, or one entry per vertex; throws std::invalid_argument otherwise.
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    /// Colours reach shaders with 8 bits per channel (values above 1 saturate).
    void SetColors(std::vector<Color> colors);

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    /// Grows or shrinks the sub-mesh list; new sub-meshes are empty.
    void SetSubMeshCount(int count);
    /// Sets the triangles of `subMesh` (three indices each, 32 bits, relative to `baseVertex`) and, with
    /// `calculateBounds`, recomputes the bounds. Throws std::invalid_argument when the count is not a multiple of
    /// three or an index (plus `baseVertex`) is not a vertex, std::out_of_range for a sub-mesh outside the list.
    void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0, bool calculateBounds = true,
                      int baseVertex = 0);
    /// The triangles of `subMesh` (relative to its base vertex).
    std::span<const std::uint32_t> GetTriangles(int subMesh = 0) const;
    const SubMeshDescriptor& GetSubMesh(int subMesh) const;
    /// Every sub-mesh's indices one after the other (the device's index buffer).
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    /// Local bounds: computed from the vertices by RecalculateBounds (and SetTriangles), or set explicitly.
    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    /// Smooth normals from the triangles: each vertex gets the normalised sum of its faces' normals.
    void RecalculateNormals();

    /// A hint that the mesh changes often; the device then streams it.
    void MarkDynamic() { _dynamic = true; }
    bool IsDynamic() const { return _dynamic; }

    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    /// Adds a blend shape. Throws std::invalid_argument when the offsets are not one per vertex (normal offsets may
    /// be empty) or the name is taken.
    void AddBlendShapeFrame(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals);
    /// The index of the blend shape `name`, or -1.
    int GetBlendShapeIndex(std::string_view name) const;
    /// Throws std::out_of_range for an index outside the list.
    const BlendShape& GetBlendShape(int index) const;
    void ClearBlendShapes() { _blendShapes.clear(); }

    /// Removes all vertices, indices and blend shapes; one empty sub-mesh remains.
    void Clear();

    /// Identity of the mesh's device buffers.
    std::uint64_t GpuId() const { return _gpuId; }
    /// Grows with every change of the geometry.
    std::uint64_t Revision() const { return _revision; }

private:
    friend class RenderStatsCounter;

    void Touch() { ++_revision; }
    void RebuildIndices();

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::vector<std::uint32_t>> _subMeshIndices;
    std::vector<SubMeshDescriptor> _subMeshes;
    std::vector<std::uint32_t> _indices;
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds;
    bool _dynamic = false;
    std::uint64_t _gpuId;
    std::uint64_t _revision = 1;
    /// The frame statistics' note of the revision last counted as uploaded and of the statistics' reset it was
    /// counted after, kept here so that counting a draw reads nothing but the mesh.
    mutable std::uint64_t _countedRevision = 0;
    mutable std::uint64_t _countedReset = 0;
};

} // namespace engine
