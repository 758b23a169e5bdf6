#pragma once

// Engine-internal: the counters behind RenderSystem::FrameStats.

#include "engine/render/RenderStats.h"

#include <cstdint>

namespace engine {

class Mesh;

class RenderStatsCounter {
public:
    static void CountDraw(int instances, long long triangles, bool indirect);
    static void CountShadowDraw(long long triangles);
    static void CountFullScreenPass();
    static void CountDispatch();
    static void CountCamera();
    static void CountSubmission(int instances);
    static void CountUpload(std::size_t bytes);
    /// Bytes a mesh's vertex takes in device memory (position, normal, uv, 8-bit colour).
    static constexpr std::size_t PackedVertexBytes = 36;
    /// A draw of `mesh`: the first draw after a change of its geometry uploads it again, and counts its bytes.
    static void CountMeshDraw(const Mesh& mesh);
    /// Ends the frame: the current counts become the last frame's and start again from zero.
    static void EndFrame();
    static const RenderStats& Current();
    static const RenderStats& Last();
    static void Reset();
};

} // namespace engine
