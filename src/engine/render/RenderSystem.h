#pragma once

#include "engine/render/RenderStats.h"

namespace engine {

/// The renderer's life: which device draws (OpenGL 4.5 on the open window, else the null renderer) and the frame
/// hook that renders every enabled camera at FramePhase::Render, in depth order. Until it starts, Graphics draws
/// are counted and dropped.
class RenderSystem {
public:
    /// Starts rendering with the window's GL context when a window is open, else with the null renderer. Returns
    /// false (and logs why) when the window's context cannot run the renderer; rendering then runs on the null
    /// renderer.
    static bool Start();
    /// Starts with the null renderer (headless runs and tests), whatever windows exist.
    static void StartHeadless();
    /// Stops the frame hook and frees the device's objects.
    static void Shutdown();
    static bool IsRunning();
    /// True while the null renderer draws.
    static bool IsHeadless();

    /// Renders the frame: prepares effect renderers once, renders every enabled camera by depth, clears the
    /// window when no camera drew to it, then forgets the frame's Graphics draws. The frame hook calls it.
    static void RenderFrame();

    /// Counts of the frame being rendered, and of the last finished one.
    static const RenderStats& FrameStats();
    static const RenderStats& LastFrameStats();

    /// The window's drawable size (or the virtual window's when headless).
    static int ScreenWidth();
    static int ScreenHeight();

    /// Teaches Resources to load shaders (".glsl"), compute shaders (".comp") and textures (".png", ".jpg"). Safe to
    /// call again.
    static void RegisterResourceLoaders();
    /// Shuts down and clears the renderer's static state: render settings, pipeline settings, global shader values,
    /// pooled targets, counters (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
