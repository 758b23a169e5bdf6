/*
 * Keeps a mesh's vertex data, its per-sub-mesh index lists and one joined index list consistent
 * with each other. Positions come first, because the other setters check their input against the
 * current vertex count. Changes to sub-mesh indices go through RebuildIndices, which lays the
 * lists end to end again. The geometry setters here finish by raising the revision, while the
 * device id stays with the object for its whole life.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GpuResource.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace engine {
namespace {

// An empty array passes because these attributes are optional.
template <class T> void CheckPerVertex(const std::vector<T>& values, std::size_t vertexCount) {
    if (!values.empty() && values.size() != vertexCount) {
        throw std::invalid_argument("Per-vertex mesh data needs one entry per vertex.");
    }
}

template <class T> void DropIfMismatched(std::vector<T>& values, std::size_t vertexCount) {
    if (values.size() != vertexCount) {
        values.clear();
    }
}

Bounds BoundsOf(const std::vector<Vector3>& vertices, std::span<const std::uint32_t> indices, int baseVertex) {
    if (indices.empty()) {
        return Bounds{};
    }
    // The box starts at the first indexed vertex with no size, so the origin is not drawn into it.
    // The indices must already be checked against the vertices.
    Bounds bounds{vertices[indices.front() + baseVertex], Vec3::Zero};
    for (std::uint32_t index : indices) {
        bounds.Encapsulate(vertices[index + baseVertex]);
    }
    return bounds;
}

} // namespace

Mesh::Mesh() : Mesh(std::string()) {}

// The two sub-mesh lists start with one entry each and must keep equal lengths, because
// RebuildIndices walks both with one index.
Mesh::Mesh(std::string name) : _name(std::move(name)), _subMeshIndices(1), _subMeshes(1), _gpuId(NewGpuId()) {}

// Delegating to the name constructor gives the copy a fresh device id before the assignment fills
// in the geometry.
Mesh::Mesh(const Mesh& other) : Mesh(other._name) {
    *this = other;
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        // Everything but the device identity, which stays this mesh's own.
        _name = other._name;
        _vertices = other._vertices;
        _normals = other._normals;
        _uvs = other._uvs;
        _colors = other._colors;
        _subMeshIndices = other._subMeshIndices;
        _subMeshes = other._subMeshes;
        _indices = other._indices;
        _blendShapes = other._blendShapes;
        _bounds = other._bounds;
        _dynamic = other._dynamic;
        // The revision is raised, not copied: the device id is unchanged, so only a new revision
        // shows that the contents differ.
        Touch();
    }
    return *this;
}

Mesh::~Mesh() {
    // Copies have ids of their own, so giving this one up does not touch them.
    ForgetGpuResource(_gpuId);
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Must be compared before the move below replaces the old positions.
    const bool countChanged = vertices.size() != _vertices.size();
    _vertices = std::move(vertices);
    DropIfMismatched(_normals, _vertices.size());
    DropIfMismatched(_uvs, _vertices.size());
    DropIfMismatched(_colors, _vertices.size());
    // With another vertex count the old indices could point past the end and blend shape offsets
    // would no longer match, so both go. The number of sub-meshes stays. With an equal count
    // everything is kept, which lets a mesh be deformed without setting its triangles again. The
    // mesh bounds are not recomputed in either case.
    if (countChanged) {
        for (auto& indices : _subMeshIndices) {
            indices.clear();
        }
        for (SubMeshDescriptor& subMesh : _subMeshes) {
            subMesh = SubMeshDescriptor{};
        }
        _blendShapes.clear();
        RebuildIndices();
    }
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    // Checked before the move, so a refused array leaves the current normals and the revision as
    // they were.
    CheckPerVertex(normals, _vertices.size());
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    CheckPerVertex(uvs, _vertices.size());
    _uvs = std::move(uvs);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckPerVertex(colors, _vertices.size());
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        throw std::invalid_argument("A mesh has at least one sub-mesh.");
    }
    // Shrinking drops the sub-meshes at the end together with their indices; the mesh bounds stay
    // as they are.
    _subMeshIndices.resize(static_cast<std::size_t>(count));
    _subMeshes.resize(static_cast<std::size_t>(count));
    RebuildIndices();
    Touch();
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh, bool calculateBounds, int baseVertex) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw std::out_of_range("Sub-mesh index outside the mesh's sub-meshes.");
    }
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Triangles need three indices each.");
    }
    for (std::uint32_t index : indices) {
        // The base is added before comparing: with 4 vertices and a base of 2, index 1 is accepted
        // and index 2 is refused. The whole list is checked before anything is written, so a throw
        // leaves the mesh unchanged.
        if (baseVertex < 0 || static_cast<std::size_t>(index) + baseVertex >= _vertices.size()) {
            throw std::invalid_argument("Mesh indices must refer to existing vertices.");
        }
    }
    // Indices are stored without the base vertex added; users of the list must add it themselves,
    // as RecalculateNormals does.
    _subMeshIndices[static_cast<std::size_t>(subMesh)].assign(indices.begin(), indices.end());
    SubMeshDescriptor& descriptor = _subMeshes[static_cast<std::size_t>(subMesh)];
    descriptor.baseVertex = baseVertex;
    descriptor.bounds = BoundsOf(_vertices, indices, baseVertex);
    RebuildIndices();
    if (calculateBounds) {
        RecalculateBounds();
    }
    Touch();
}

std::span<const std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw std::out_of_range("Sub-mesh index outside the mesh's sub-meshes.");
    }
    return _subMeshIndices[static_cast<std::size_t>(subMesh)];
}

const SubMeshDescriptor& Mesh::GetSubMesh(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw std::out_of_range("Sub-mesh index outside the mesh's sub-meshes.");
    }
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

// Each start is the length of the joined list so far: sub-meshes of 6 and 3 indices get starts 0
// and 6. Base vertices and sub-mesh bounds are left alone.
void Mesh::RebuildIndices() {
    _indices.clear();
    for (std::size_t i = 0; i < _subMeshIndices.size(); ++i) {
        _subMeshes[i].indexStart = static_cast<int>(_indices.size());
        _subMeshes[i].indexCount = static_cast<int>(_subMeshIndices[i].size());
        _indices.insert(_indices.end(), _subMeshIndices[i].begin(), _subMeshIndices[i].end());
    }
}

void Mesh::SetBounds(const Bounds& bounds) {
    _bounds = bounds;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds{};
    } else {
        _bounds = Bounds{_vertices.front(), Vec3::Zero};
        // Covers every vertex, including those no triangle uses, so this box can be larger than
        // the sub-mesh boxes together.
        for (const Vector3& vertex : _vertices) {
            _bounds.Encapsulate(vertex);
        }
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vec3::Zero);
    for (std::size_t s = 0; s < _subMeshIndices.size(); ++s) {
        const auto& indices = _subMeshIndices[s];
        const auto base = static_cast<std::uint32_t>(_subMeshes[s].baseVertex);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t a = indices[i] + base;
            const std::uint32_t b = indices[i + 1] + base;
            const std::uint32_t c = indices[i + 2] + base;
            // Clockwise front faces: (b - a) x (c - a) points out of the front (area-weighted).
            const Vector3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            // Sums run across all sub-meshes, so a vertex index shared by two of them is smoothed
            // over the seam. Vertices that merely have equal positions are summed separately and
            // keep a hard edge.
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vector3& normal : normals) {
        // Normalising waits until all faces are added; doing it earlier would lose the area
        // weighting.
        normal = Vec3::Normalize(normal);
    }
    _normals = std::move(normals);
    Touch();
}

void Mesh::AddBlendShapeFrame(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals) {
    if (deltaVertices.size() != _vertices.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != _vertices.size())) {
        throw std::invalid_argument("Blend shape offsets need one entry per vertex.");
    }
    // The lookup returns the first match, so a second shape of the same name could not be found by
    // name.
    if (GetBlendShapeIndex(name) >= 0) {
        throw std::invalid_argument("Blend shape names must be unique within a mesh.");
    }
    _blendShapes.push_back(BlendShape{std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    Touch();
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _blendShapes.size(); ++i) {
        if (_blendShapes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const BlendShape& Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        throw std::out_of_range("Blend shape index outside the mesh's blend shapes.");
    }
    return _blendShapes[static_cast<std::size_t>(index)];
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    // One empty sub-mesh is kept so that SetTriangles works with its default index straight
    // afterwards. The name, the dynamic mark and the device id also survive.
    _subMeshIndices.assign(1, {});
    _subMeshes.assign(1, SubMeshDescriptor{});
    _indices.clear();
    _blendShapes.clear();
    _bounds = Bounds{};
    Touch();
}

} // namespace engine
