#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->SharedMesh()) {
        return Bounds{GetTransform().Position(), Vec3::Zero};
    }
    return TransformBounds(filter->SharedMesh()->GetBounds(), GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawList& list) {
    const MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->SharedMesh()) {
        return;
    }
    const Mesh& mesh = *filter->SharedMesh();
    AddMeshDraws(list, mesh);
}

} // namespace engine
