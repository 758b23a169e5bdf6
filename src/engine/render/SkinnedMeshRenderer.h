#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Draws a mesh deformed by its blend shapes: each shape's offsets are added to the positions and normals in
/// proportion to its weight (0 = none, 100 = full; other values extrapolate). The blended copy is rebuilt only
/// when a weight or the mesh changed.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// Throws std::out_of_range for an index outside the mesh's blend shapes.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    /// By blend-shape name; returns false (changing nothing) when the mesh has no shape of that name.
    bool SetBlendShapeWeight(std::string_view name, float weight);

    /// The mesh as drawn now (the blended copy, or the shared mesh when every weight is 0).
    const Mesh* DrawnMesh();

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<float> _weights;
    Mesh _blended;
    std::uint64_t _blendedRevision = 0;
    bool _dirty = true;
};

} // namespace engine
