#pragma once

// Engine-internal: the draws one camera render collects from renderers and the Graphics queue, before culling,
// sorting and instance batching.

#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <vector>

namespace engine {

class Camera;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const PropertySheet* properties = nullptr;
    /// The object-to-world matrix of a single-instance draw (when `matrices.count` is 0).
    Matrix4x4 matrix{1.0f};
    /// Instances already in device memory (instanced Graphics draws).
    InstanceSpan matrices;
    InstanceSpan colors;
    const GraphicsBuffer* indirectArguments = nullptr;
    std::size_t indirectOffsetBytes = 0;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// World box for culling; items without one are never culled.
    Bounds worldBounds;
    bool hasBounds = true;
    MaterialRenderState state;
    /// Squared distance from the camera to the box centre (transparent sorting).
    float viewDistance = 0.0f;

    /// A single-instance draw without overrides, which may be merged with equal neighbours into one instanced draw.
    bool IsMergeable() const { return matrices.count == 0 && indirectArguments == nullptr && properties == nullptr; }
};

class DrawList {
public:
    explicit DrawList(const Camera& camera);

    const Camera& GetCamera() const { return _camera; }
    const Vector3& CameraPosition() const { return _cameraPosition; }

    /// From now on keeps only the draws a camera with these planes shows: none that only casts shadows and none
    /// whose box lies outside (for a camera whose draws nothing else reads).
    void KeepOnlyInView(const FrustumPlanes& planes);
    /// Adds a draw; items without a mesh, a material or triangles in their sub-mesh are skipped, and so are those
    /// out of view after `KeepOnlyInView`.
    void Add(DrawItem item);
    /// A single-instance draw of one sub-mesh; the world box comes from the mesh's bounds.
    void AddMesh(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& objectToWorld,
                 const PropertySheet* properties, ShadowCastingMode shadows, bool receiveShadows);

    std::vector<DrawItem>& Items() { return _items; }

private:
    const Camera& _camera;
    Vector3 _cameraPosition;
    std::optional<FrustumPlanes> _view;
    std::vector<DrawItem> _items;
};

/// The world box of a local box carried by `matrix` (centre moved, extents by the absolute linear part).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

} // namespace engine
