#pragma once

// Engine-internal: the counters behind RenderSystem::FrameStats.

#include "engine/render/RenderStats.h"

namespace engine {

class RenderStatsCounter {
public:
    static void CountDraw(int instances, bool indirect);
    static void CountShadowDraw();
    static void CountFullScreenPass();
    static void CountDispatch();
    static void CountCamera();
    static void CountSubmission(int instances);
    static void CountUpload(std::size_t bytes);
    /// Ends the frame: the current counts become the last frame's and start again from zero.
    static void EndFrame();
    static const RenderStats& Current();
    static const RenderStats& Last();
    static void Reset();
};

} // namespace engine
