#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// What the renderer did in one frame (the null renderer counts the same as the GPU one, so tests can assert
/// what would be drawn).
struct RenderStats {
    /// Scene draw calls issued to the device in camera passes (each instanced call counts once).
    int drawCalls = 0;
    /// Instances those draw calls drew (a plain draw is one instance; indirect draws count 0, their count is on
    /// the GPU).
    int instances = 0;
    /// Triangles those draw calls drew: the sub-mesh's triangles times its instances (indirect draws add none).
    long long triangles = 0;
    /// Indirect draw calls among `drawCalls`.
    int indirectDrawCalls = 0;
    /// Draw calls into shadow maps, and the triangles they drew.
    int shadowDrawCalls = 0;
    long long shadowTriangles = 0;
    /// Full-screen passes (blits, post-processing).
    int fullScreenPasses = 0;
    int computeDispatches = 0;
    /// Camera renders.
    int cameras = 0;
    /// Calls of the Graphics draw functions, and the instances they asked for, whether drawn or culled.
    int submittedDraws = 0;
    int submittedInstances = 0;
    /// Bytes the CPU handed to device memory: instance data the Graphics draws copied, and graphics buffer writes.
    std::size_t uploadedBytes = 0;
    /// Bytes of the meshes drawn for the first time since their geometry changed (the device uploads them again).
    std::size_t uploadedMeshBytes = 0;

    /// One line of the figures a frame budget speaks of, e.g. "draw calls 12, instances 340, triangles 51,200,
    /// shadow triangles 0, uploaded 1,024 bytes + meshes 0 bytes".
    std::string Summary() const;
};

} // namespace engine
