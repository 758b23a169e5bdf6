#pragma once

#include "engine/gui/Event.h"

#include <functional>

namespace engine::gui {

class GuiDrawList;
class GuiRenderer;
class RecordingGuiRenderer;

/// The interface's life and frame: the back end that draws it (OpenGL on the open window, else the recording back
/// end), the platform events it turns into interface and pointer events, and its frame hooks:
///  - FramePhase::InputUpdate: pointer events of the retained canvases are delivered (before any Update reads
///    the touch state they set);
///  - FramePhase::Gui: one GUI pass per queued input event, then Layout and Repaint, each calling every
///    component's OnGUI; then the canvases and the Repaint's geometry are drawn, canvases first (by sorting order)
///    and the immediate-mode GUI on top.
class GuiSystem {
public:
    /// Starts with the GL back end when a window is open, else as StartHeadless. Returns false (and logs why) when
    /// the window's context cannot run the GL back end; the recording back end is used then.
    static bool Start();
    /// Starts with the recording back end and no platform events (headless runs and tests).
    static void StartHeadless();
    /// Stops the hooks and drops the back end.
    static void Shutdown();
    static bool IsRunning();

    /// The back end in use; throws std::logic_error when not running.
    static GuiRenderer& Renderer();
    /// The recording back end when it is the one in use, else null.
    static RecordingGuiRenderer* Recorder();

    /// Queues an interface event for the next Gui phase (scripted input; the platform layer queues its own).
    /// Events without a position take the last pointer position.
    static void QueueEvent(Event event);
    /// Where the pointer was last seen, in screen pixels (origin top-left).
    static Vector2 PointerPosition();

    /// The Gui phase (the frame hook calls it): passes, drawing, submission.
    static void RunGuiPhase();
    /// One GUI pass of `event` through `onGui`; geometry of a Repaint pass goes to `target` (may be null).
    static void RunPass(Event& event, const std::function<void()>& onGui, GuiDrawList* target);
    /// A frame's two passes of `onGui` with the pointer at `pointer` (screen pixels): the layout, then the repaint
    /// recorded into `target`, which is cleared first.
    static void RunDrawPasses(const std::function<void()>& onGui, GuiDrawList& target, Vector2 pointer);

    /// Teaches Resources to load fonts. Safe to call again.
    static void RegisterResourceLoaders();
    /// Shuts down and clears every static of the interface: GUI state, fonts, canvases and their pointers
    /// (start-up reset and tests). Fonts stay loadable by path, so start-up steps that run before the interface
    /// starts (the touch layer's labels) get their fonts.
    static void Reset();
};

} // namespace engine::gui
