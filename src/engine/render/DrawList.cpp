#include "engine/render/DrawList.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix) {
    const Vector3 center = Vector3{matrix * Vector4{local.center, 1.0f}};
    Vector3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(Vector3{matrix[axis]}) * local.extents[axis];
    }
    return Bounds{center, extents};
}

DrawList::DrawList(const Camera& camera) : _camera(camera), _cameraPosition(camera.GetTransform().Position()) {}

void DrawList::KeepOnlyInView(const FrustumPlanes& planes) {
    _view = planes;
}

void DrawList::Add(DrawItem item) {
    if (item.mesh == nullptr || item.material == nullptr || item.subMesh < 0 ||
        item.subMesh >= item.mesh->SubMeshCount() || item.mesh->GetSubMesh(item.subMesh).indexCount == 0) {
        return;
    }
    if (_view && (item.shadowCasting == ShadowCastingMode::ShadowsOnly ||
                  (item.hasBounds && !Frustum::TestPlanesAABB(*_view, item.worldBounds)))) {
        return;
    }
    item.state = item.material->ResolveRenderState();
    const Vector3 offset = item.worldBounds.center - _cameraPosition;
    item.viewDistance = glm::dot(offset, offset);
    _items.push_back(item);
}

void DrawList::AddMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& objectToWorld,
                       const PropertySheet* properties, ShadowCastingMode shadows, bool receiveShadows) {
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount()) {
        return;
    }
    DrawItem item;
    item.mesh = &mesh;
    item.subMesh = subMesh;
    item.material = &material;
    item.properties = properties;
    item.matrix = objectToWorld;
    item.shadowCasting = shadows;
    item.receiveShadows = receiveShadows;
    item.worldBounds = TransformBounds(mesh.GetBounds(), objectToWorld);
    Add(item);
}

} // namespace engine
