#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <map>
#include <string>
#include <string_view>

namespace velmora {

/// The phone touch layer's static touch state: per action name the frame of the last press and release and a hold
/// count, the joystick vector and this frame's look drag. The input layer folds it into its queries, so gameplay
/// code never asks the touch layer for actions; the heads-up display asks it for pointer ownership and the bag dock.
/// Frames are the engine's frame count. While no touch layer is installed (every desktop run) `Active` is false and
/// every query answers false or zero. Main thread only.
class MobileControls {
public:
    /// True while the touch layer exists.
    static bool Active();
    /// The joystick after its dead zone, length at most 1; zero while inactive.
    static engine::Vector2 Move();
    /// The look drag of this frame in look units; zero while inactive or when nothing was dragged this frame.
    static engine::Vector2 Look();
    /// True in the frame in which the action's first hold began.
    static bool Pressed(std::string_view action);
    /// True in the frame in which the action's last hold ended (or a clear released it).
    static bool Released(std::string_view action);
    /// True while at least one pointer holds the action.
    static bool Held(std::string_view action);

    /// One more pointer holds the action (only while active); the first one stamps a press.
    static void Down(std::string_view action);
    /// One pointer less holds the action; the last one stamps a release. Not gated by `Active`.
    static void Up(std::string_view action);
    /// Sets the joystick from a raw value (longer than 1 is clamped) through its radial dead zone of 0.08.
    static void SetMove(engine::Vector2 value);
    /// Adds a look drag of `pixels` for this frame, scaled by 140 per screen height and "mobile.lookSensitivity".
    static void AddLook(engine::Vector2 pixels);
    /// Releases every hold (stamping releases this frame) and zeroes the joystick and the look drag.
    static void Clear();

    /// True when a touch control took a pointer event this frame.
    static bool GuiPointerConsumed();
    /// Marks this frame as one in which a touch control took a pointer event.
    static void ConsumeGuiPointer();
    /// True while a two-finger gesture owns the proficiency tree; never without the touch layer.
    static bool TreeGestureCaptured();
    /// True when a screen point (pixels, origin bottom left) lies on a touch control; never without the layer.
    static bool IsControlScreenPoint(engine::Vector2 point);
    /// The bag dock in interface units of a `uiWidth` × `uiHeight` canvas for a readout `height` units tall, and
    /// its scale. False, with a zero rectangle and scale 1, without the touch layer.
    static bool TryBagGuiRect(float uiWidth, float uiHeight, float height, engine::Rect& rect, float& scale);

    /// True while the touch layout editor is open; never without the layer.
    static bool IsEditingLayout();
    /// True in the frame the touch layout editor closed; never without the layer.
    static bool LayoutClosedThisFrame();
    /// Opens the touch layout editor; nothing without the layer.
    static void BeginLayoutEditing();
    /// Closes the touch layout editor without saving; nothing without the layer.
    static void CancelLayoutEditing();

    /// Start-up reset: forgets the layer and every press, release, hold and look drag (the consumed-pointer frame
    /// is kept).
    static void ResetStatics();

private:
    /// The live touch layer; set only by the layer itself, which does not exist on desktop.
    static inline MobileControls* _instance = nullptr;
    static inline std::map<std::string, int, std::less<>> _presses;
    static inline std::map<std::string, int, std::less<>> _releases;
    static inline std::map<std::string, int, std::less<>> _holds;
    static inline engine::Vector2 _movement{0.0f};
    static inline engine::Vector2 _look{0.0f};
    static inline int _lookFrame = -1;
    static inline int _guiConsumedFrame = -1;
};

} // namespace velmora
