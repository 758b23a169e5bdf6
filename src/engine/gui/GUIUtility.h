#pragma once

#include "engine/gui/FocusType.h"
#include "engine/math/Rect.h"

namespace engine::gui {

/// Control identity and the transforms between GUI space and the screen.
class GUIUtility {
public:
    /// A new control id for this pass: ids follow the order of the calls, so a control drawn in every pass of a
    /// frame keeps its id. Keyboard controls also take the name set by GUI::SetNextControlName.
    static int GetControlID(FocusType focus, const Rect& position = Rect{});
    /// The control being pressed or dragged (0: none); it receives the mouse until it releases it.
    static int hotControl();
    static void setHotControl(int id);
    /// The control with keyboard focus (0: none).
    static int keyboardControl();
    static void setKeyboardControl(int id);

    /// A point of the current GUI space in screen pixels (origin top-left), and back.
    static Vector2 GUIToScreenPoint(Vector2 guiPoint);
    static Vector2 ScreenToGUIPoint(Vector2 screenPoint);
    /// The screen bounds of a rectangle of the current GUI space.
    static Rect GUIToScreenRect(const Rect& guiRect);
    /// Multiplies GUI::matrix() so that what follows is scaled about `pivot` (current GUI space).
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
    /// Multiplies GUI::matrix() so that what follows turns about `pivot` by `angleDegrees` (clockwise on screen).
    static void RotateAroundPivot(float angleDegrees, Vector2 pivot);
};

} // namespace engine::gui
