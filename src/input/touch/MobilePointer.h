#pragma once

#include "engine/core/Component.h"
#include "engine/gui/canvas/PointerHandlers.h"

#include <climits>
#include <functional>
#include <string>

namespace velmora {

/// The touch handler of one touch-layer control: the first finger down owns the control until it lifts, and drives
/// the action it holds, the joystick, the look drag, an editor button, or a drag of the control in the layout
/// editor. Further fingers on an owned control are ignored.
class MobilePointer : public engine::Component,
                      public engine::gui::IPointerDownHandler,
                      public engine::gui::IPointerUpHandler,
                      public engine::gui::IDragHandler {
public:
    enum class Mode : int { Action = 0, Look = 1, Joystick = 2, EditorButton = 3 };

    /// No pointer owns the control.
    static constexpr int NoOwner = INT_MIN;

    Mode mode = Mode::Action;
    /// The held action, or the layout slot id.
    std::string action;
    /// Runs instead of a hold when set (and always in `EditorButton` mode).
    std::function<void()> onTap;
    int owner = NoOwner;
    /// True while the owning pointer drags the control in the layout editor.
    bool editingGesture = false;

    void OnPointerDown(engine::gui::PointerEventData& data) override;
    void OnDrag(engine::gui::PointerEventData& data) override;
    void OnPointerUp(engine::gui::PointerEventData& data) override;
    void OnDisable() override { Release(); }

    /// Lets go of the control: ends an editor drag, centres the joystick or releases the held action.
    void Release();

private:
    void Joystick(const engine::gui::PointerEventData& data);
};

} // namespace velmora
