#pragma once

// Engine-internal: the Graphics draws of the current frame, waiting for the cameras that render it.

#include "engine/render/DrawList.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

#include <memory>

namespace engine {

class Camera;
class MaterialPropertyBlock;

struct QueuedDraw {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<GraphicsBuffer> indirectArguments;
    /// Keeps the buffer that `matrices` reads from alive until the frame is drawn.
    std::shared_ptr<GraphicsBuffer> instanceBuffer;
    std::size_t indirectOffsetBytes = 0;
    int subMesh = 0;
    int layer = 0;
    /// Only compared, never followed: the draw is for this camera alone (null: for every camera).
    const Camera* camera = nullptr;
    Bounds worldBounds;
    bool hasBounds = false;
    ShadowCastingMode shadowCasting = ShadowCastingMode::On;
    bool receiveShadows = true;
    Matrix4x4 matrix{1.0f};
    InstanceSpan matrices;
    InstanceSpan colors;
};

class FrameDrawQueue {
public:
    /// Keeps `draw` (and a copy of `properties`) for the cameras of this frame; dropped when the renderer is not
    /// running, since no camera would draw it.
    static void Push(QueuedDraw draw, const MaterialPropertyBlock* properties);
    /// Adds the queued draws meant for the list's camera and on layers in its culling mask.
    static void AddTo(DrawList& list);
    /// Forgets every queued draw (the end of each rendered frame).
    static void Clear();
};

} // namespace engine
