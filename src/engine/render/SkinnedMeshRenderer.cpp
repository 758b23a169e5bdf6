/*
 * Blends a mesh on the CPU and hands the result to the draw list. Setting a mesh or changing a
 * weight marks the blended copy stale, and DrawnMesh, called by CollectDraws, rebuilds it on
 * demand. WorldBounds is const and rebuilds nothing, so its answer depends on whether DrawnMesh
 * has run since the last change.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // A new mesh starts with its weights at 0; a null mesh leaves none, so every index is then out
    // of range.
    _weights.assign(_mesh ? static_cast<std::size_t>(_mesh->BlendShapeCount()) : 0, 0.0f);
    _dirty = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _weights.size()) {
        throw std::out_of_range("Blend shape index outside the mesh's blend shapes.");
    }
    return _weights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // The mesh's shape count may have changed since SetSharedMesh, so the list is brought to the
    // current count, new entries at 0, before the index is checked.
    if (_mesh && _weights.size() != static_cast<std::size_t>(_mesh->BlendShapeCount())) {
        _weights.resize(static_cast<std::size_t>(_mesh->BlendShapeCount()), 0.0f);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _weights.size()) {
        throw std::out_of_range("Blend shape index outside the mesh's blend shapes.");
    }
    if (_weights[static_cast<std::size_t>(index)] != weight) {
        _weights[static_cast<std::size_t>(index)] = weight;
        _dirty = true;
    }
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    const int index = _mesh ? _mesh->GetBlendShapeIndex(name) : -1;
    if (index < 0) {
        return false;
    }
    SetBlendShapeWeight(index, weight);
    return true;
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() {
    if (!_mesh) {
        return nullptr;
    }
    if (std::all_of(_weights.begin(), _weights.end(), [](float weight) { return weight == 0.0f; })) {
        return _mesh.get();
    }
    // The revision catches edits to the shared mesh itself, which do not set _dirty here.
    if (_dirty || _blendedRevision != _mesh->Revision()) {
        _blended = *_mesh;
        std::vector<Vector3> vertices = _mesh->Vertices();
        std::vector<Vector3> normals = _mesh->Normals();
        const int shapes = std::min(_mesh->BlendShapeCount(), static_cast<int>(_weights.size()));
        for (int s = 0; s < shapes; ++s) {
            // Weights are percentages: 50 gives t = 0.5, and 150 gives 1.5, which overshoots the
            // shape.
            const float t = _weights[static_cast<std::size_t>(s)] / 100.0f;
            if (t == 0.0f) {
                continue;
            }
            const BlendShape& shape = _mesh->GetBlendShape(s);
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                // A shape needs a position delta for each vertex, while its normal deltas may be
                // missing altogether.
                vertices[v] += shape.deltaVertices[v] * t;
                if (!normals.empty() && !shape.deltaNormals.empty()) {
                    normals[v] += shape.deltaNormals[v] * t;
                }
            }
        }
        // Adding offsets changes the length of the normals, so they are made unit length again
        // once the shapes are summed.
        for (Vector3& normal : normals) {
            normal = Vec3::Normalize(normal);
        }
        _blended.MarkDynamic();
        _blended.SetVertices(std::move(vertices));
        _blended.SetNormals(std::move(normals));
        _blended.RecalculateBounds();
        _blendedRevision = _mesh->Revision();
        _dirty = false;
    }
    return &_blended;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    // DrawnMesh does not clear _dirty when every weight is 0, so the shared mesh's bounds serve
    // then. Without a mesh the result is a zero-size box at the object.
    const Mesh* mesh = _dirty || !_mesh ? _mesh.get() : &_blended;
    if (mesh == nullptr) {
        return Bounds{GetTransform().Position(), Vec3::Zero};
    }
    return TransformBounds(mesh->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void SkinnedMeshRenderer::CollectDraws(DrawList& list) {
    const Mesh* mesh = DrawnMesh();
    if (mesh == nullptr) {
        return;
    }
    AddMeshDraws(list, *mesh);
}

} // namespace engine
