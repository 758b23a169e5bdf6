#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

class MeshFilter;

/// Draws the mesh of the object's MeshFilter at the object's transform, sub-mesh n with material n. Equal
/// meshes with equal materials and no property block are drawn together in instanced calls.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    /// The mesh's bounds carried into the world; an empty box at the object without a mesh.
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    /// The object's mesh filter, looked up again only after the object's components change.
    const MeshFilter* Filter() const;

    mutable const MeshFilter* _filter = nullptr;
    mutable std::uint32_t _filterRevision = 0;
};

} // namespace engine
