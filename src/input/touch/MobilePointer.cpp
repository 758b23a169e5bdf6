/*
 * Turns the canvas's pointer callbacks into calls on MobileControls. A press claims the control by
 * storing its pointer id, drags and lifts are matched against that id, and the gesture chosen at
 * the press decides what Release has to undo. Disabling the component also goes through Release,
 * so a control hidden mid-press doesn't leave its action held.
 */
#include "input/touch/MobilePointer.h"

#include "engine/core/GameObject.h"
#include "engine/gui/canvas/PointerEventData.h"
#include "engine/gui/canvas/RectTransform.h"
#include "input/touch/MobileControls.h"

namespace velmora {

namespace {

/// Joystick deflection for a full push, as a fraction of its width.
constexpr float FullDeflection = 0.4f;

} // namespace

void MobilePointer::OnPointerDown(engine::gui::PointerEventData& data) {
    if (owner != NoOwner) {
        return;
    }
    owner = data.pointerId;
    MobileControls::ConsumeGuiPointer();
    if (mode == Mode::EditorButton) {
        if (onTap) {
            onTap();
        }
        return;
    }
    // Fixed for the whole gesture: if layout editing starts or stops while the finger is down, a
    // BeginLayoutDrag is still matched by EndLayoutDrag and a Down by Up.
    editingGesture = MobileControls::IsEditingLayout();
    if (editingGesture) {
        MobileControls::BeginLayoutDrag(action, data);
        return;
    }
    if (onTap) {
        onTap();
        return;
    }
    if (mode == Mode::Action) {
        MobileControls::Down(action);
    } else if (mode == Mode::Joystick) {
        Joystick(data);
    }
}

void MobilePointer::OnDrag(engine::gui::PointerEventData& data) {
    if (data.pointerId != owner) {
        return;
    }
    MobileControls::ConsumeGuiPointer();
    if (editingGesture) {
        MobileControls::DragLayout(data);
    } else if (mode == Mode::Joystick) {
        Joystick(data);
    } else if (mode == Mode::Look) {
        MobileControls::AddLook(data.delta);
    }
}

void MobilePointer::OnPointerUp(engine::gui::PointerEventData& data) {
    if (data.pointerId != owner) {
        return;
    }
    MobileControls::ConsumeGuiPointer();
    Release();
}

void MobilePointer::Release() {
    if (owner == NoOwner) {
        return;
    }
    if (editingGesture) {
        MobileControls::EndLayoutDrag(owner);
        editingGesture = false;
    } else if (mode == Mode::Joystick) {
        MobileControls::SetMove(engine::Vector2{0.0f});
    } else if (mode == Mode::Action && !onTap) {
        // A control with a tap callback returned before Down, so it has no hold to release.
        MobileControls::Up(action);
    }
    owner = NoOwner;
}

void MobilePointer::Joystick(const engine::gui::PointerEventData& data) {
    const engine::gui::RectTransform& node = engine::gui::RectTransform::Of(GetGameObject());
    engine::Vector2 local{0.0f};
    if (!node.ScreenPointToLocalPoint(data.position, local)) {
        return;
    }
    const engine::Rect rect = node.GetRect();
    const engine::Vector2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    // Both axes are divided by the width: on a node 200 units wide, a touch 40 units right of
    // centre gives 40 / (200 * 0.4) = 0.5.
    MobileControls::SetMove((local - centre) / (node.SizeDelta().x * FullDeflection));
}

} // namespace velmora
