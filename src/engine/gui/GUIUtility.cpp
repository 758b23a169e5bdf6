#include "engine/gui/GUIUtility.h"

#include "engine/gui/GuiState.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gui {
namespace {

// Multiplies the matrix by `local` applied about `pivot` of the current level (before the matrix), so the
// change happens in GUI space whatever scale the matrix already has.
void ApplyAboutPivot(const Matrix4x4& local, Vector2 pivot) {
    GuiState& state = GuiState::Get();
    const Vector3 level{pivot + state.Clip().offset, 0.0f};
    const Matrix4x4 about = glm::translate(Matrix4x4{1.0f}, level) * local * glm::translate(Matrix4x4{1.0f}, -level);
    state.SetMatrix(state.matrix * about);
}

} // namespace

int GUIUtility::GetControlID(FocusType focus, const Rect& /*position*/) {
    GuiState& state = GuiState::Get();
    const int id = ++state.lastControlId;
    if (!state.nextControlName.empty()) {
        state.controlNames[state.nextControlName] = id;
        if (focus == FocusType::Keyboard && state.focusRequest == state.nextControlName) {
            state.keyboardControl = id;
            state.focusRequest.clear();
        }
        state.nextControlName.clear();
    }
    return id;
}

int GUIUtility::hotControl() {
    return GuiState::Get().hotControl;
}

void GUIUtility::setHotControl(int id) {
    GuiState::Get().hotControl = id;
}

int GUIUtility::keyboardControl() {
    return GuiState::Get().keyboardControl;
}

void GUIUtility::setKeyboardControl(int id) {
    GuiState::Get().keyboardControl = id;
}

Vector2 GUIUtility::GUIToScreenPoint(Vector2 guiPoint) {
    return GuiState::Get().ToScreen(guiPoint);
}

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screenPoint) {
    return GuiState::Get().ToGui(screenPoint);
}

Rect GUIUtility::GUIToScreenRect(const Rect& guiRect) {
    return GuiState::Get().ToScreenRect(guiRect);
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    ApplyAboutPivot(glm::scale(Matrix4x4{1.0f}, Vector3{scale, 1.0f}), pivot);
}

void GUIUtility::RotateAroundPivot(float angleDegrees, Vector2 pivot) {
    ApplyAboutPivot(glm::rotate(Matrix4x4{1.0f}, glm::radians(angleDegrees), Vector3{0.0f, 0.0f, 1.0f}), pivot);
}

} // namespace engine::gui
