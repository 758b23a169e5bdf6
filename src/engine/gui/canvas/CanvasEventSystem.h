#pragma once

#include "engine/gui/canvas/PointerInput.h"

#include <vector>

namespace engine::gui {

class Graphic;

/// Delivers pointer events to the canvases: each queued pointer event is hit-tested against the graphics that
/// are pointer targets (topmost canvas first, later siblings before earlier ones) and sent to the handlers of the
/// hit object (PointerHandlers.h). A pointer that went down keeps its handlers until it goes up: its drags and its
/// release go to the object it pressed, wherever it moves. Several pointers are tracked at once by id.
class CanvasEventSystem {
public:
    /// Queues a pointer event for the next delivery.
    static void QueuePointer(const PointerInput& input);
    /// Delivers the queued events in order (the frame hook calls it at FramePhase::InputUpdate).
    static void Process();
    /// The topmost pointer-target graphic under a screen point, or null.
    static Graphic* Raycast(Vector2 screenPoint);
    /// Ids of the pointers currently down.
    static std::vector<int> PressedPointers();
    /// Forgets queued events and pointer state without telling handlers (start-up reset and tests).
    static void Reset();
};

} // namespace engine::gui
