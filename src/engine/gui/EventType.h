#pragma once

namespace engine::gui {

/// What an interface event is. Layout and Repaint are the passes every frame ends with; the rest carry input.
/// Used is what an event reads as after a control consumed it; the values are stable.
enum class EventType : int {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,
    Used = 12,
};

} // namespace engine::gui
