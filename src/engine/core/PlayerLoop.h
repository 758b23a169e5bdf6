#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace engine {

/// Points of the frame where engine services hook their work (components have their own callbacks).
enum class FramePhase {
    PollEvents = 0,       // platform events (window, keyboard, mouse, pads, touch)
    InputUpdate = 1,      // raw device state
    AfterInputUpdate = 2, // the action snapshot
    Loading = 3,          // after scene loads advanced: asynchronous resource requests
    FixedUpdate = 4,      // after the components' FixedUpdate, once per fixed step: the physics step
    Update = 5,           // after the components' Update
    LateUpdate = 6,       // after the components' LateUpdate
    AfterAllUpdates = 7,  // once every update of the frame is done
    Render = 8,           // cameras
    Gui = 9,              // GUI passes: one per input event, then layout and repaint
    Present = 10,         // swap buffers
};

/// The frame loop: poll events, update raw devices, after-input hooks, scene loads, fixed steps, Update,
/// routines, LateUpdate, after-all-updates hooks, render, GUI, present, then the deferred destructions.
class PlayerLoop {
public:
    /// Runs `hook` at `phase` of every frame while the returned subscription lives; hooks of one phase run in
    /// the order they were added.
    static Subscription AddHook(FramePhase phase, std::function<void()> hook);
    /// Runs one frame that took `realSeconds` of wall time (tests pass a fixed step).
    static void RunFrame(double realSeconds);
    /// Runs `count` frames of `realSeconds` each.
    static void RunFrames(int count, double realSeconds);
};

} // namespace engine
