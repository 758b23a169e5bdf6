/*
 * Finds the object's mesh through a cached MeshFilter and uses it for both the world bounds and
 * the draws. Without a filter or a mesh, the bounds shrink to the object's position and nothing is
 * drawn.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>

namespace engine {

const MeshFilter* MeshRenderer::Filter() const {
    const GameObject& object = GetGameObject();
    // A missing filter is cached as null too. A mesh swapped inside the filter needs no new
    // lookup, because callers read the mesh from the filter each time.
    if (_filterRevision != object.ComponentsRevision()) {
        _filter = object.GetComponent<MeshFilter>();
        _filterRevision = object.ComponentsRevision();
    }
    return _filter;
}

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = Filter();
    if (filter == nullptr || !filter->SharedMesh()) {
        return Bounds{GetTransform().Position(), Vec3::Zero};
    }
    return TransformBounds(filter->SharedMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawList& list) {
    const MeshFilter* filter = Filter();
    if (filter == nullptr || !filter->SharedMesh()) {
        return;
    }
    const Mesh& mesh = *filter->SharedMesh();
    AddMeshDraws(list, mesh);
}

} // namespace engine
