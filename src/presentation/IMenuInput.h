#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// What menus read of the input layer, which sits above presentation: the input layer implements it and registers it
/// with `PresentationServices`. Without one, the stamp follows the engine's frame count and nothing is pressed.
class IMenuInput {
public:
    virtual ~IMenuInput() = default;

    /// Number of the current input snapshot; once-per-frame work inside drawing code compares it.
    virtual int FrameStamp() const = 0;
    /// This frame's menu step: (±1, 0) or (0, ±1), −1 on y meaning up; zero on frames without a step.
    virtual engine::Vector2 NavigationPulse() = 0;
    /// How many steps this frame's pulse takes: more than one when a direction was pressed several times within
    /// one frame.
    virtual int NavigationSteps() { return 1; }
    /// True while a controller is the device in use.
    virtual bool UsesController() const = 0;
    /// True when the mouse gave the latest input (never with the touch layer).
    virtual bool MouseWasLastInput() const = 0;
    /// True when "Submit" was pressed in the current snapshot.
    virtual bool SubmitPressed() const = 0;
    /// True while Alt with Enter or keypad Enter is held or was performed this frame.
    virtual bool DisplayModeShortcutActive() const = 0;
    /// The live detail-scroll value: page keys give ±1 on y, the right stick past its dead zone.
    virtual engine::Vector2 DetailScroll() const = 0;
};

} // namespace velmora
